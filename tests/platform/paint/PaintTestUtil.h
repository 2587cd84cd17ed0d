// Helpers of the drawing-layer tests: pixel reads and bounding boxes of drawn pixels.
#pragma once

#include <QDir>
#include <QImage>
#include <QString>

#include "platform/paint/Color.h"
#include "platform/paint/Geometry.h"

namespace painttest {

inline plat::Color px(const QImage& img, int x, int y)
{
    return plat::fromPixel(img.pixel(x, y));
}

// Bounding box (right/bottom exclusive) of pixels that differ from the background colour.
inline plat::Rect inkBox(const QImage& img, plat::Color background)
{
    plat::Rect r{img.width(), img.height(), 0, 0};
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (px(img, x, y) != background) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    if (r.right == 0)
        return {};
    return r;
}

inline int countColor(const QImage& img, plat::Color c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            n += px(img, x, y) == c;
    return n;
}

inline QImage whiteImage(int w, int h)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(0xFFFFFFFFu);
    return img;
}

// A scratch folder inside the build tree for screenshots and files the tests write.
inline QString tempDir()
{
    QString d = QStringLiteral(ORVEX_BINARY_DIR "/tests/tmp_platform_paint");
    QDir().mkpath(d);
    return d;
}

} // namespace painttest
