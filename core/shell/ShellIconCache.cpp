// Shell icons: the shared image list, the icon cache and its workers.
#include "core/shell/ShellIconCache.h"

#include "core/settings/AppSettings.h"
#include "core/util/BackgroundWork.h"
#include "platform/FileNameBytes.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QFileIconProvider>
#include <QFileInfo>
#include <QHash>
#include <QMimeDatabase>
#include <QPainter>
#include <QSet>

#include <memory>

#include <sys/stat.h>
#include <unistd.h>

namespace {
// Gives each list or tree item an icon index and an overlay number while keeping slow file lookups
// of background items out of painting. FetchIcon takes the program's own icon, asks the shell
// functions directly, or reads the cache. A cache miss queues a job and leaves the item's values
// as they were, so the result appears at a later fetch. Indexes refer to one process-wide image
// list with its own mutex, separate from the cache's lock; workers just register icon names there,
// and the icon itself is made when Icon is called.
constexpr int kOwnIconsBitmap = 1032;
constexpr int kOwnIconCount = 30;
constexpr QRgb kMaskColor = qRgb(0xC0, 0xC0, 0xC0);

// Positions in the own-icon strip, so each must stay below kOwnIconCount.
enum OwnIcon {
    OwnFolder = 0, OwnOpenFolder = 1, OwnOther = 3, OwnDrive = 26, OwnNoExtension = 25, OwnProjectRoot = 28,
};

struct ExtensionIcon {
    const char* extensions;
    int icon;
};
// Extensions are separated by single spaces and must be lower case, because GetFileTypeIconOffset
// lowers the file's extension before comparing.
constexpr ExtensionIcon kExtensionIcons[] = {
    {"lnk", 4},  {"h hh hpp hxx", 5}, {"c", 6},      {"cpp cc cxx", 7}, {"cs", 8},   {"vb", 9},
    {"java", 10}, {"php", 11},        {"sh", 12},    {"pl", 13},        {"py", 14},  {"sql", 15},
    {"js", 16},  {"txt", 17},         {"ini bat cmd", 18}, {"xml", 19}, {"htm html mht", 20}, {"asp", 21},
    {"asm", 22}, {"reg", 23},         {"rc", 24},    {"log", 27},
};

// The value -1 is also a stored answer: a failed lookup is kept like any other and is not tried
// again for that path.
struct CacheEntry {
    int icon = -1;
    int overlay = -1;
};

constexpr WorkLane kLookupLane{"icon lookups", 2};

// The process-wide cache. Every lookup job shares it, so it outlives a job still running at exit.
struct Cache {
    QMutex lock;
    QHash<QString, CacheEntry> entries;
    // Paths whose job has been queued but has not yet stored its result.
    QSet<QString> pending;
    ShellIconCache::Lookup lookup;
    // Atomic because StartedLookups reads it without taking the lock.
    std::atomic<int> started{0};
};

const std::shared_ptr<Cache>& SharedCache()
{
    static const std::shared_ptr<Cache> cache = std::make_shared<Cache>();
    return cache;
}

Cache& TheCache()
{
    return *SharedCache();
}

// Fetches both numbers in one job, so a single cache entry serves the icon and the overlay.
std::pair<int, int> DefaultLookup(const QString& path, int kind, bool linkOverlay, bool useAttributes)
{
    return {GetShellIconIndex(path, kind, linkOverlay, useAttributes), GetShellOverlayIndex(path)};
}

// Queues a lookup unless one is pending; the caller holds the lock.
void RequestLocked(Cache& cache, const QString& path, int kind, bool linkOverlay, bool useAttributes)
{
    // Path alone is the key, so while a job is pending, a second request with another kind or
    // other flags is dropped and shares the first one's result.
    if (cache.pending.contains(path))
        return;
    cache.pending.insert(path);
    ++cache.started;
    // The function is copied under the lock, so a later SetLookup affects new jobs and not those
    // already queued.
    ShellIconCache::Lookup lookup = cache.lookup ? cache.lookup : ShellIconCache::Lookup(DefaultLookup);
    auto job = [shared = SharedCache(), lookup, path, kind, linkOverlay, useAttributes](const CancelToken&) {
        // Runs without the lock; a slow file system would otherwise keep painting from reading the
        // cache.
        const std::pair<int, int> result = lookup(path, kind, linkOverlay, useAttributes);
        // Workers may wait for the lock (they hold it only briefly); painting never does.
        QMutexLocker locker(&shared->lock);
        // Storing the entry and clearing the pending mark under one lock means no fetch can see
        // the path as neither cached nor pending and queue it twice.
        shared->entries.insert(path, CacheEntry{result.first, result.second});
        shared->pending.remove(path);
    };
    // The caller still holds the lock here, so the job must run on another thread; run in place,
    // it would wait for that lock forever.
    BackgroundWork::Instance().Start(kLookupLane, path, std::move(job));
}
} // namespace

ShellImageList::ShellImageList()
{
    // The system icons the program always has, then its own file-type icons.
    m_entries.append(Entry{QStringLiteral("text-x-generic"), QString(), false, {}, false});
    // GetShellIconIndex asks for this name and the next one, and so gets these fixed entries back.
    m_entries.append(Entry{QStringLiteral("folder"), QString(), true, {}, false});
    m_entries.append(Entry{QStringLiteral("drive-harddisk"), QString(), true, {}, false});
    // Three entries precede the own icons, so the offset is 3: own icon 26, the drive, has index
    // 29, and icons added later start at 33.
    m_ownOffset = int(m_entries.size());
    // Each own icon is drawn from the strip when first shown.
    const auto own = std::make_shared<Win32xx::ImageStrip>(kOwnIconsBitmap, 16, kMaskColor);
    for (int i = 0; i < kOwnIconCount; ++i) {
        Entry entry;
        // Own entries have no theme name, so Icon must not try to resolve them.
        entry.resolved = true;
        entry.icon = Win32xx::ImageStrip::Icon(own, i);
        m_entries.append(entry);
    }
}

int ShellImageList::Count() const
{
    QMutexLocker locker(&m_mutex);
    return int(m_entries.size());
}

QIcon ShellImageList::Icon(int index)
{
    QMutexLocker locker(&m_mutex);
    if (index < 0 || index >= m_entries.size())
        return {};
    // The reference holds only while the mutex is locked, since an append from another thread may
    // move the entries.
    Entry& entry = m_entries[index];
    if (!entry.resolved) {
        // Set before the search, so an icon that cannot be found is not searched for at each
        // paint.
        entry.resolved = true;
        entry.icon = QIcon::fromTheme(entry.name, QIcon::fromTheme(entry.genericName));
        if (entry.icon.isNull()) {
            static QFileIconProvider provider;
            if (entry.name == QLatin1String("drive-harddisk"))
                entry.icon = provider.icon(QAbstractFileIconProvider::Drive);
            else
                entry.icon = provider.icon(entry.folder ? QAbstractFileIconProvider::Folder : QAbstractFileIconProvider::File);
        }
    }
    return entry.icon;
}

int ShellImageList::IndexForIconName(const QString& name, const QString& genericName, bool folder)
{
    QMutexLocker locker(&m_mutex);
    for (int i = 0; i < m_entries.size(); ++i) {
        // Own icons have empty names, and an empty name asked for must not match one of them.
        if (i >= m_ownOffset && i < m_ownOffset + kOwnIconCount)
            continue;
        if (m_entries.at(i).name == name)
            return i;
    }
    // Adding at the end keeps indexes already handed out valid. The icon is left unmade because
    // this may run on a worker, while icons are made on the UI thread.
    m_entries.append(Entry{name, genericName, folder, {}, false});
    return int(m_entries.size()) - 1;
}

namespace {

// A small padlock in the lower-right corner.
QIcon DrawUnreadableOverlay()
{
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(0x40, 0x40, 0x40), 1.2));
    painter.setBrush(Qt::NoBrush);
    // Angles count in sixteenths of a degree, so 180 * 16 is the upper half circle, the padlock's
    // shackle.
    painter.drawArc(QRectF(10, 7.5, 4, 5), 0, 180 * 16);
    painter.setBrush(QColor(0xd0, 0xa0, 0x20));
    painter.drawRect(QRectF(9.5, 10.5, 5, 4.5));
    // The painter has to release the image before it is converted.
    painter.end();
    return QIcon(QPixmap::fromImage(image));
}

} // namespace

QIcon ShellImageList::OverlayIcon(int overlay) const
{
    if (overlay == kUnreadableOverlay) {
        static const QIcon unreadable = DrawUnreadableOverlay();
        return unreadable;
    }
    if (overlay != kLinkOverlay)
        return {};
    static const QIcon link(QStringLiteral(":/controls/overlay-link.svg"));
    return link;
}

ShellImageList& GetSystemImageList()
{
    static ShellImageList list;
    return list;
}

int GetShellIconIndex(const QString& path, int kind, bool linkOverlay, bool useAttributes)
{
    Q_UNUSED(linkOverlay);
    ShellImageList& list = GetSystemImageList();
    if (kind == FileIconItem::Drive)
        return list.IndexForIconName(QStringLiteral("drive-harddisk"), QString(), true);
    if (kind == FileIconItem::Folder || kind == FileIconItem::ProjectRoot)
        return list.IndexForIconName(QStringLiteral("folder"), QString(), true);
    // The check follows links, so a link whose target is gone also gives -1 unless attributes are
    // used.
    if (!useAttributes && !QFileInfo::exists(path))
        return -1;
    static const QMimeDatabase mimeDatabase;
    // Matching by extension goes by the name without reading the file's content, so it also works
    // for a path that does not exist here.
    const QMimeType mime = mimeDatabase.mimeTypeForFile(path, QMimeDatabase::MatchExtension);
    return list.IndexForIconName(mime.iconName(), mime.genericIconName(), false);
}

int GetShellOverlayIndex(const QString& path)
{
    const QByteArray native = FileNameToBytes(path);
    struct stat info {};
    // Examines the entry itself, not a link's target. A link therefore gets the link overlay even
    // when its target is missing or unreadable.
    if (::lstat(native.constData(), &info) != 0)
        return -1;
    if (S_ISLNK(info.st_mode))
        return kLinkOverlay;
    // Listing a folder's names needs read permission, and reaching its entries needs execute
    // permission too.
    const int wanted = S_ISDIR(info.st_mode) ? R_OK | X_OK : R_OK;
    return ::access(native.constData(), wanted) != 0 ? kUnreadableOverlay : -1;
}

int GetFileTypeIconOffset(const FileIconItem& item)
{
    switch (item.kind) {
    case FileIconItem::Drive: return OwnDrive;
    case FileIconItem::Folder: return OwnFolder;
    case FileIconItem::ProjectRoot: return OwnProjectRoot;
    default: break;
    }
    const QString name = QFileInfo(item.path).fileName();
    // The last dot counts: "a.tar.gz" is looked up as "gz" and ends as OwnOther, while ".ini"
    // counts as extension "ini" and gets 18.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return OwnNoExtension;
    const QString extension = name.mid(dot + 1).toLower();
    for (const ExtensionIcon& entry : kExtensionIcons) {
        // Splitting compares whole words, so "hx" does not match within "hxx".
        if (QString::fromLatin1(entry.extensions).split(QLatin1Char(' ')).contains(extension))
            return entry.icon;
    }
    return OwnOther;
}

FileIconItem::FileIconItem(const QString& itemPath, int itemKind, bool itemBackground, bool itemRemote)
    : path(itemPath), kind(itemKind), background(itemBackground), remote(itemRemote)
{
    if (remote)
        return;
    // One trailing "*" is not part of the file name and would make the lookups on disk miss.
    if (path.endsWith(QLatin1Char('*')))
        path.chop(1);
    hidden = QFileInfo(path).isHidden();
}

void FileIconItem::FetchIcon(bool openFolder, bool linkOverlay, bool useAttributes)
{
    const bool useSysFileIcon = Settings->useSysFileIcon;
    const bool useOverlayIcon = Settings->useOverlayIcon;
    Cache& cache = TheCache();
    bool usedCache = false;
    if (useSysFileIcon) {
        if (remote) {
            // Passing true skips the existence check, which would look for the remote path on this
            // machine.
            icon = GetShellIconIndex(path, kind, linkOverlay, true);
        } else if (!background || kind != File) {
            // Folders, drives and project roots are resolved from their kind without touching the
            // disk, so they need no worker.
            icon = GetShellIconIndex(path, kind, linkOverlay, useAttributes);
        } else if (cache.lock.tryLock()) {
            // Set on a miss as well: the job just queued brings the overlay too, so the block
            // below has nothing to add.
            usedCache = true;
            auto it = cache.entries.constFind(path);
            if (it != cache.entries.constEnd()) {
                icon = it->icon;
                overlay = it->overlay;
            } else {
                RequestLocked(cache, path, kind, linkOverlay, useAttributes);
            }
            cache.lock.unlock();
        }
    } else {
        int own = GetFileTypeIconOffset(*this);
        if (kind == Folder && openFolder)
            own = OwnOpenFolder;
        icon = GetSystemImageList().GetOwnIconOffset() + own;
    }
    // Reached when the icon came from elsewhere; just the overlay is taken from the cache entry,
    // leaving that icon in place. If the lock is busy, nothing is queued and a later fetch tries
    // again.
    if (useOverlayIcon && !usedCache && !remote && cache.lock.tryLock()) {
        auto it = cache.entries.constFind(path);
        if (it != cache.entries.constEnd())
            overlay = it->overlay;
        else
            RequestLocked(cache, path, kind, linkOverlay, useAttributes);
        cache.lock.unlock();
    }
}

namespace ShellIconCache {

// An empty function brings back DefaultLookup. Paths already cached keep their old results.
void SetLookup(Lookup lookup)
{
    Cache& cache = TheCache();
    QMutexLocker locker(&cache.lock);
    cache.lookup = std::move(lookup);
}

QMutex& Lock() { return TheCache().lock; }

int StartedLookups() { return TheCache().started.load(); }

bool WaitForIdle(int timeoutMs)
{
    // Must not be called while holding Lock(), because running jobs need it to store their results
    // and finish.
    return BackgroundWork::Instance().WaitForLane(kLookupLane, timeoutMs);
}

} // namespace ShellIconCache
