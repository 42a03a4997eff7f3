#include "qtwidget.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

QtWidget::QtWidget(QWidget *_pParent)
    : QWidget(_pParent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_pImage(new QImage(width(), height(), QImage::Format_ARGB32))
    , m_pTimer(new QTimer(this))
{
    m_pImage->fill(Qt::black);
    setCursor(QCursor(Qt::BlankCursor));
    setMouseTracking(true);

    // Connected by name here, while the object is still a QtWidget: the name
    // resolves to QtWidget::slotTimer and stays bound to it, even in a
    // subclass that declares a slotTimer() of its own for another timer.
    connect(m_pTimer, SIGNAL(timeout()), this, SLOT(slotTimer()));
    m_pTimer->start(40);
}

QtWidget::~QtWidget()
{
    delete m_pImage;
}

void QtWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0.0, 0.0), *m_pImage);
}

void QtWidget::resizeEvent(QResizeEvent *)
{
    const QSize size(width(), height());
    // A frame of no width or height is a null image, and scaling a null
    // image gives a null image again; start afresh once there is room.
    if (m_pImage->isNull()) {
        *m_pImage = QImage(size, QImage::Format_ARGB32);
        m_pImage->fill(Qt::black);
    } else {
        *m_pImage = m_pImage->scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                        .convertToFormat(QImage::Format_ARGB32);
    }
}

void QtWidget::slotTimer()
{
    drawFrame();
    update();
}
