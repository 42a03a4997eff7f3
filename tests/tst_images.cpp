/*
 * Checks the seven flag images under :/Images. The directory must hold exactly those files. Each
 * must be stored uncompressed, with a PNG header and a decoded size that match its row and an
 * alpha channel. Each file's bytes must also appear unchanged inside the executable named by
 * SKYBLOSSOM_EXECUTABLE. addImageRows gives the same path and size rows to both data-driven tests,
 * and the executable is read once and kept for every row.
 */
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QResource>
#include <QtEndian>
#include <QtTest>

class tst_Images : public QObject
{
    Q_OBJECT

private slots:
    void listing();
    void image_data();
    void image();
    void carriedByExecutable_data();
    void carriedByExecutable();

private:
    static void addImageRows();
};

void tst_Images::addImageRows()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // All seven are 28 pixels wide; flags 4 to 6 are one row shorter, 17 instead of 18.
    const QSize tall(28, 18);
    const QSize low(28, 17);
    QTest::newRow("flag1") << ":/Images/flag1.png" << tall;
    QTest::newRow("flag2") << ":/Images/flag2.png" << tall;
    QTest::newRow("flag3") << ":/Images/flag3.png" << tall;
    QTest::newRow("flag4") << ":/Images/flag4.png" << low;
    QTest::newRow("flag5") << ":/Images/flag5.png" << low;
    QTest::newRow("flag6") << ":/Images/flag6.png" << low;
    QTest::newRow("flag7") << ":/Images/flag7.png" << tall;
}

void tst_Images::listing()
{
    // Hidden is included so that any extra hidden entry also breaks the comparison, and the sort
    // makes the result independent of the order entryList returns.
    QStringList entries = QDir(QStringLiteral(":/Images")).entryList(QDir::AllEntries | QDir::Hidden);
    entries.sort();
    const QStringList expected = { "flag1.png", "flag2.png", "flag3.png", "flag4.png",
                                   "flag5.png", "flag6.png", "flag7.png" };
    QCOMPARE(entries, expected);
}

void tst_Images::image_data()
{
    addImageRows();
}

void tst_Images::image()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);

    QResource resource(path);
    QVERIFY(resource.isValid());
    // carriedByExecutable below depends on this, since only uncompressed bytes can be found
    // verbatim.
    QCOMPARE(resource.compressionAlgorithm(), QResource::NoCompression);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // Signature, then IHDR: width, height, bit depth, colour type, compression,
    // filter, interlace.
    QVERIFY(bytes.startsWith("\x89PNG\r\n\x1a\n"));
    // Bytes 8 to 11 are the chunk length and 12 to 15 the chunk type, so the IHDR data starts at
    // offset 16.
    QCOMPARE(bytes.mid(12, 4), QByteArray("IHDR"));
    const uchar *pHeader = reinterpret_cast<const uchar *>(bytes.constData()) + 16;
    QCOMPARE(int(qFromBigEndian<quint32>(pHeader)), size.width());
    QCOMPARE(int(qFromBigEndian<quint32>(pHeader + 4)), size.height());
    QCOMPARE(int(pHeader[8]), 8);
    QCOMPARE(int(pHeader[9]), 6);
    QCOMPARE(int(pHeader[12]), 0);

    QImageReader reader(path);
    QCOMPARE(reader.format(), QByteArray("png"));
    QCOMPARE(reader.size(), size);
    const QImage image = reader.read();
    QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
    QCOMPARE(image.size(), size);
    QVERIFY(image.hasAlphaChannel());
}

void tst_Images::carriedByExecutable_data()
{
    addImageRows();
}

// The images are stored uncompressed, so each file's bytes appear unchanged in
// an executable that carries them.
void tst_Images::carriedByExecutable()
{
    QFETCH(QString, path);

    // Read only on the first row. An unreadable file leaves an empty array, and every row then
    // fails at the check below.
    static const QByteArray executable = [] {
        QFile file(QStringLiteral(SKYBLOSSOM_EXECUTABLE));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    QVERIFY2(!executable.isEmpty(), "cannot read " SKYBLOSSOM_EXECUTABLE);

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QVERIFY(!bytes.isEmpty());
    QVERIFY(executable.contains(bytes));
}

QTEST_MAIN(tst_Images)
#include "tst_images.moc"
