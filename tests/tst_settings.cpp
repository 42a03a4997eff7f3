/*
 * Tests how QtFireworks loads and saves its settings in Skyblossom.ini next to the test
 * executable: the firework count under Firework and the running flags 1F, 2F and 3F. init and
 * cleanup remove any file or folder at that path, and cleanup also checks that no top-level widget
 * is left. Rows write a file by hand, or make a folder at the path so that writes fail, then
 * construct QtFireworks. They compare what it reports with what the file holds, read as sorted
 * lines so key order does not matter. The last test runs a helper twice at once to check flag
 * writes that overlap.
 */
#include "qtfireworks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

// drawEvent carries the frame; the spies here only count it.
Q_DECLARE_METATYPE(QImage *)

static void writeFlag(QtFireworks &_fireworks, const QString &_sFlag, bool _bValue)
{
    // Any name other than 1F or 2F goes to setRunning3F, so the rows pass only these three names.
    if (_sFlag == QLatin1String("1F"))
        _fireworks.setRunning1F(_bValue);
    else if (_sFlag == QLatin1String("2F"))
        _fireworks.setRunning2F(_bValue);
    else
        _fireworks.setRunning3F(_bValue);
}

static bool readFlag(const QtFireworks &_fireworks, const QString &_sFlag)
{
    // Only 1F and 3F have readers; any other name reads 3F, so the isRunning rows use just those
    // two.
    return _sFlag == QLatin1String("1F") ? _fireworks.isRunning1F() : _fireworks.isRunning3F();
}

class tst_Settings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void noFile();
    void load_data();
    void load();
    void saveFireworkCount_data();
    void saveFireworkCount();
    void flagWrite_data();
    void flagWrite();
    void iniFolder();
    void flagWriteFails_data();
    void flagWriteFails();
    void isRunning_data();
    void isRunning();
    void concurrentFlagWrites_data();
    void concurrentFlagWrites();

private:
    QByteArray iniText() const;
    QStringList iniLines() const;
    void writeIni(const QByteArray &_baText) const;
    void makeIniFolder() const;

    QString m_sIniFile;
};

void tst_Settings::initTestCase()
{
    // drawEvent carries a QImage pointer, and QSignalSpy needs that type registered to record the
    // signal.
    qRegisterMetaType<QImage *>();
    // Every test reads and writes this one path next to the test binary, and it has to be the path
    // QtFireworks uses.
    m_sIniFile = QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini");
}

void tst_Settings::init()
{
    // Both removals run because a test may leave either a file or a folder at the path; each call
    // simply fails when the other kind is there.
    QFile::remove(m_sIniFile);
    QDir().rmdir(m_sIniFile);
}

void tst_Settings::cleanup()
{
    QFile::remove(m_sIniFile);
    QDir().rmdir(m_sIniFile);
    // Any top-level widget still alive after the test function returns fails the test.
    QVERIFY(QApplication::topLevelWidgets().isEmpty());
}

QByteArray tst_Settings::iniText() const
{
    QFile file(m_sIniFile);
    // A missing or unreadable file reads as an empty byte array, the same as an empty file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The file's lines without blanks, sorted, so that the order of the keys does not matter.
QStringList tst_Settings::iniLines() const
{
    QStringList lLines;
    // Trimming also drops the '\r' that CRLF line endings leave after splitting on '\n'.
    for (const QByteArray &baLine : iniText().split('\n')) {
        const QString sLine = QString::fromUtf8(baLine).trimmed();
        if (!sLine.isEmpty())
            lLines << sLine;
    }
    lLines.sort();
    return lLines;
}

void tst_Settings::writeIni(const QByteArray &_baText) const
{
    QFile file(m_sIniFile);
    // A failure here is recorded by QTest, but it returns only from this helper.
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(_baText), qint64(_baText.size()));
}

// A folder where the ini file belongs: no write reaches it, even as root,
// which a folder without write permission would not stop.
void tst_Settings::makeIniFolder() const
{
    // mkdir fails if anything already exists at the path, so init must have cleared it first.
    QVERIFY(QDir().mkdir(m_sIniFile));
}

// Reading never creates the file.
void tst_Settings::noFile()
{
    QtFireworks fireworks;
    // With no file, the count is 25. Neither this read nor the flag reads below create the file.
    QCOMPARE(fireworks.fireworkCount(), 25);
    QVERIFY(!QFile::exists(m_sIniFile));
    QVERIFY(!fireworks.isRunning1F());
    QVERIFY(!fireworks.isRunning3F());
    QVERIFY(!QFile::exists(m_sIniFile));
}

void tst_Settings::load_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("count");

    QTest::newRow("25") << QByteArray("[General]\nFirework=25\n") << 25;
    QTest::newRow("150") << QByteArray("[General]\nFirework=150\n") << 150;
    QTest::newRow("0") << QByteArray("[General]\nFirework=0\n") << 0;
    QTest::newRow("with flags") << QByteArray("[General]\n1F=true\n3F=false\nFirework=12\n") << 12;
    // A file that exists but has no Firework key gives 0, not the 25 of a missing file.
    QTest::newRow("no Firework key") << QByteArray("[General]\n1F=true\n") << 0;
    QTest::newRow("an empty file") << QByteArray("") << 0;
    QTest::newRow("empty value") << QByteArray("[General]\nFirework=\n") << 0;
    QTest::newRow("not a number") << QByteArray("[General]\nFirework=abc\n") << 0;
    // Negative, empty, non-numeric and too-large values all read as 0. 4294967321 would become 25
    // if it wrapped to 32 bits, and the next rows check that it does not.
    QTest::newRow("negative") << QByteArray("[General]\nFirework=-5\n") << 0;
    // 2147483647 fits an int and is bounded to s_iMaxFireworkCount. 2147483648, one more, does not
    // fit and reads 0.
    QTest::newRow("the largest int, bounded") << QByteArray("[General]\nFirework=2147483647\n") << QtFireworks::s_iMaxFireworkCount;
    QTest::newRow("beyond an int") << QByteArray("[General]\nFirework=99999999999\n") << 0;
    QTest::newRow("beyond an int, 25 once wrapped") << QByteArray("[General]\nFirework=4294967321\n") << 0;
    QTest::newRow("one past the largest int") << QByteArray("[General]\nFirework=2147483648\n") << 0;
}

// Hand-edited counts; loading writes nothing back.
void tst_Settings::load()
{
    QFETCH(QByteArray, file);
    QFETCH(int, count);

    writeIni(file);
    QtFireworks fireworks;
    QCOMPARE(fireworks.fireworkCount(), count);
    // The file's bytes must be unchanged after construction.
    QCOMPARE(iniText(), file);
}

void tst_Settings::saveFireworkCount_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QStringList>("lines");

    // A null file means no file is written, and a count of -1 means the test leaves the count at
    // its default.
    QTest::newRow("no file, 25 bursts") << QByteArray() << false << -1 << true << QStringList{"Firework=25", "[General]"};
    QTest::newRow("no file, 0 bursts") << QByteArray() << false << 0 << true << QStringList{"Firework=0", "[General]"};
    QTest::newRow("the live count, not the loaded one")
        << QByteArray("[General]\n1F=true\nFirework=12\n") << false << 60 << true
        << QStringList{"1F=true", "Firework=60", "[General]"};
    // With a folder in the way, the save returns false, writes nothing and leaves the folder in
    // place.
    QTest::newRow("a folder in the file's place, nothing saved") << QByteArray() << true << 60 << false << QStringList();
}

void tst_Settings::saveFireworkCount()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, folder);
    QFETCH(int, count);
    QFETCH(bool, saved);
    QFETCH(QStringList, lines);

    // An empty but non-null array would still create an empty file; only a null array skips the
    // write.
    if (!file.isNull())
        writeIni(file);
    if (folder)
        makeIniFolder();
    QtFireworks fireworks;
    if (count >= 0)
        fireworks.setFireworkCount(count);
    QCOMPARE(fireworks.saveFireworkCount(), saved);
    QCOMPARE(iniLines(), lines);
    QCOMPARE(QFileInfo(m_sIniFile).isDir(), folder);
    // No lock file may remain beside the ini after a save, whether or not the save succeeded.
    QVERIFY(!QFile::exists(m_sIniFile + QStringLiteral(".lock")));
}

void tst_Settings::flagWrite_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("deleted");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("flag");
    QTest::addColumn<bool>("value");
    QTest::addColumn<QStringList>("lines");

    // A null array means no file at all, as in saveFireworkCount.
    const QByteArray baNoFile;
    QTest::newRow("no file, 1F true") << baNoFile << false << -1 << "1F" << true
                                      << QStringList{"1F=true", "Firework=25", "[General]"};
    QTest::newRow("no file, 1F false") << baNoFile << false << -1 << "1F" << false
                                       << QStringList{"1F=false", "Firework=25", "[General]"};
    QTest::newRow("no file, 2F true") << baNoFile << false << -1 << "2F" << true
                                      << QStringList{"2F=true", "Firework=25", "[General]"};
    QTest::newRow("no file, 2F false, 7 bursts") << baNoFile << false << 7 << "2F" << false
                                                 << QStringList{"2F=false", "Firework=7", "[General]"};
    QTest::newRow("no file, 3F true") << baNoFile << false << -1 << "3F" << true
                                      << QStringList{"3F=true", "Firework=25", "[General]"};
    QTest::newRow("no file, 3F false") << baNoFile << false << -1 << "3F" << false
                                       << QStringList{"3F=false", "Firework=25", "[General]"};
    // When a file is present, a flag write leaves its Firework value alone even though the live
    // count is 40. With no file, the default or live count is written along with the flag.
    QTest::newRow("file present, Firework left as it was") << QByteArray("[General]\nFirework=7\n") << false << 40 << "3F" << false
                                                           << QStringList{"3F=false", "Firework=7", "[General]"};
    QTest::newRow("file present, other flags kept") << QByteArray("[General]\n1F=true\n2F=true\nFirework=12\n") << false << -1 << "3F" << true
                                                    << QStringList{"1F=true", "2F=true", "3F=true", "Firework=12", "[General]"};
    QTest::newRow("file present, flag overwritten") << QByteArray("[General]\n1F=true\nFirework=12\n") << false << -1 << "1F" << false
                                                    << QStringList{"1F=false", "Firework=12", "[General]"};
    QTest::newRow("file without Firework, none added") << QByteArray("[General]\n1F=true\n") << false << 5 << "3F" << true
                                                       << QStringList{"1F=true", "3F=true", "[General]"};
    // The file is read at construction with Firework=40 and then deleted before the write. The
    // rewritten file carries the count the widget holds, 40, together with the flag.
    QTest::newRow("file deleted while running, the live count first") << QByteArray("[General]\nFirework=40\n") << true << -1 << "1F" << false
                                                                      << QStringList{"1F=false", "Firework=40", "[General]"};
}

void tst_Settings::flagWrite()
{
    QFETCH(QByteArray, file);
    QFETCH(bool, deleted);
    QFETCH(int, count);
    QFETCH(QString, flag);
    QFETCH(bool, value);
    QFETCH(QStringList, lines);

    if (!file.isNull())
        writeIni(file);
    QtFireworks fireworks;
    // The removal comes after construction, so the widget has already loaded the file's values.
    if (deleted)
        QVERIFY(QFile::remove(m_sIniFile));
    if (count >= 0)
        fireworks.setFireworkCount(count);
    writeFlag(fireworks, flag, value);
    QCOMPARE(iniLines(), lines);
}

// An ini file that cannot be read reads like an empty one: no bursts, no
// window running. The widget works on all the same.
void tst_Settings::iniFolder()
{
    makeIniFolder();
    QtFireworks fireworks;
    // A folder at the path reads like an empty file, so the count is 0, not the no-file default of
    // 25.
    QCOMPARE(fireworks.fireworkCount(), 0);
    QVERIFY(!fireworks.isRunning1F());
    QVERIFY(!fireworks.isRunning3F());

    fireworks.setFireworkCount(30);
    QCOMPARE(fireworks.fireworkCount(), 30);
    // A drawEvent within two seconds shows that the animation runs even though the settings cannot
    // be read.
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    QVERIFY(spy.wait(2000));
    QVERIFY(QFileInfo(m_sIniFile).isDir());
}

void tst_Settings::flagWriteFails_data()
{
    QTest::addColumn<QString>("flag");

    QTest::newRow("1F") << "1F";
    QTest::newRow("2F") << "2F";
    QTest::newRow("3F") << "3F";
}

// A window whose flag cannot be written runs on; each failed write says so
// on a line of its own.
void tst_Settings::flagWriteFails()
{
    QFETCH(QString, flag);

    makeIniFolder();
    QtFireworks fireworks;
    fireworks.setFireworkCount(30);
    // The text must match the widget's warning exactly, including the native separators in the
    // path.
    const QString sWarning = QStringLiteral("Skyblossom: cannot write the running flag %1 to %2")
                                 .arg(flag, QDir::toNativeSeparators(m_sIniFile));

    // ignoreMessage expects one such warning from the next write. It is set again before the
    // second write, so each write must warn once.
    QTest::ignoreMessage(QtWarningMsg, qPrintable(sWarning));
    writeFlag(fireworks, flag, true);
    // A failed flag write leaves the count as it was set.
    QCOMPARE(fireworks.fireworkCount(), 30);
    QSignalSpy spy(&fireworks, &QtWidget::drawEvent);
    QVERIFY(spy.wait(2000));

    QTest::ignoreMessage(QtWarningMsg, qPrintable(sWarning));
    writeFlag(fireworks, flag, false);
    QCOMPARE(fireworks.fireworkCount(), 30);
    // Neither write replaced the folder or left a lock file behind.
    QVERIFY(QFileInfo(m_sIniFile).isDir());
    QVERIFY(!QFile::exists(m_sIniFile + QStringLiteral(".lock")));
}

void tst_Settings::isRunning_data()
{
    QTest::addColumn<QString>("flag");
    QTest::addColumn<QString>("otherFlag");

    QTest::newRow("1F") << "1F" << "3F";
    QTest::newRow("3F") << "3F" << "1F";
}

// Every read sees what another writer wrote since.
void tst_Settings::isRunning()
{
    QFETCH(QString, flag);
    QFETCH(QString, otherFlag);

    QtFireworks fireworks;
    // Each write goes through its own QSettings on the same path, and the QSettings object writes
    // its change out when it is destroyed at the end of the lambda.
    const auto write = [this](const QString &_sKey, const QVariant &_vValue) {
        QSettings settings(m_sIniFile, QSettings::IniFormat);
        settings.setValue(_sKey, _vValue);
    };

    write(flag, true);
    // The flag changes between reads without the widget being told, so each read must see the
    // file's current value.
    QVERIFY(readFlag(fireworks, flag));
    write(flag, false);
    QVERIFY(!readFlag(fireworks, flag));
    write(otherFlag, true);
    // Writing the other flags, 2F included, must not change what this flag reads.
    write(QStringLiteral("2F"), true);
    QVERIFY(!readFlag(fireworks, flag));
    write(flag, true);
    QVERIFY(readFlag(fireworks, flag));
    // After the file is deleted, the flag reads false and the read does not create the file again.
    QVERIFY(QFile::remove(m_sIniFile));
    QVERIFY(!readFlag(fireworks, flag));
    QVERIFY(!QFile::exists(m_sIniFile));
}

void tst_Settings::concurrentFlagWrites_data()
{
    QTest::addColumn<bool>("show");
    QTest::addColumn<bool>("dialog");

    QTest::newRow("both true") << true << true;
    QTest::newRow("1F true, 3F false") << true << false;
    QTest::newRow("1F false, 3F true") << false << true;
    QTest::newRow("both false") << false << false;
}

// Two runs writing different flags at the same time, from no file on, lose
// neither flag: each run's read-backs all match and both last values stay.
void tst_Settings::concurrentFlagWrites()
{
    QFETCH(bool, show);
    QFETCH(bool, dialog);

    // The helper has to sit next to the test executable; an empty path fails the test before
    // anything starts.
    const QString sHelper = QStandardPaths::findExecutable(QStringLiteral("inihelper"),
                                                           {QCoreApplication::applicationDirPath()});
    QVERIFY(!sHelper.isEmpty());
    // The number of writes each helper is asked to make, passed as its third argument.
    const QString sWrites = QStringLiteral("300");
    const auto text = [](bool _bValue) { return _bValue ? QStringLiteral("true") : QStringLiteral("false"); };

    QProcess showRun;
    QProcess dialogRun;
    // Both runs start before either is waited on, so their writes to the same file overlap. They
    // begin with no file, because init removed it.
    showRun.start(sHelper, {QStringLiteral("1F"), text(show), sWrites});
    dialogRun.start(sHelper, {QStringLiteral("3F"), text(dialog), sWrites});
    QVERIFY(showRun.waitForFinished(120000));
    QVERIFY(dialogRun.waitForFinished(120000));
    // Each helper's standard output, once trimmed, must read exactly "lost 0".
    QCOMPARE(showRun.readAllStandardOutput().trimmed(), QByteArray("lost 0"));
    QCOMPARE(dialogRun.readAllStandardOutput().trimmed(), QByteArray("lost 0"));
    QCOMPARE(showRun.exitStatus(), QProcess::NormalExit);
    QCOMPARE(dialogRun.exitStatus(), QProcess::NormalExit);
    // On a non-zero exit code, the last 3000 bytes of the helper's standard error become the
    // failure message.
    QVERIFY2(showRun.exitCode() == 0, showRun.readAllStandardError().right(3000).constData());
    QVERIFY2(dialogRun.exitCode() == 0, dialogRun.readAllStandardError().right(3000).constData());

    // Read after both runs have ended. Each flag holds its own run's last value, and Firework is
    // 25, as a first flag write into a missing file gives in flagWrite.
    const QSettings settings(m_sIniFile, QSettings::IniFormat);
    QCOMPARE(settings.value(QStringLiteral("1F")).toBool(), show);
    QCOMPARE(settings.value(QStringLiteral("3F")).toBool(), dialog);
    QCOMPARE(settings.value(QStringLiteral("Firework")).toInt(), 25);
}

QTEST_MAIN(tst_Settings)

#include "tst_settings.moc"
