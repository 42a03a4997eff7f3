// Helper of tst_settings: another run of the program writing one running flag.
//   inihelper 1F|3F true|false <writes>
// Writes the flag <writes> times, alternating and ending with the value
// given, and reads it back after every write. Nothing else writes this flag,
// so a read-back that differs is an update lost to the other writer.
// Prints the number of such reads as "lost <n>".

#include "qtfireworks.h"

#include <QApplication>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList lArgs = app.arguments();
    if (lArgs.size() != 4 || (lArgs.at(1) != QLatin1String("1F") && lArgs.at(1) != QLatin1String("3F")))
        return 2;
    const bool b1F = lArgs.at(1) == QLatin1String("1F");
    const bool bLast = lArgs.at(2) == QLatin1String("true");
    const int iWrites = lArgs.at(3).toInt();

    QtFireworks fireworks;
    int iLost = 0;
    for (int i = iWrites - 1; i >= 0; --i) {
        const bool bValue = (i % 2 == 0) == bLast;
        if (b1F)
            fireworks.setRunning1F(bValue);
        else
            fireworks.setRunning3F(bValue);
        if ((b1F ? fireworks.isRunning1F() : fireworks.isRunning3F()) != bValue)
            ++iLost;
    }
    std::printf("lost %d\n", iLost);
    std::fflush(stdout);
    return 0;
}
