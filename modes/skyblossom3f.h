#ifndef SKYBLOSSOM3F_H
#define SKYBLOSSOM3F_H

#include <QDialog>

class QtFireworks;

// The settings: a live preview with the credits over it, a slider for the
// number of bursts, OK (save) and Cancel.
class Skyblossom3F : public QDialog
{
    Q_OBJECT

public:
    explicit Skyblossom3F(QWidget *_pParent = nullptr);
    ~Skyblossom3F() override;

private slots:
    void slotOk();
    void slotSlider(const int &_iValue);

private:
    // A child of the preview's group box; Qt deletes it.
    QtFireworks *m_pFireworks;
};

#endif // SKYBLOSSOM3F_H
