#ifndef SKYBLOSSOM1F_H
#define SKYBLOSSOM1F_H

#include "qtfireworks.h"

// The full-screen show on one screen. A key, a mouse button or sustained
// mouse movement on any show window ends the whole show.
class Skyblossom1F : public QtFireworks
{
    Q_OBJECT

public:
    explicit Skyblossom1F(QWidget *_pParent = nullptr);
    ~Skyblossom1F() override;

protected:
    void mousePressEvent(QMouseEvent *) override;
    void mouseMoveEvent(QMouseEvent *) override;
    void keyPressEvent(QKeyEvent *) override;
    void closeEvent(QCloseEvent *) override;

private:
    // Shared by all show windows, never reset; wraps from 255 to 0.
    static quint8 s_ucMoves;
};

#endif // SKYBLOSSOM1F_H
