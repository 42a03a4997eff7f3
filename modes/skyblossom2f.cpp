#include "skyblossom2f.h"
#include "qtplatform.h"

#include <QTimer>

Skyblossom2F::Skyblossom2F(const int &_iHandle, QWidget *_pParent)
    : QtFireworks(_pParent)
{
    setRunning2F(true);

    QtPlatform::setParent(QtPlatform::Handle(winId()), QtPlatform::Handle(_iHandle));
    int iLeft = 0;
    int iTop = 0;
    int iRight = 0;
    int iBottom = 0;
    QtPlatform::clientRect(QtPlatform::Handle(_iHandle), iLeft, iTop, iRight, iBottom);
    move(QPoint(iLeft, iTop));
    resize(QSize(iRight - iLeft, iBottom - iTop));

    // By name here, where "slotTimer()" resolves to this class's slot; the
    // frame timer stays bound to QtWidget's slot of the same name.
    QTimer *pPoll = new QTimer(this);
    pPoll->start(1000);
    connect(pPoll, SIGNAL(timeout()), this, SLOT(slotTimer()));
}

Skyblossom2F::~Skyblossom2F()
{
    setRunning2F(false);
}

bool Skyblossom2F::nativeEvent(const QByteArray &, void *_pMessage, long *)
{
    if (!_pMessage)
        return false;
    if (!QtPlatform::isCloseMessage(_pMessage, QtPlatform::Handle(winId())))
        return false;
    close();
    return true;
}

void Skyblossom2F::slotTimer()
{
    if (isRunning1F()) {
        close();
        return;
    }
    if (isRunning3F())
        close();
}
