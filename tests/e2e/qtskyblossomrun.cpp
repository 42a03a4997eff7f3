#include "qtskyblossomrun.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QVariant>

#include <csignal>
#include <cstdio>

#include <unistd.h>

static const QFileDevice::Permissions s_readAndEnter = QFileDevice::ReadOwner | QFileDevice::ExeOwner
    | QFileDevice::ReadGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther;

QtSkyblossomRun::QtSkyblossomRun()
    : m_environment(QProcessEnvironment::systemEnvironment())
{
    m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QObject::connect(&m_process, &QProcess::readyReadStandardError, &m_process, [this]() {
        const QByteArray baError = m_process.readAllStandardError();
        m_baError += baError;
        std::fwrite(baError.constData(), 1, size_t(baError.size()), stderr);
    });
    if (!m_dir.isValid())
        return;
    m_sExecutable = m_dir.path() + QStringLiteral("/skyblossom");
    // QFile::copy keeps the permissions, the execute bit included.
    m_bReady = QFile::copy(QStringLiteral(SKYBLOSSOM_EXECUTABLE), m_sExecutable);
}

QtSkyblossomRun::~QtSkyblossomRun()
{
    kill();
    // Writable again, so that the directory can be removed.
    QFile::setPermissions(m_dir.path(), s_readAndEnter | QFileDevice::WriteOwner);
}

bool QtSkyblossomRun::isReady() const
{
    return m_bReady;
}

QString QtSkyblossomRun::directory() const
{
    return m_dir.path();
}

void QtSkyblossomRun::setEnvironmentValue(const QString &_sName, const QString &_sValue)
{
    m_environment.insert(_sName, _sValue);
}

void QtSkyblossomRun::removeEnvironmentValue(const QString &_sName)
{
    m_environment.remove(_sName);
}

bool QtSkyblossomRun::denyWriting()
{
    if (!QFile::setPermissions(m_dir.path(), s_readAndEnter))
        return false;
    if (::geteuid() == 0)
        m_lRunAs = QStringList{QStringLiteral("--reuid=nobody"), QStringLiteral("--regid=nogroup"),
                               QStringLiteral("--clear-groups"), QStringLiteral("--")};
    return true;
}

bool QtSkyblossomRun::start(const QStringList &_lArguments, const QByteArray &_baDisplay)
{
    QProcessEnvironment environment = m_environment;
    if (!_baDisplay.isEmpty())
        environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(_baDisplay));
    m_process.setProcessEnvironment(environment);
    m_process.setProcessChannelMode(QProcess::ForwardedOutputChannel);
    m_process.setWorkingDirectory(m_dir.path());
    m_baError.clear();
    // setpriv replaces itself with the program: the pid stays the program's.
    if (m_lRunAs.isEmpty())
        m_process.start(m_sExecutable, _lArguments);
    else
        m_process.start(QStringLiteral("setpriv"), m_lRunAs + QStringList{m_sExecutable} + _lArguments);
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

// As far as the event loop has read it; all of it once the program ended.
QByteArray QtSkyblossomRun::standardError() const
{
    return m_baError;
}

bool QtSkyblossomRun::sendSignal(int _iSignal)
{
    return isRunning() && ::kill(pid_t(m_iPid), _iSignal) == 0;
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

// Read from the file's text, not through QSettings: QSettings keeps what it
// read for as long as the file's size and time stay the same, and takes those
// only after reading, so a write of the program in between would hide it from
// this process for good. The keys stand in [General].
QVariant QtSkyblossomRun::iniValue(const QString &_sKey) const
{
    QFile file(iniFile());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QVariant();
    const QByteArray baKey = _sKey.toUtf8() + '=';
    bool bGeneral = false;
    const QList<QByteArray> lLines = file.readAll().split('\n');
    for (const QByteArray &baLine : lLines) {
        if (baLine.startsWith('['))
            bGeneral = baLine.trimmed() == "[General]";
        else if (bGeneral && baLine.startsWith(baKey))
            return QString::fromUtf8(baLine.mid(baKey.size()).trimmed());
    }
    return QVariant();
}

bool QtSkyblossomRun::waitForFlag(const QString &_sKey, int _iTimeout) const
{
    QElapsedTimer timer;
    timer.start();
    while (!iniValue(_sKey).toBool()) {
        if (timer.hasExpired(_iTimeout))
            return false;
    }
    return true;
}

void QtSkyblossomRun::setIniValue(const QString &_sKey, const QVariant &_vValue)
{
    QSettings settings(iniFile(), QSettings::IniFormat);
    settings.setValue(_sKey, _vValue);
    settings.sync();
}
