// Explorer icons with their overlays.
#include "panels/FileExplorer/ExplorerIcons.h"

#include "core/shell/ShellIconCache.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>

namespace {

// Draws an overlay picture over an image-list icon at 16 and 32 pixels and keeps each result under
// its icon and overlay numbers.
constexpr int kIconSize = 16;

QIcon Compose(const QIcon& base, const QIcon& overlay)
{
    QIcon composed;
    for (const int size : {kIconSize, kIconSize * 2}) {
        QPixmap pixmap = base.pixmap(size, size);
        if (pixmap.isNull())
            continue;
        QPainter painter(&pixmap);
        overlay.paint(&painter, QRect(QPoint(0, 0), pixmap.deviceIndependentSize().toSize()));
        // Ended before the pixmap is copied into the icon, as it must not be under a painter then.
        painter.end();
        composed.addPixmap(pixmap);
    }
    return composed.isNull() ? base : composed;
}

} // namespace

QIcon ExplorerIcon(int icon, int overlay)
{
    if (icon < 0)
        return {};
    ShellImageList& images = GetSystemImageList();
    const QIcon picture = overlay > 0 ? images.OverlayIcon(overlay) : QIcon();
    if (picture.isNull())
        return images.Icon(icon);
    static QHash<qint64, QIcon> composed;
    // The overlay takes the low eight bits: icon 5 with overlay 2 gives 5 * 256 + 2 = 1282. It
    // must stay below 256 to keep clear of the icon's bits.
    const qint64 key = (static_cast<qint64>(icon) << 8) | overlay;
    auto it = composed.constFind(key);
    if (it == composed.constEnd())
        it = composed.insert(key, Compose(images.Icon(icon), picture));
    return *it;
}
