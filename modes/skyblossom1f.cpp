#include "skyblossom1f.h"
#include "qtplatform.h"

#include <QCoreApplication>

quint8 Skyblossom1F::s_ucMoves = 0;

Skyblossom1F::Skyblossom1F(QWidget *_pParent)
    : QtFireworks(_pParent)
{
    setRunning1F(true);
    QtPlatform::setScreenSaverRunning(true);
}

Skyblossom1F::~Skyblossom1F()
{
    QtPlatform::setScreenSaverRunning(false);
    setRunning1F(false);
}

void Skyblossom1F::mousePressEvent(QMouseEvent *)
{
    close();
}

// A mouse that only twitches must not end the show: the twelfth move over
// all show windows together does.
void Skyblossom1F::mouseMoveEvent(QMouseEvent *)
{
    if (s_ucMoves++ > 10)
        close();
}

void Skyblossom1F::keyPressEvent(QKeyEvent *)
{
    close();
}

// Every close request, also one from outside, ends the show.
void Skyblossom1F::closeEvent(QCloseEvent *)
{
    QCoreApplication::quit();
}
