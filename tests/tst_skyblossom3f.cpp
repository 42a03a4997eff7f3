/*
 * Tests the settings dialog: a preview group box above a slider group box above OK and Cancel, a
 * fixed size at 96 dpi, white credit labels over the QtFireworks preview, a count from the ini
 * file's Firework key that seeds both slider and preview, OK saving while Cancel and Escape save
 * nothing, a warning box when the ini path cannot be written, and the 3F running flag. A 10 ms
 * timer started in init watches for a modal message box, notes what it showed in the box fields
 * and clicks its first button, so a test that raises a box goes on running. main pins the font dpi
 * and sets the application name before QTest runs the slots in order.
 */
#include "qtfireworks.h"
#include "skyblossom3f.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>
#include <QSlider>
#include <QTimer>
#include <QWindow>
#include <QtTest>

// drawEvent carries the frame; the spies here only count it.
Q_DECLARE_METATYPE(QImage *)

#include <algorithm>

class tst_Skyblossom3F : public QObject
{
    Q_OBJECT

public:
    // The three ways a test ends the dialog; Q_ENUM lets them serve as a data column.
    enum DialogEnd { OkClicked, CancelClicked, EscapePressed };
    Q_ENUM(DialogEnd)

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void widgetTree();
    void sizes();
    void credits();
    void startValue_data();
    void startValue();
    void sliderSetsCount();
    void end_data();
    void end();
    void okNotSaved_data();
    void okNotSaved();
    void runningFlag();

private:
    // Returns null when the window never gets exposed; m_pDialog is already set, so cleanup still
    // deletes it.
    Skyblossom3F *createDialog();
    void makeIniFolder() const;
    void slotBoxTimer();
    void writeIni(const QVariantMap &_mValues) const;
    QVariant iniValue(const QString &_sKey) const;
    QList<QLabel *> creditLabels() const;

    QString m_sIniFile;
    // The running test's dialog; a test that deletes it itself must reset the pointer so cleanup
    // does not delete it twice.
    Skyblossom3F *m_pDialog = nullptr;

    // What the last message box over the dialog showed, and how many there were.
    QTimer *m_pBoxTimer = nullptr;
    // Boxes handled since init; okNotSaved expects one per OK click.
    int m_iBoxes = 0;
    QString m_sBoxTitle;
    QString m_sBoxText;
    int m_iBoxIcon = QMessageBox::NoIcon;
    int m_iBoxButtons = 0;
    // Compared with the dialog to show that the box is opened over it.
    QWidget *m_pBoxParent = nullptr;
    // True when the box's window is transient for the dialog's window, which keeps it above the
    // dialog.
    bool m_bBoxTransient = false;
    // Whether the dialog was still visible while the box was up.
    bool m_bDialogShownUnder = false;
};

void tst_Skyblossom3F::initTestCase()
{
    qRegisterMetaType<QImage *>();
    m_sIniFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini");
    // Parented to the test object, so it lives for the whole run.
    m_pBoxTimer = new QTimer(this);
    // Short enough that a box is answered soon after it appears.
    m_pBoxTimer->setInterval(10);
    connect(m_pBoxTimer, &QTimer::timeout, this, &tst_Skyblossom3F::slotBoxTimer);
}

void tst_Skyblossom3F::init()
{
    QFile::remove(m_sIniFile);
    // The ini path may be a folder left by makeIniFolder; rmdir removes only an empty folder, so a
    // file or a missing path is left alone.
    QDir().rmdir(m_sIniFile);
    // Reset so each test sees only its own boxes.
    m_iBoxes = 0;
    m_sBoxTitle.clear();
    m_sBoxText.clear();
    m_iBoxIcon = QMessageBox::NoIcon;
    m_iBoxButtons = 0;
    m_pBoxParent = nullptr;
    m_bBoxTransient = false;
    m_bDialogShownUnder = false;
    // A box runs an event loop of its own inside the click that opened it;
    // the timer fires there.
    m_pBoxTimer->start();
}

void tst_Skyblossom3F::cleanup()
{
    // Stopped first, so no box is clicked while the test is torn down.
    m_pBoxTimer->stop();
    delete m_pDialog;
    m_pDialog = nullptr;
    QFile::remove(m_sIniFile);
    QDir().rmdir(m_sIniFile);
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

Skyblossom3F *tst_Skyblossom3F::createDialog()
{
    m_pDialog = new Skyblossom3F;
    m_pDialog->show();
    if (!QTest::qWaitForWindowExposed(m_pDialog))
        return nullptr;
    return m_pDialog;
}

// A folder where the ini file belongs: no write reaches it, even as root,
// which a folder without write permission would not stop.
void tst_Skyblossom3F::makeIniFolder() const
{
    // Any QSettings write to the ini path then fails, because a folder stands where the file
    // should be.
    QVERIFY(QDir().mkdir(m_sIniFile));
}

// Notes what a message box shows and closes it with its button, as a user would.
void tst_Skyblossom3F::slotBoxTimer()
{
    // The cast yields null when the active modal widget is no message box, or when there is none.
    QMessageBox *pBox = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
    if (!pBox || !pBox->isVisible())
        return;
    ++m_iBoxes;
    m_sBoxTitle = pBox->windowTitle();
    m_sBoxText = pBox->text();
    m_iBoxIcon = pBox->icon();
    m_iBoxButtons = pBox->buttons().size();
    m_pBoxParent = pBox->parentWidget();
    // Both windows must exist before their transient link can be compared.
    m_bBoxTransient = m_pDialog && pBox->windowHandle()
        && pBox->windowHandle()->transientParent() == m_pDialog->windowHandle();
    m_bDialogShownUnder = m_pDialog && m_pDialog->isVisible();
    // Clicking ends the box's own event loop, so the OK click that opened it returns to the test.
    QTest::mouseClick(pBox->buttons().first(), Qt::LeftButton);
}

void tst_Skyblossom3F::writeIni(const QVariantMap &_mValues) const
{
    QSettings settings(m_sIniFile, QSettings::IniFormat);
    for (auto it = _mValues.cbegin(); it != _mValues.cend(); ++it)
        settings.setValue(it.key(), it.value());
}

QVariant tst_Skyblossom3F::iniValue(const QString &_sKey) const
{
    return QSettings(m_sIniFile, QSettings::IniFormat).value(_sKey);
}

// The credit labels from top to bottom.
QList<QLabel *> tst_Skyblossom3F::creditLabels() const
{
    QtFireworks *pPreview = m_pDialog->findChild<QtFireworks *>();
    // Direct children only, so labels inside other widgets are left out.
    QList<QLabel *> lLabels = pPreview->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    // Sorted by y, because the order of findChildren need not follow the layout.
    std::sort(lLabels.begin(), lLabels.end(),
              [](const QLabel *_pA, const QLabel *_pB) { return _pA->y() < _pB->y(); });
    return lLabels;
}

void tst_Skyblossom3F::widgetTree()
{
    QVERIFY(createDialog());

    // Direct children only: exactly the two group boxes.
    const QList<QGroupBox *> lBoxes = m_pDialog->findChildren<QGroupBox *>(QString(), Qt::FindDirectChildrenOnly);
    QCOMPARE(lBoxes.size(), 2);
    // The higher box is taken as the preview's, the other as the slider's.
    QGroupBox *pPreviewBox = lBoxes.at(0)->y() < lBoxes.at(1)->y() ? lBoxes.at(0) : lBoxes.at(1);
    QGroupBox *pSliderBox = pPreviewBox == lBoxes.at(0) ? lBoxes.at(1) : lBoxes.at(0);
    QVERIFY(pPreviewBox->title().isEmpty());
    QVERIFY(pSliderBox->title().isEmpty());

    QtFireworks *pPreview = pPreviewBox->findChild<QtFireworks *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(pPreview);
    // The pointer is hidden over the preview.
    QCOMPARE(pPreview->cursor().shape(), Qt::BlankCursor);

    QLabel *pCaption = pSliderBox->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(pCaption);
    QCOMPARE(pCaption->text(), QStringLiteral("Fireworks:"));
    QSlider *pSlider = pSliderBox->findChild<QSlider *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(pSlider);
    QCOMPARE(pSlider->orientation(), Qt::Horizontal);
    QCOMPARE(pSlider->minimum(), 1);
    QCOMPARE(pSlider->maximum(), 100);
    QCOMPARE(pSlider->tickInterval(), 5);
    QCOMPARE(pSlider->tickPosition(), QSlider::TicksBothSides);
    // The caption sits left of the slider.
    QVERIFY(pCaption->x() < pSlider->x());

    QDialogButtonBox *pButtons = m_pDialog->findChild<QDialogButtonBox *>(QString(), Qt::FindDirectChildrenOnly);
    QVERIFY(pButtons);
    QCOMPARE(pButtons->standardButtons(), QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    // Both standard buttons must carry icons.
    QVERIFY(!pButtons->button(QDialogButtonBox::Ok)->icon().isNull());
    QVERIFY(!pButtons->button(QDialogButtonBox::Cancel)->icon().isNull());

    // Preview above slider above buttons.
    QVERIFY(pPreviewBox->geometry().bottom() < pSliderBox->y());
    QVERIFY(pSliderBox->geometry().bottom() < pButtons->y());

    // A normal window: framed, titled by the application's name.
    QVERIFY(!(m_pDialog->windowFlags() & Qt::FramelessWindowHint));
    QVERIFY(m_pDialog->windowTitle().isEmpty());
    QVERIFY(!m_pDialog->isModal());
}

void tst_Skyblossom3F::sizes()
{
    QVERIFY(createDialog());
    // The sizes below hold only at the 96 dpi pinned in main.
    QCOMPARE(m_pDialog->logicalDpiX(), 96);
    QCOMPARE(m_pDialog->logicalDpiY(), 96);

    QCOMPARE(m_pDialog->width(), 384);
    // Equal minimum and maximum sizes make the dialog fixed.
    QCOMPARE(m_pDialog->minimumSize(), m_pDialog->size());
    QCOMPARE(m_pDialog->maximumSize(), m_pDialog->size());

    QtFireworks *pPreview = m_pDialog->findChild<QtFireworks *>();
    // At 96 dpi the preview is 211 pixels high.
    QCOMPARE(pPreview->height(), 211);
    // The frame follows the preview's size.
    QSize frameSize;
    const QMetaObject::Connection connection = connect(
        pPreview, &QtWidget::drawEvent, this, [&](QImage *_pImage) { frameSize = _pImage->size(); });
    // Keeps the event loop running until a frame matches the preview's size.
    QTRY_COMPARE(frameSize, pPreview->size());
    // The lambda holds frameSize by reference, so it must be cut off before frameSize goes out of
    // scope.
    disconnect(connection);

    // Resizing is refused.
    m_pDialog->resize(600, 600);
    // The width stays 384 after the resize, since the size is fixed.
    QCOMPARE(m_pDialog->width(), 384);
}

void tst_Skyblossom3F::credits()
{
    // No bursts: whatever is white over the black preview is the credits.
    writeIni({{QStringLiteral("Firework"), 0}});
    QVERIFY(createDialog());
    QtFireworks *pPreview = m_pDialog->findChild<QtFireworks *>();

    const QList<QLabel *> lLabels = creditLabels();
    // Five credit labels, top to bottom.
    QCOMPARE(lLabels.size(), 5);
    QCOMPARE(lLabels.at(0)->text(), QStringLiteral("Skyblossom Qt"));
    for (int i = 1; i < 5; ++i)
        QVERIFY(!lLabels.at(i)->text().isEmpty());
    // The fourth label has two lines, and is centred.
    QCOMPARE(lLabels.at(3)->text().count(QLatin1Char('\n')), 1);
    QCOMPARE(lLabels.at(3)->alignment(), Qt::AlignCenter);
    QVERIFY(lLabels.at(4)->text().endsWith(QLatin1String("@example.org")));

    QCOMPARE(lLabels.at(0)->font().family(), QStringLiteral("Times new roman"));
    // The first label is bold at 24 pixels, the second normal at 19.
    QCOMPARE(lLabels.at(0)->font().weight(), int(QFont::Bold));
    QCOMPARE(lLabels.at(0)->font().pixelSize(), 24);
    QCOMPARE(lLabels.at(1)->font().family(), QStringLiteral("Times new roman"));
    QCOMPARE(lLabels.at(1)->font().weight(), int(QFont::Normal));
    QCOMPARE(lLabels.at(1)->font().pixelSize(), 19);
    for (int i = 2; i < 5; ++i) {
        QCOMPARE(lLabels.at(i)->font().pixelSize(), 13);
        // Labels three to five use the default family at 13 pixels.
        QCOMPARE(lLabels.at(i)->font().family(), QFont().family());
    }

    // White text, centred, over the running animation.
    QSignalSpy spy(pPreview, &QtWidget::drawEvent);
    // Waits for one frame so that the grab shows the animation under the labels.
    QVERIFY(spy.wait());
    // grab also renders the labels, which are children of the preview.
    const QImage image = pPreview->grab().toImage();
    for (QLabel *pLabel : lLabels) {
        QCOMPARE(pLabel->styleSheet(), QStringLiteral("QLabel { color : white; }"));
        QVERIFY(!pLabel->autoFillBackground());
        // Centred within one pixel, since halving a width in integers can be off by one.
        QVERIFY(qAbs(pLabel->geometry().center().x() - pPreview->width() / 2) <= 1);
        const QRect rect = pLabel->geometry();
        int iWhite = 0;
        // Counts pure white pixels in the label's rectangle, which is in preview coordinates
        // because the labels are direct children.
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            for (int x = rect.left(); x <= rect.right(); ++x)
                iWhite += image.pixel(x, y) == qRgb(255, 255, 255);
        }
        // The failure message names the label.
        QVERIFY2(iWhite > 0, qPrintable(pLabel->text()));
    }
}

void tst_Skyblossom3F::startValue_data()
{
    QTest::addColumn<QVariantMap>("ini");
    QTest::addColumn<int>("slider");
    QTest::addColumn<int>("bursts");

    const QString sCount = QStringLiteral("Firework");
    // Without a file the default 25 reaches both slider and preview.
    QTest::newRow("no file: 25") << QVariantMap() << 25 << 25;
    QTest::newRow("count in range") << QVariantMap{{sCount, 40}} << 40 << 40;
    QTest::newRow("lowest") << QVariantMap{{sCount, 1}} << 1 << 1;
    QTest::newRow("highest") << QVariantMap{{sCount, 100}} << 100 << 100;
    // The slider clamps its position; the preview keeps the file's count
    // because the starting value never reaches it.
    QTest::newRow("above the slider's range") << QVariantMap{{sCount, 150}} << 100 << 150;
    // Zero stays zero in the preview, while the slider clamps to its minimum of 1.
    QTest::newRow("zero: black preview") << QVariantMap{{sCount, 0}} << 1 << 0;
    // Unlike the no-file row, a file without the key gives 0 and not 25.
    QTest::newRow("file without the count") << QVariantMap{{QStringLiteral("1F"), false}} << 1 << 0;
}

void tst_Skyblossom3F::startValue()
{
    QFETCH(QVariantMap, ini);
    QFETCH(int, slider);
    QFETCH(int, bursts);

    writeIni(ini);
    QVERIFY(createDialog());

    QCOMPARE(m_pDialog->findChild<QSlider *>()->value(), slider);
    QCOMPARE(m_pDialog->findChild<QtFireworks *>()->fireworkCount(), bursts);
}

void tst_Skyblossom3F::sliderSetsCount()
{
    writeIni({{QStringLiteral("Firework"), 150}});
    QVERIFY(createDialog());
    QSlider *pSlider = m_pDialog->findChild<QSlider *>();
    QtFireworks *pPreview = m_pDialog->findChild<QtFireworks *>();

    // setValue passes the count on to the preview before it returns.
    pSlider->setValue(60);
    QCOMPARE(pPreview->fireworkCount(), 60);

    pSlider->setFocus();
    // Home goes to the minimum of 1, Right adds one step to make 2, and End goes to the maximum of
    // 100.
    QTest::keyClick(pSlider, Qt::Key_Home);
    QCOMPARE(pPreview->fireworkCount(), 1);
    QTest::keyClick(pSlider, Qt::Key_Right);
    QCOMPARE(pPreview->fireworkCount(), 2);
    QTest::keyClick(pSlider, Qt::Key_End);
    QCOMPARE(pPreview->fireworkCount(), 100);

    // Moving the slider writes nothing.
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), 150);
}

void tst_Skyblossom3F::end_data()
{
    QTest::addColumn<DialogEnd>("end");
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("stored");

    QTest::newRow("OK saves the slider's count") << OkClicked << 60 << int(QDialog::Accepted) << 60;
    // With moveTo 0 the slider stays clamped at 100, yet OK stores the loaded 150.
    QTest::newRow("OK unmoved saves the loaded count") << OkClicked << 0 << int(QDialog::Accepted) << 150;
    QTest::newRow("Cancel saves nothing") << CancelClicked << 60 << int(QDialog::Rejected) << 150;
    QTest::newRow("Escape saves nothing") << EscapePressed << 60 << int(QDialog::Rejected) << 150;
}

void tst_Skyblossom3F::end()
{
    QFETCH(DialogEnd, end);
    QFETCH(int, moveTo);
    QFETCH(int, result);
    QFETCH(int, stored);

    writeIni({{QStringLiteral("Firework"), 150}});
    QVERIFY(createDialog());
    // A zero moveTo leaves the slider where it started.
    if (moveTo)
        m_pDialog->findChild<QSlider *>()->setValue(moveTo);
    QSignalSpy finished(m_pDialog, &QDialog::finished);

    QDialogButtonBox *pButtons = m_pDialog->findChild<QDialogButtonBox *>();
    switch (end) {
    case OkClicked:
        QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        break;
    case CancelClicked:
        QTest::mouseClick(pButtons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        break;
    case EscapePressed:
        QTest::keyClick(m_pDialog, Qt::Key_Escape);
        break;
    }

    // The dialog finishes exactly once, with the result from the row.
    QCOMPARE(finished.count(), 1);
    QCOMPARE(finished.at(0).at(0).toInt(), result);
    QVERIFY(!m_pDialog->isVisible());
    // A writable file raises no box.
    QCOMPARE(m_iBoxes, 0);
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), stored);
    // Still there until the dialog is destroyed.
    QCOMPARE(iniValue(QStringLiteral("3F")).toBool(), true);
}

void tst_Skyblossom3F::okNotSaved_data()
{
    QTest::addColumn<int>("moveTo");
    QTest::addColumn<int>("okClicks");
    QTest::addColumn<DialogEnd>("end");

    QTest::newRow("OK, then Cancel") << 0 << 1 << CancelClicked;
    QTest::newRow("slider moved, OK, then Escape") << 60 << 1 << EscapePressed;
    // A second OK after the first box must raise a second box.
    QTest::newRow("OK twice, a box each time, then Cancel") << 60 << 2 << CancelClicked;
}

// A count that cannot be written is reported over the dialog, which stays
// open for another try or Cancel.
void tst_Skyblossom3F::okNotSaved()
{
    QFETCH(int, moveTo);
    QFETCH(int, okClicks);
    QFETCH(DialogEnd, end);

    // The folder also makes the 3F flag write fail when the dialog is built, hence the warning
    // expected next.
    makeIniFolder();
    // %1 uses native separators so that the text matches on every platform.
    const QString sFlagWarning = QStringLiteral("Skyblossom: cannot write the running flag 3F to %1")
                                     .arg(QDir::toNativeSeparators(m_sIniFile));
    // Registered before createDialog, because the flag write happens during construction.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(sFlagWarning));
    QVERIFY(createDialog());
    if (moveTo)
        m_pDialog->findChild<QSlider *>()->setValue(moveTo);
    QSignalSpy finished(m_pDialog, &QDialog::finished);
    QSignalSpy accepted(m_pDialog, &QDialog::accepted);
    QDialogButtonBox *pButtons = m_pDialog->findChild<QDialogButtonBox *>();

    for (int i = 1; i <= okClicks; ++i) {
        // Returns only after the box timer has closed the box from inside the box's event loop.
        QTest::mouseClick(pButtons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(m_iBoxes, i);
        QCOMPARE(m_sBoxTitle, QStringLiteral("Skyblossom Qt"));
        QCOMPARE(m_sBoxText, QStringLiteral("The number of fireworks could not be saved to %1.")
                                 .arg(QDir::toNativeSeparators(m_sIniFile)));
        QCOMPARE(m_iBoxIcon, int(QMessageBox::Warning));
        QCOMPARE(m_iBoxButtons, 1);
        QCOMPARE(m_pBoxParent, static_cast<QWidget *>(m_pDialog));
        QVERIFY(m_bBoxTransient);
        QVERIFY(m_bDialogShownUnder);

        // No modal box is left once the click returns.
        QVERIFY(!QApplication::activeModalWidget());
        QVERIFY(m_pDialog->isVisible());
        // A failed save must neither accept nor finish the dialog.
        QVERIFY(m_pDialog->result() != QDialog::Accepted);
        QCOMPARE(finished.count(), 0);
        QCOMPARE(accepted.count(), 0);
    }

    if (end == CancelClicked)
        QTest::mouseClick(pButtons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    else
        QTest::keyClick(m_pDialog, Qt::Key_Escape);
    QCOMPARE(finished.count(), 1);
    // Cancel and Escape both finish once, rejected.
    QCOMPARE(finished.at(0).at(0).toInt(), int(QDialog::Rejected));
    QCOMPARE(accepted.count(), 0);
    QVERIFY(!m_pDialog->isVisible());
    // One box per OK click, none from Cancel or Escape.
    QCOMPARE(m_iBoxes, okClicks);

    // Destruction writes 3F false to the same path and fails the same way.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(sFlagWarning));
    delete m_pDialog;
    m_pDialog = nullptr;
    // The folder is still there: nothing replaced it with a file.
    QVERIFY(QFileInfo(m_sIniFile).isDir());
}

void tst_Skyblossom3F::runningFlag()
{
    QVERIFY(!QFile::exists(m_sIniFile));
    // Built without show(): construction alone writes the flag and the default count.
    m_pDialog = new Skyblossom3F;
    QCOMPARE(iniValue(QStringLiteral("3F")).toBool(), true);
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), 25);

    delete m_pDialog;
    m_pDialog = nullptr;
    QCOMPARE(iniValue(QStringLiteral("3F")).toBool(), false);
    // Destruction clears the flag but leaves the count.
    QCOMPARE(iniValue(QStringLiteral("Firework")).toInt(), 25);
}

int main(int argc, char *argv[])
{
    // Sizes and fonts follow the logical dpi: pin it before the application
    // reads it.
    qputenv("QT_FONT_DPI", "96");
    // The environment variable is set before QApplication is built, so it is in place when the dpi
    // is read.
    QApplication app(argc, argv);
    // The box title checked in okNotSaved is this name.
    QCoreApplication::setApplicationName(QStringLiteral("Skyblossom Qt"));
    tst_Skyblossom3F test;
    // QTest runs the private slots in declaration order.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_skyblossom3f.moc"
