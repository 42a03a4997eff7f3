#include "qtskyblossomrun.h"

#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>

QtSkyblossomRun::QtSkyblossomRun()
{
    if (!m_dir.isValid())
        return;
    m_sExecutable = m_dir.path() + QStringLiteral("/skyblossom");
    // QFile::copy keeps the permissions, the execute bit included.
    m_bReady = QFile::copy(QStringLiteral(SKYBLOSSOM_EXECUTABLE), m_sExecutable);
}

QtSkyblossomRun::~QtSkyblossomRun()
{
    kill();
}

bool QtSkyblossomRun::isReady() const
{
    return m_bReady;
}

QString QtSkyblossomRun::directory() const
{
    return m_dir.path();
}

bool QtSkyblossomRun::start(const QStringList &_lArguments, const QByteArray &_baDisplay)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    if (!_baDisplay.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(_baDisplay));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    m_process.setWorkingDirectory(m_dir.path());
    m_process.start(m_sExecutable, _lArguments);
    if (!m_process.waitForStarted(5000))
        return false;
    m_iPid = m_process.processId();
    return true;
}

bool QtSkyblossomRun::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

qint64 QtSkyblossomRun::pid() const
{
    return m_iPid;
}

int QtSkyblossomRun::exitCode() const
{
    return m_process.exitCode();
}

QProcess::ExitStatus QtSkyblossomRun::exitStatus() const
{
    return m_process.exitStatus();
}

void QtSkyblossomRun::kill()
{
    if (!isRunning())
        return;
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString QtSkyblossomRun::iniFile() const
{
    return m_dir.path() + QStringLiteral("/Skyblossom.ini");
}

bool QtSkyblossomRun::iniExists() const
{
    return QFile::exists(iniFile());
}

// A settings object per access, so that every read sees what the program
// wrote since.
QVariant QtSkyblossomRun::iniValue(const QString &_sKey) const
{
    return QSettings(iniFile(), QSettings::IniFormat).value(_sKey);
}

void QtSkyblossomRun::setIniValue(const QString &_sKey, const QVariant &_vValue)
{
    QSettings settings(iniFile(), QSettings::IniFormat);
    settings.setValue(_sKey, _vValue);
    settings.sync();
}
