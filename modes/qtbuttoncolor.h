#ifndef QTBUTTONCOLOR_H
#define QTBUTTONCOLOR_H

#include <QPushButton>

class QColor;

// A push button that shows a colour as its background and lets the user pick
// another one in the colour dialog.
class QtButtonColor : public QPushButton
{
    Q_OBJECT

public:
    explicit QtButtonColor(const QColor &_cColor, QWidget *_pParent = nullptr);

    QColor color() const;
    void setColor(const QColor &_cColor);

signals:
    void colorChanged(const QColor &_cColor);

private slots:
    void slotClicked();
};

#endif // QTBUTTONCOLOR_H
