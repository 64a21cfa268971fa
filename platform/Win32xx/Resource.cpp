// Loads numbered image resources, rendering SVG files at the size asked for.
#include "platform/Win32xx/Resource.h"

#include <QFile>
#include <QHash>
#include <QIconEngine>
#include <QMutex>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>

#include <map>

namespace Win32xx {

namespace {
QString ResourcePath(const char* kind, int id)
{
    // The order is the preference: when a number has both files, the SVG is used.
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
    // An invalid size is the caller's way of asking for the drawing's natural size, as
    // LoadBitmapResource does.
    if (!size.isValid())
        size = renderer.defaultSize();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    return image;
}

// An SVG icon drawn at each size the first time that size is asked for, and kept.
class SvgResourceIconEngine : public QIconEngine {
public:
    explicit SvgResourceIconEngine(QString path) : m_path(std::move(path)) {}

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        // Pictures are square, so a request for 24x16 is drawn at 16x16, and actualSize reports
        // the same.
        const int side = qMin(size.width(), size.height());
        if (side <= 0)
            return {};
        // A first request inserts a null pixmap here, and being null marks it as not drawn yet.
        // The on/off state is not part of the key, so both states share one picture.
        QPixmap& kept = m_pictures[{side, mode}];
        if (kept.isNull()) {
            kept = QPixmap::fromImage(RenderSvg(m_path, QSize(side, side)));
            // A temporary icon around the plain drawing lets Qt derive the disabled or selected
            // look, which then replaces the plain one under this key.
            if (mode == QIcon::Disabled || mode == QIcon::Selected)
                kept = QIcon(kept).pixmap(QSize(side, side), mode);
        }
        return kept;
    }

    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = qMin(size.width(), size.height());
        return QSize(side, side);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(24, 24), QSize(32, 32), QSize(48, 48)};
    }

    // The copy starts with no kept pictures and draws its own when asked.
    QIconEngine* clone() const override { return new SvgResourceIconEngine(m_path); }

private:
    QString m_path;
    std::map<std::pair<int, QIcon::Mode>, QPixmap> m_pictures;
};

} // namespace

QPixmap LoadIconPixmap(int id, int size)
{
    const QString path = ResourcePath("icon", id);
    if (path.isEmpty())
        return {};
    if (path.endsWith(QLatin1String(".svg")))
        return QPixmap::fromImage(RenderSvg(path, QSize(size, size)));
    // Keeps the proportions, so a PNG that is not square fills the asked size in one direction
    // only.
    return QPixmap(path).scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

QIcon LoadIconResource(int id)
{
    const QString path = ResourcePath("icon", id);
    if (path.isEmpty())
        return {};
    // PNG icons are built anew at each call; only SVG icons go through the shared table below.
    if (!path.endsWith(QLatin1String(".svg")))
        return QIcon(path);
    // One icon per resource, shared by its users; each size is drawn when first shown.
    // Kept until the process ends: pixmaps must not outlive the application object.
    static QMutex mutex;
    static auto* made = new QHash<int, QIcon>;
    QMutexLocker locker(&mutex);
    // Lookup and insertion happen under one lock, so a number gets a single engine. The returned
    // icon is a shallow copy sharing that engine, and a size drawn for one user is ready for the
    // next.
    auto found = made->find(id);
    if (found == made->end())
        found = made->insert(id, QIcon(new SvgResourceIconEngine(path)));
    return *found;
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
    // Converted to a format without premultiplied alpha, so that the comparison below sees the
    // real colours.
    QImage argb = strip.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(argb.scanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if ((line[x] & 0xFFFFFF) == (maskColor & 0xFFFFFF))
                line[x] = 0;
        }
    }
    // Only whole pictures are cut: a strip 50 wide at size 16 yields those at 0, 16 and 32, and
    // the remaining 2 pixels are dropped.
    for (int x = 0; x + size <= argb.width(); x += size)
        images << QPixmap::fromImage(argb.copy(x, 0, size, qMin(size, argb.height())));
    return images;
}

} // namespace Win32xx
