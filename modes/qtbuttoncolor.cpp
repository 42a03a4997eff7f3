#include "qtbuttoncolor.h"

#include <QColor>
#include <QColorDialog>
#include <QCursor>

QtButtonColor::QtButtonColor(const QColor &_cColor, QWidget *_pParent)
    : QPushButton(_pParent)
{
    setCursor(QCursor(Qt::PointingHandCursor));
    setColor(_cColor);
    connect(this, SIGNAL(clicked()), this, SLOT(slotClicked()));
}

// The colour lives only in the style sheet; Qt copies its background into the
// palette when it applies the sheet, so no member keeps a second copy.
QColor QtButtonColor::color() const
{
    return palette().color(QPalette::Window);
}

void QtButtonColor::setColor(const QColor &_cColor)
{
    setStyleSheet(QStringLiteral("background-color: %1").arg(_cColor.name()));
    emit colorChanged(_cColor);
}

void QtButtonColor::slotClicked()
{
    const QColor cColor = QColorDialog::getColor(color(), parentWidget(), QString(),
                                                 QColorDialog::ColorDialogOptions());
    if (cColor.isValid())
        setColor(cColor);
}
