#ifndef QTWIDGET_H
#define QTWIDGET_H

#include <QWidget>

class QImage;
class QTimer;

// An animated widget: every 40 ms the subclass draws the next frame into an
// off-screen image the size of the widget, and the paint event copies it.
class QtWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtWidget(QWidget *_pParent = nullptr);
    ~QtWidget() override;

signals:
    void drawEvent(QImage *_pImage);

protected:
    void paintEvent(QPaintEvent *) override;
    void resizeEvent(QResizeEvent *) override;

    virtual void drawFrame() = 0;

    // Bursts and sparks keep this pointer for their whole life, so the image
    // object is never replaced: a resize only changes what it holds.
    QImage *m_pImage;

private slots:
    void slotTimer();

private:
    QTimer *m_pTimer;
};

#endif // QTWIDGET_H
