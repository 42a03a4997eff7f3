/*
 * Builds the settings dialog from three group boxes stacked in one grid: a QtFireworks preview, a
 * slider for the preview's burst count, and Cancel and OK buttons. The slider writes each new
 * value straight into the preview through slotSlider, so the preview holds the chosen count until
 * OK asks it to save. Cancel only calls reject and never reaches saveFireworkCount. The preview
 * carries the 3F running flag for the dialog's life: the constructor sets it and the destructor
 * clears it.
 */
#include "skyblossom3f.h"

#include "qtfireworks.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>
#include <QStyle>

Skyblossom3F::Skyblossom3F(QWidget *_pParent)
    : QDialog(_pParent, Qt::WindowFlags())
{
    QGroupBox *pPreviewBox = new QGroupBox(this);
    m_pFireworks = new QtFireworks(pPreviewBox);
    m_pFireworks->setRunning3F(true);
    // The height follows the vertical DPI, about 2.2 logical inches: at 96 dpi, 96 * 22 / 10 = 211
    // pixels after integer division.
    m_pFireworks->setFixedHeight(logicalDpiY() * 22 / 10);
    QGridLayout *pPreviewGrid = new QGridLayout(pPreviewBox);
    pPreviewGrid->addWidget(m_pFireworks);

    QGroupBox *pSliderBox = new QGroupBox(this);
    QLabel *pCaption = new QLabel(QStringLiteral("Fireworks:"), pSliderBox);
    QSlider *pSlider = new QSlider(Qt::Horizontal, pSliderBox);
    pSlider->setRange(1, 100);
    pSlider->setTickInterval(5);
    pSlider->setTickPosition(QSlider::TicksBothSides);
    pSlider->setValue(m_pFireworks->fireworkCount());
    // Only now: the starting value must not restart the preview's bursts,
    // and a count from the file beyond 1..100 stays until the slider moves.
    connect(pSlider, SIGNAL(valueChanged(const int&)), this, SLOT(slotSlider(const int&)));
    QGridLayout *pSliderGrid = new QGridLayout(pSliderBox);
    pSliderGrid->addWidget(pCaption, 0, 0);
    pSliderGrid->addWidget(pSlider, 0, 1);

    QDialogButtonBox *pButtons = new QDialogButtonBox(this);
    pButtons->addButton(QDialogButtonBox::Cancel);
    pButtons->addButton(QDialogButtonBox::Ok);
    QPushButton *pCancel = pButtons->button(QDialogButtonBox::Cancel);
    pCancel->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogCancelButton));
    connect(pCancel, SIGNAL(clicked()), this, SLOT(reject()));
    QPushButton *pOk = pButtons->button(QDialogButtonBox::Ok);
    pOk->setIcon(QApplication::style()->standardIcon(QStyle::SP_DialogOkButton));
    connect(pOk, SIGNAL(clicked()), this, SLOT(slotOk()));

    QGridLayout *pGrid = new QGridLayout(this);
    pGrid->addWidget(pPreviewBox, 0, 0, 1, 7);
    pGrid->addWidget(pSliderBox, 1, 0, 1, 7);
    pGrid->addWidget(pButtons, 2, 0, 1, 7);

    // adjustSize lets the layouts choose a size first. The width is then pinned to four logical
    // inches (384 pixels at 96 dpi), and the height stays at what adjustSize gave, so the dialog
    // cannot be resized.
    adjustSize();
    setFixedWidth(logicalDpiX() * 4);
    setFixedHeight(height());

    // The credits come after the sizing, so that they take no part in it:
    // they lie over the preview, which the animation shows around them.
    const QString sWhite = QStringLiteral("QLabel { color : white; }");
    const int iDpi = m_pFireworks->logicalDpiY();

    QFont fTitle;
    fTitle.setFamily(QStringLiteral("Times new roman"));
    fTitle.setWeight(QFont::Bold);
    fTitle.setPixelSize(iDpi / 4);
    // Each label is a child of the preview, not of the dialog, so it is drawn on top of the
    // animation.
    QLabel *pTitle = new QLabel(QCoreApplication::applicationName(), m_pFireworks);
    pTitle->setFont(fTitle);
    pTitle->setStyleSheet(sWhite);

    QFont fName;
    fName.setFamily(QStringLiteral("Times new roman"));
    fName.setPixelSize(iDpi / 5);
    QLabel *pName = new QLabel(QStringLiteral("The Skyblossom Team"), m_pFireworks);
    pName->setFont(fName);
    pName->setStyleSheet(sWhite);

    QFont fText;
    fText.setPixelSize(iDpi / 7);
    QLabel *pProfession = new QLabel(QStringLiteral("Screen saver makers"), m_pFireworks);
    pProfession->setFont(fText);
    pProfession->setStyleSheet(sWhite);

    QLabel *pField = new QLabel(QStringLiteral("Particle animation\nand colour on black"), m_pFireworks);
    pField->setAlignment(Qt::AlignCenter);
    pField->setFont(fText);
    pField->setStyleSheet(sWhite);

    QLabel *pAddress = new QLabel(QStringLiteral("skyblossom@example.org"), m_pFireworks);
    pAddress->setFont(fText);
    pAddress->setStyleSheet(sWhite);

    // A layout on the preview itself stacks the five labels in one centred column, rows 0 to 4 in
    // the order they were made.
    QGridLayout *pCreditGrid = new QGridLayout(m_pFireworks);
    pCreditGrid->addWidget(pTitle, 0, 0, Qt::AlignCenter);
    pCreditGrid->addWidget(pName, 1, 0, Qt::AlignCenter);
    pCreditGrid->addWidget(pProfession, 2, 0, Qt::AlignCenter);
    pCreditGrid->addWidget(pField, 3, 0, Qt::AlignCenter);
    pCreditGrid->addWidget(pAddress, 4, 0, Qt::AlignCenter);
}

Skyblossom3F::~Skyblossom3F()
{
    // The preview still exists here: QWidget deletes its children only after this body has run.
    m_pFireworks->setRunning3F(false);
}

// A count that could not be saved must not look saved: the dialog stays
// open, and Cancel still leaves.
void Skyblossom3F::slotOk()
{
    if (!m_pFireworks->saveFireworkCount()) {
        // The path is shown with the platform's separators, for example backslashes on Windows.
        QMessageBox::warning(this, QCoreApplication::applicationName(),
                             tr("The number of fireworks could not be saved to %1.")
                                 .arg(QDir::toNativeSeparators(m_pFireworks->settingsFile())));
        return;
    }
    // accept is reached only after a successful save, so Accepted always means the count was
    // written.
    accept();
}

void Skyblossom3F::slotSlider(const int &_iValue)
{
    // The slider tracks by default, so this runs on every step of a drag and the preview follows
    // it live.
    m_pFireworks->setFireworkCount(_iValue);
}
