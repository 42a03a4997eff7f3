#include "qtplatform.h"
#include "skyblossom1f.h"
#include "skyblossom2f.h"
#include "skyblossom3f.h"

#include <QApplication>
#include <QScreen>

#include <vector>

// "/s" runs the show, "/p <handle>" the preview inside the host's window,
// anything else the settings dialog.
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Skyblossom Qt"));
    // Before the first window: its running flag must be cleared however
    // the process is asked to end.
    QtPlatform::quitOnTermination();
    const QStringList lArguments = QCoreApplication::arguments();
    const QString sMode = argc < 2 ? QString() : lArguments.value(1).toLower();

    if (sMode == QLatin1String("/s")) {
        const QList<QScreen *> lScreens = QGuiApplication::screens();
        std::vector<Skyblossom1F *> vShow;
        for (int j = 0; j < lScreens.size(); ++j)
            vShow.push_back(new Skyblossom1F);
        for (int j = 0; j < lScreens.size(); ++j) {
            vShow[j]->setGeometry(lScreens.at(j)->geometry());
            vShow[j]->showFullScreen();
        }
        const int iResult = app.exec();
        // Last created first: the first destructor clears the running marks.
        while (!vShow.empty()) {
            delete vShow.back();
            vShow.pop_back();
        }
        return iResult;
    }

    if (sMode == QLatin1String("/p")) {
        // A missing or unreadable handle reads as 0, which names no window.
        const int iHandle = lArguments.value(2).toInt(nullptr, 10);
        const auto hHost = QtPlatform::Handle(iHandle);
        // Without a host the preview could only run unseen for good, or as
        // a stray window of its own.
        if (!QtPlatform::canHost(hHost))
            return 1;
        Skyblossom2F preview(iHandle);
        // The host may have gone, or refused the preview, since it was
        // checked. Once inside, the preview goes with it.
        if (!QtPlatform::isChildOf(QtPlatform::Handle(preview.winId()), hHost))
            return 1;
        preview.show();
        return app.exec();
    }

    Skyblossom3F dialog;
    dialog.show();
    return app.exec();
}
