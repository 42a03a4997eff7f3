#ifndef QTBURST_H
#define QTBURST_H

#include <vector>

class QImage;
class QtCosTable;
class QtSinTable;
class QtSpark;

// One firework: 100 to 199 sparks flying out of a random point in a random
// colour. When its span is over it starts again elsewhere.
class QtBurst
{
public:
    QtBurst(QImage *_pImage, QtCosTable *_pCos, QtSinTable *_pSin);
    ~QtBurst();

    QtBurst(const QtBurst &) = delete;
    QtBurst &operator=(const QtBurst &) = delete;

    void reset();
    void draw();

private:
    void deleteSparks();

    int m_iAge = 0;
    int m_iLife = 1;
    QImage *m_pImage;
    QtCosTable *m_pCos;
    QtSinTable *m_pSin;
    std::vector<QtSpark *> m_vSpark;
};

#endif // QTBURST_H
