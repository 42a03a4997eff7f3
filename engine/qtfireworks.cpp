#include "qtfireworks.h"
#include "qtburst.h"
#include "qtcostable.h"
#include "qtrandom.h"
#include "qtsintable.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QTime>

QtFireworks::QtFireworks(QWidget *_pParent)
    : QtWidget(_pParent)
    , m_sFile(QCoreApplication::applicationDirPath() + QStringLiteral("/Skyblossom.ini"))
{
    QtRandom::seed(QTime::currentTime().msecsSinceStartOfDay());
    m_pCos = new QtCosTable;
    m_pSin = new QtSinTable;
    loadSettings();
}

QtFireworks::~QtFireworks()
{
    // The bursts point into the frame, which the base destructor deletes.
    deleteBursts();
    delete m_pCos;
    delete m_pSin;
}

int QtFireworks::fireworkCount() const
{
    return int(m_vBurst.size());
}

// Every burst starts afresh, also when the count is unchanged.
void QtFireworks::setFireworkCount(const int &_iCount)
{
    deleteBursts();
    m_vBurst.resize(qBound(0, _iCount, s_iMaxFireworkCount));
    for (QtBurst *&pBurst : m_vBurst)
        pBurst = new QtBurst(m_pImage, m_pCos, m_pSin);
}

void QtFireworks::resizeEvent(QResizeEvent *_pEvent)
{
    QtWidget::resizeEvent(_pEvent);
    for (QtBurst *pBurst : m_vBurst)
        pBurst->reset();
}

void QtFireworks::drawFrame()
{
    m_pImage->fill(Qt::black);
    for (QtBurst *pBurst : m_vBurst)
        pBurst->draw();
    emit drawEvent(m_pImage);
}

void QtFireworks::deleteBursts()
{
    for (QtBurst *pBurst : m_vBurst)
        delete pBurst;
}

// Every operation on the ini file opens it afresh and is done with it before
// returning: other runs of the program write the running flags meanwhile.

void QtFireworks::loadSettings()
{
    if (!QFile::exists(m_sFile)) {
        setFireworkCount(25);
        return;
    }
    QSettings settings(m_sFile, QSettings::IniFormat, parent());
    // QVariant::toInt wraps a number beyond the int range around into it;
    // QString::toInt reads such a number as 0, like any other text that is no int.
    setFireworkCount(settings.value(QStringLiteral("Firework")).toString().toInt());
}

QString QtFireworks::settingsFile() const
{
    return m_sFile;
}

// Synced here rather than by the destructor, which would drop the result: a
// folder or file the user cannot write loses the count.
bool QtFireworks::saveFireworkCount()
{
    QSettings settings(m_sFile, QSettings::IniFormat, parent());
    settings.setValue(QStringLiteral("Firework"), fireworkCount());
    settings.sync();
    return settings.status() == QSettings::NoError;
}

void QtFireworks::setRunning1F(const bool &_bValue)
{
    setRunning(QStringLiteral("1F"), _bValue);
}

void QtFireworks::setRunning2F(const bool &_bValue)
{
    setRunning(QStringLiteral("2F"), _bValue);
}

void QtFireworks::setRunning3F(const bool &_bValue)
{
    setRunning(QStringLiteral("3F"), _bValue);
}

bool QtFireworks::isRunning1F() const
{
    return isRunning(QStringLiteral("1F"));
}

bool QtFireworks::isRunning3F() const
{
    return isRunning(QStringLiteral("3F"));
}

// The first flag written into a missing file brings the live count with it,
// so a file never holds flags without a count.
void QtFireworks::setRunning(const QString &_sKey, bool _bValue)
{
    if (!QFile::exists(m_sFile))
        saveFireworkCount();
    QSettings settings(m_sFile, QSettings::IniFormat, parent());
    settings.setValue(_sKey, _bValue);
    settings.sync();
    // The window runs on all the same; only other runs miss the flag.
    if (settings.status() != QSettings::NoError)
        qWarning().noquote() << "Skyblossom: cannot write the running flag" << _sKey << "to"
                             << QDir::toNativeSeparators(m_sFile);
}

bool QtFireworks::isRunning(const QString &_sKey) const
{
    const QSettings settings(m_sFile, QSettings::IniFormat, parent());
    return settings.value(_sKey).toBool();
}
