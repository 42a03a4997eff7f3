#include "qtfireworks.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Skyblossom Qt"));
    QtFireworks fireworks;
    fireworks.show();
    return app.exec();
}
