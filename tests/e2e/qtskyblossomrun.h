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

    // An empty display means the display of the test.
    bool start(const QStringList &_lArguments, const QByteArray &_baDisplay = QByteArray());
    bool isRunning() const;
    qint64 pid() const;
    int exitCode() const;
    QProcess::ExitStatus exitStatus() const;
    void kill();

    QString iniFile() const;
    bool iniExists() const;
    QVariant iniValue(const QString &_sKey) const;
    void setIniValue(const QString &_sKey, const QVariant &_vValue);

private:
    Q_DISABLE_COPY(QtSkyblossomRun)

    QTemporaryDir m_dir;
    QString m_sExecutable;
    QProcess m_process;
    qint64 m_iPid = 0;
    bool m_bReady = false;
};

#endif // QTSKYBLOSSOMRUN_H
