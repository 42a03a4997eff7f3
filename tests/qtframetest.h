#ifndef QTFRAMETEST_H
#define QTFRAMETEST_H

#include <QImage>

// Whether every pixel of a frame is opaque black: nothing was painted.
inline bool isBlack(const QImage &_image)
{
    for (int y = 0; y < _image.height(); ++y) {
        for (int x = 0; x < _image.width(); ++x) {
            if (_image.pixel(x, y) != qRgb(0, 0, 0))
                return false;
        }
    }
    return true;
}

#endif // QTFRAMETEST_H
