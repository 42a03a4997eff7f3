#ifndef SKYBLOSSOM2F_H
#define SKYBLOSSOM2F_H

#include "qtfireworks.h"

// The live preview inside a window of the screen-saver host. It ends when
// the host's window goes away, or when a show or a settings dialog starts.
class Skyblossom2F : public QtFireworks
{
    Q_OBJECT

public:
    // _iHandle names the host's native window; the caller checks that it exists.
    explicit Skyblossom2F(const int &_iHandle, QWidget *_pParent = nullptr);
    ~Skyblossom2F() override;

protected:
    bool nativeEvent(const QByteArray &, void *_pMessage, long *) override;

private slots:
    // The poll; hides QtWidget::slotTimer, which the frame timer keeps.
    void slotTimer();
};

#endif // SKYBLOSSOM2F_H
