/*
 * Exercises QtButtonColor as a shown widget: the style sheet and colour it keeps, the colorChanged
 * signal, the modal QColorDialog a click opens, and the meta-object entries that connections by
 * signature text rely on. createButton stores the widget to show in m_pTopLevel, which is either a
 * plain window holding the button or the button itself. cleanup deletes that widget and checks
 * that no top-level widget is left for the next test. Tests that click go through
 * clickAndHandleDialog, which reaches the dialog from inside its event loop.
 */
#include "qtbuttoncolor.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QMetaMethod>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

#include <functional>

class tst_QtButtonColor : public QObject
{
    Q_OBJECT

public:
    // Registered with Q_ENUM so click_data can use it as a column type and failure output can name
    // the value.
    enum DialogEnd { OkClicked, CancelClicked, EscapePressed, WindowClosed };
    Q_ENUM(DialogEnd)

private slots:
    void cleanup();

    void construct();
    void setColor_data();
    void setColor();
    void setColorAgain();
    void click_data();
    void click();
    void dialog_data();
    void dialog();
    void signatures();

private:
    QtButtonColor *createButton(const QColor &_cColor, bool _bInWindow);
    bool clickAndHandleDialog(const std::function<void(QColorDialog *)> &_fHandle);
    static QRgb centrePixel(QWidget *_pWidget);

    // Deleting this one widget also deletes a button created inside it.
    QWidget *m_pTopLevel = nullptr;
};

void tst_QtButtonColor::cleanup()
{
    delete m_pTopLevel;
    m_pTopLevel = nullptr;
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QtButtonColor *tst_QtButtonColor::createButton(const QColor &_cColor, bool _bInWindow)
{
    QtButtonColor *pButton;
    if (_bInWindow) {
        // m_pTopLevel is set before show, so cleanup deletes the widget even when exposure fails
        // and nullptr is returned.
        m_pTopLevel = new QWidget;
        m_pTopLevel->resize(200, 100);
        pButton = new QtButtonColor(_cColor, m_pTopLevel);
        pButton->setGeometry(50, 30, 100, 40);
    } else {
        pButton = new QtButtonColor(_cColor);
        pButton->resize(100, 40);
        m_pTopLevel = pButton;
    }
    m_pTopLevel->show();
    if (!QTest::qWaitForWindowExposed(m_pTopLevel))
        return nullptr;
    return pButton;
}

// Clicks the button and, once its modal dialog is up, hands the dialog to
// _fHandle. Returns whether a colour dialog came up and _fHandle ended it.
bool tst_QtButtonColor::clickAndHandleDialog(const std::function<void(QColorDialog *)> &_fHandle)
{
    // In a window the button is a child of m_pTopLevel. On its own, the top-level widget is the
    // button itself, which findChild does not search.
    QtButtonColor *pButton = m_pTopLevel->findChild<QtButtonColor *>();
    if (!pButton)
        pButton = qobject_cast<QtButtonColor *>(m_pTopLevel);

    bool bHandled = false;
    // The click does not return while the modal dialog runs its event loop. A 10 ms timer still
    // fires inside that loop, so it polls for the dialog from there.
    QTimer timer;
    timer.setInterval(10);
    connect(&timer, &QTimer::timeout, [&]() {
        QColorDialog *pDialog = qobject_cast<QColorDialog *>(QApplication::activeModalWidget());
        // Until a visible colour dialog is the active modal widget, a tick does nothing and the
        // next one tries again.
        if (!pDialog || !pDialog->isVisible())
            return;
        timer.stop();
        // Set before the handler runs and cleared below if the handler left the dialog open, so
        // the result is true only when the handler itself ended the dialog.
        bHandled = true;
        _fHandle(pDialog);
        // Never leave the click hanging in the dialog's event loop.
        if (pDialog->isVisible()) {
            bHandled = false;
            pDialog->reject();
        }
    });
    timer.start();
    QTest::mouseClick(pButton, Qt::LeftButton);
    // Stops polling when the click returned without any dialog having been seen.
    timer.stop();
    return bHandled;
}

QRgb tst_QtButtonColor::centrePixel(QWidget *_pWidget)
{
    const QImage image = _pWidget->grab().toImage();
    // For a 100x40 button this is the pixel at (50, 20), the middle of the face.
    return image.pixel(image.width() / 2, image.height() / 2);
}

void tst_QtButtonColor::construct()
{
    const QColor cStart(30, 160, 90);
    QtButtonColor *pButton = createButton(cStart, true);
    QVERIFY(pButton);

    // 30, 160 and 90 are 1e, a0 and 5a in hex.
    QCOMPARE(pButton->styleSheet(), QStringLiteral("background-color: #1ea05a"));
    QCOMPARE(pButton->color(), cStart);
    QCOMPARE(pButton->cursor().shape(), Qt::PointingHandCursor);
    QVERIFY(pButton->text().isEmpty());
    QVERIFY(pButton->icon().isNull());
    QCOMPARE(pButton->parentWidget(), m_pTopLevel);
}

void tst_QtButtonColor::setColor_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QString>("styleSheet");
    QTest::addColumn<QColor>("shown");

    QTest::newRow("pure red") << QColor(255, 0, 0)
                              << "background-color: #ff0000" << QColor(255, 0, 0);
    QTest::newRow("every channel its own digits")
        << QColor(0x12, 0xab, 0xef) << "background-color: #12abef" << QColor(0x12, 0xab, 0xef);
    // The style sheet drops the alpha. The signal carries the colour as given, while color()
    // returns it opaque.
    QTest::newRow("half transparent is painted opaque")
        << QColor(0, 128, 255, 100) << "background-color: #0080ff" << QColor(0, 128, 255);
    QTest::newRow("fully transparent is painted opaque")
        << QColor(10, 20, 30, 0) << "background-color: #0a141e" << QColor(10, 20, 30);
    // An invalid QColor names itself #000000.
    QTest::newRow("invalid colour is still set and announced")
        << QColor() << "background-color: #000000" << QColor(0, 0, 0);
}

void tst_QtButtonColor::setColor()
{
    QFETCH(QColor, color);
    QFETCH(QString, styleSheet);
    QFETCH(QColor, shown);

    QtButtonColor *pButton = createButton(Qt::white, true);
    QVERIFY(pButton);
    const QRgb white = centrePixel(pButton);
    QSignalSpy spy(pButton, &QtButtonColor::colorChanged);

    pButton->setColor(color);

    QCOMPARE(pButton->styleSheet(), styleSheet);
    QCOMPARE(spy.count(), 1);
    const QColor cAnnounced = spy.at(0).at(0).value<QColor>();
    QCOMPARE(cAnnounced, color);
    QCOMPARE(cAnnounced.alpha(), color.alpha());
    QCOMPARE(pButton->color(), shown);

    // The style shades the face, so compare with the face of the opaque colour.
    const QRgb painted = centrePixel(pButton);
    // The face differs from the white one, so the new style sheet took effect.
    QVERIFY(painted != white);
    QCOMPARE(qAlpha(painted), 255);
    pButton->setColor(shown);
    // Setting the opaque colour paints the same face, so the alpha of the colour set makes no
    // difference on screen.
    QCOMPARE(centrePixel(pButton), painted);
}

void tst_QtButtonColor::setColorAgain()
{
    const QColor cColor(120, 40, 200);
    QtButtonColor *pButton = createButton(cColor, true);
    QVERIFY(pButton);
    QSignalSpy spy(pButton, &QtButtonColor::colorChanged);

    pButton->setColor(cColor);
    pButton->setColor(cColor);

    // Setting the same colour again is not skipped; each call emits once.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0).at(0).value<QColor>(), cColor);
    QCOMPARE(spy.at(1).at(0).value<QColor>(), cColor);
    // 120, 40 and 200 are 78, 28 and c8 in hex.
    QCOMPARE(pButton->styleSheet(), QStringLiteral("background-color: #7828c8"));
    QCOMPARE(pButton->color(), cColor);
}

void tst_QtButtonColor::click_data()
{
    QTest::addColumn<QColor>("picked");
    QTest::addColumn<DialogEnd>("end");
    QTest::addColumn<bool>("applied");

    const QColor cBlue(20, 60, 230);
    QTest::newRow("new colour confirmed") << cBlue << OkClicked << true;
    // An invalid picked colour leaves the dialog at the button's colour, so Ok confirms that
    // colour unchanged and still emits once.
    QTest::newRow("start colour confirmed unchanged") << QColor() << OkClicked << true;
    QTest::newRow("new colour cancelled") << cBlue << CancelClicked << false;
    QTest::newRow("new colour dropped with Escape") << cBlue << EscapePressed << false;
    QTest::newRow("dialog window closed") << cBlue << WindowClosed << false;
}

void tst_QtButtonColor::click()
{
    QFETCH(QColor, picked);
    QFETCH(DialogEnd, end);
    QFETCH(bool, applied);

    const QColor cStart(200, 40, 40);
    QtButtonColor *pButton = createButton(cStart, true);
    QVERIFY(pButton);
    QSignalSpy spy(pButton, &QtButtonColor::colorChanged);

    const bool bDialogSeen = clickAndHandleDialog([&](QColorDialog *_pDialog) {
        if (picked.isValid())
            _pDialog->setCurrentColor(picked);
        QDialogButtonBox *pButtons = _pDialog->findChild<QDialogButtonBox *>();
        switch (end) {
        case OkClicked:
            // Without a button box nothing is clicked and the dialog stays open. The helper then
            // rejects it and returns false, failing the check below.
            if (pButtons)
                QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
            break;
        case CancelClicked:
            if (pButtons)
                QTest::mouseClick(pButtons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
            break;
        case EscapePressed:
            QTest::keyClick(_pDialog, Qt::Key_Escape);
            break;
        case WindowClosed:
            _pDialog->close();
            break;
        }
    });
    QVERIFY(bDialogSeen);

    // Only Ok applies a colour. Cancel, Escape and closing the window keep cStart and emit
    // nothing.
    const QColor cExpected = applied && picked.isValid() ? picked : cStart;
    QCOMPARE(spy.count(), applied ? 1 : 0);
    if (applied)
        QCOMPARE(spy.at(0).at(0).value<QColor>(), cExpected);
    QCOMPARE(pButton->styleSheet(), QStringLiteral("background-color: ") + cExpected.name());
    QCOMPARE(pButton->color(), cExpected);
}

void tst_QtButtonColor::dialog_data()
{
    QTest::addColumn<bool>("inWindow");

    QTest::newRow("button in a window") << true;
    QTest::newRow("button on its own") << false;
}

void tst_QtButtonColor::dialog()
{
    QFETCH(bool, inWindow);

    const QColor cStart(90, 200, 220);
    QtButtonColor *pButton = createButton(cStart, inWindow);
    QVERIFY(pButton);

    // The starting values differ from every expected result, so a handler that never ran cannot
    // pass. The button is neither m_pTopLevel nor nullptr, and NoButtons is set.
    QWidget *pDialogParent = pButton;
    QColor cOffered;
    bool bModal = false;
    QColorDialog::ColorDialogOptions options = QColorDialog::NoButtons;
    const bool bDialogSeen = clickAndHandleDialog([&](QColorDialog *_pDialog) {
        pDialogParent = _pDialog->parentWidget();
        cOffered = _pDialog->currentColor();
        bModal = _pDialog->isModal();
        options = _pDialog->options();
        _pDialog->reject();
    });
    QVERIFY(bDialogSeen);

    // In a window, the dialog's parent is that window rather than the button. A button on its own
    // gives a dialog without a parent.
    QCOMPARE(pDialogParent, inWindow ? m_pTopLevel : nullptr);
    QCOMPARE(cOffered, cStart);
    QVERIFY(bModal);
    QVERIFY(!options.testFlag(QColorDialog::ShowAlphaChannel));
    QVERIFY(!options.testFlag(QColorDialog::NoButtons));
}

void tst_QtButtonColor::signatures()
{
    QtButtonColor *pButton = createButton(Qt::black, true);
    QVERIFY(pButton);

    QCOMPARE(qobject_cast<QtButtonColor *>(static_cast<QObject *>(pButton)), pButton);
    QVERIFY(pButton->inherits("QPushButton"));

    // Windows connect to the button by signature text.
    QSignalSpy spy(pButton, SIGNAL(colorChanged(QColor)));
    QVERIFY(spy.isValid());
    pButton->setColor(Qt::yellow);
    QCOMPARE(spy.count(), 1);

    const QMetaObject *pMeta = pButton->metaObject();
    QCOMPARE(pMeta->className(), "QtButtonColor");
    QCOMPARE(pMeta->superClass(), &QPushButton::staticMetaObject);
    // The class adds exactly two methods of its own: the colorChanged signal and the slotClicked
    // slot.
    QCOMPARE(pMeta->methodCount() - pMeta->methodOffset(), 2);

    const QMetaMethod signal = pMeta->method(pMeta->indexOfSignal("colorChanged(QColor)"));
    QCOMPARE(signal.access(), QMetaMethod::Public);
    // The parameter name is recorded in the meta-object and is checked as declared.
    QCOMPARE(signal.parameterNames(), QList<QByteArray>{"_cColor"});

    const QMetaMethod slot = pMeta->method(pMeta->indexOfSlot("slotClicked()"));
    QCOMPARE(slot.methodType(), QMetaMethod::Slot);
    // The click slot keeps its name slotClicked(), its slot type and private access, as looked up
    // by signature.
    QCOMPARE(slot.access(), QMetaMethod::Private);
}

QTEST_MAIN(tst_QtButtonColor)
#include "tst_qtbuttoncolor.moc"
