#ifndef QTFIREWORKS_H
#define QTFIREWORKS_H

#include "qtwidget.h"

#include <QString>

#include <vector>

class QtBurst;
class QtCosTable;
class QtSinTable;

// The fireworks: bursts drawn on black every frame. Also the one place that
// reads and writes the ini file beside the executable, which holds the
// number of bursts and a running flag for each kind of window.
class QtFireworks : public QtWidget
{
    Q_OBJECT

public:
    // The dialog offers 1 to 100; a hand-edited ini file may hold anything,
    // and a count beyond this would only exhaust memory.
    static constexpr int s_iMaxFireworkCount = 1000;

    explicit QtFireworks(QWidget *_pParent = nullptr);
    ~QtFireworks() override;

    int fireworkCount() const;
    void setFireworkCount(const int &_iCount);

    // The ini file's path; every operation below opens it afresh.
    QString settingsFile() const;
    // False when the count did not reach the file.
    bool saveFireworkCount();
    void setRunning1F(const bool &_bValue);
    void setRunning2F(const bool &_bValue);
    void setRunning3F(const bool &_bValue);
    bool isRunning1F() const;
    bool isRunning3F() const;

protected:
    void resizeEvent(QResizeEvent *_pEvent) override;
    void drawFrame() override;

private:
    void loadSettings();
    void setRunning(const QString &_sKey, bool _bValue);
    bool isRunning(const QString &_sKey) const;
    void deleteBursts();

    QString m_sFile;
    QtCosTable *m_pCos = nullptr;
    QtSinTable *m_pSin = nullptr;
    std::vector<QtBurst *> m_vBurst;
};

#endif // QTFIREWORKS_H
