#ifndef QTSKYBLOSSOMRUN_H
#define QTSKYBLOSSOMRUN_H

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

class QStringList;
class QVariant;

// One run of the real executable. The executable is copied into a directory
// of its own, so that the ini file beside it belongs to this run alone (a
// link would not do: the program finds its directory through the link).
class QtSkyblossomRun
{
public:
    QtSkyblossomRun();
    // Kills the process if it still runs.
    ~QtSkyblossomRun();

    bool isReady() const;
    QString directory() const;

    // The program's environment is the test's, with Qt on its xcb plugin;
    // these change it for the next start.
    void setEnvironmentValue(const QString &_sName, const QString &_sValue);
    void removeEnvironmentValue(const QString &_sName);
    // The user the program runs as may no longer write its directory, so
    // that neither the ini file nor its lock file can be made there. As root
    // the program then runs as nobody, which root cannot be made to lose.
    bool denyWriting();

    // An empty display means the display of the test.
    bool start(const QStringList &_lArguments, const QByteArray &_baDisplay = QByteArray());
    bool isRunning() const;
    qint64 pid() const;
    int exitCode() const;
    QProcess::ExitStatus exitStatus() const;
    // What the program wrote to stderr; it is passed on as well.
    QByteArray standardError() const;
    bool sendSignal(int _iSignal);
    void kill();

    QString iniFile() const;
    bool iniExists() const;
    QVariant iniValue(const QString &_sKey) const;
    // Whether the flag _sKey reads true within _iTimeout ms. Polled without a
    // pause: a window writes its flag moments before its event loop runs.
    bool waitForFlag(const QString &_sKey, int _iTimeout) const;
    void setIniValue(const QString &_sKey, const QVariant &_vValue);

private:
    Q_DISABLE_COPY(QtSkyblossomRun)

    QTemporaryDir m_dir;
    QString m_sExecutable;
    QProcessEnvironment m_environment;
    QStringList m_lRunAs;
    QProcess m_process;
    QByteArray m_baError;
    qint64 m_iPid = 0;
    bool m_bReady = false;
};

#endif // QTSKYBLOSSOMRUN_H
