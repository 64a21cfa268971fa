// Loads numbered image resources, rendering SVG files at the size asked for.
#include "platform/Win32xx/Resource.h"

#include <QFile>
#include <QPainter>
#include <QSvgRenderer>

namespace Win32xx {

namespace {
QString ResourcePath(const char* kind, int id)
{
    for (const char* ext : {".svg", ".png"}) {
        QString path = QStringLiteral(":/%1/%2%3").arg(QLatin1String(kind)).arg(id).arg(QLatin1String(ext));
        if (QFile::exists(path))
            return path;
    }
    return {};
}

QImage RenderSvg(const QString& path, QSize size)
{
    QSvgRenderer renderer(path);
    if (!renderer.isValid())
        return {};
    if (!size.isValid())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}
} // namespace

QPixmap LoadIconPixmap(int id, int size)
{
    const QString path = ResourcePath("icon", id);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg")))
        return QPixmap::fromImage(RenderSvg(path, QSize(size, size)));
    return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon LoadIconResource(int id)
{
    const QString path = ResourcePath("icon", id);
    if (path.isEmpty())
        return {};
    if (!path.endsWith(QLatin1String(".svg")))
        return QIcon(path);
    QIcon icon;
    for (int size : {16, 24, 32, 48})
        icon.addPixmap(QPixmap::fromImage(RenderSvg(path, QSize(size, size))));
    return icon;
}

QImage LoadBitmapResource(int id)
{
    const QString path = ResourcePath("bitmap", id);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg")))
        return RenderSvg(path, QSize());
    return QImage(path);
}

QList<QPixmap> CutImageStrip(const QImage& strip, int size, QRgb maskColor)
{
    QList<QPixmap> images;
    if (strip.isNull() || size <= 0)
        return images;
    QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (maskColor & 0xFFFFFF))
                line[x] = 0;
        }
    }
    for (int x = 0; x + size <= argb.width(); x += size)
        images << QPixmap::fromImage(argb.copy(x, 0, size, qMin(size, argb.height())));
    return images;
}

} // namespace Win32xx
