// A bitmap strip of square pictures, each rendered the first time it is asked for.
#pragma once

#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QMutex>
#include <QPixmap>

#include <map>
#include <memory>
#include <vector>

namespace Win32xx {

class ImageStrip {
public:
    // The strip is the bitmap resource with the id; pixels of the mask colour become transparent.
    ImageStrip(int bitmapId, int size, QRgb maskColor);

    // The number of whole pictures in the strip (0 when the resource is missing).
    int Count();
    // The picture at the index, rendered once and kept; null outside the strip.
    QPixmap Picture(int index);
    // The picture's greyed copy for disabled buttons and menu items, made once and kept.
    QPixmap GreyedPicture(int index);

    // An icon that renders its picture only when first drawn; null outside the strip.
    static QIcon Icon(const std::shared_ptr<ImageStrip>& strip, int index);

private:
    void Open();
    QImage Render(int index);

    int m_bitmapId;
    int m_size;
    QRgb m_maskColor;
    QMutex m_mutex;
    bool m_opened = false;
    int m_count = 0;
    QSize m_whole;
    std::vector<QByteArray> m_pieces;
    QImage m_raster;
    std::map<int, QPixmap> m_pictures;
    std::map<int, QPixmap> m_greyed;
};

} // namespace Win32xx
