#include "qtplatform.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <sys/socket.h>
#include <unistd.h>

namespace QtPlatform {

// [0] is written by the signal handler, [1] read by the event loop.
static int s_aiSignalSocket[2] = {-1, -1};

// Nothing of Qt may run inside a signal handler: it only tells the event
// loop through the socket pair, which never blocks it.
extern "C" void skyblossomTerminationHandler(int)
{
    const int iErrno = errno;
    const char cSignal = 1;
    const ssize_t iWritten = ::write(s_aiSignalSocket[0], &cSignal, 1);
    static_cast<void>(iWritten);
    errno = iErrno;
}

// A signal that comes before the event loop runs waits in the socket and
// ends the loop as soon as it starts.
void quitOnTermination()
{
    if (s_aiSignalSocket[0] != -1)
        return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, s_aiSignalSocket) != 0) {
        qWarning("Cannot watch for termination signals: %s", std::strerror(errno));
        return;
    }
    auto *pNotifier = new QSocketNotifier(s_aiSignalSocket[1], QSocketNotifier::Read,
                                          QCoreApplication::instance());
    QObject::connect(pNotifier, &QSocketNotifier::activated, pNotifier, []() {
        char acSignals[16];
        while (::read(s_aiSignalSocket[1], acSignals, sizeof(acSignals)) > 0) {
        }
        QCoreApplication::quit();
    });

    struct sigaction action = {};
    action.sa_handler = skyblossomTerminationHandler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int iSignal : {SIGTERM, SIGINT, SIGHUP})
        ::sigaction(iSignal, &action, nullptr);
}

} // namespace QtPlatform
