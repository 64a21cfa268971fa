// File icons for lists and trees: one shared image list, per-item icon records, and a process-wide cache
// filled by a bounded pool of workers so that painting never waits.
#pragma once

#include <QIcon>
#include <QMutex>
#include <QString>
#include <functional>
#include <utility>

// One item to draw.
struct FileIconItem {
    enum Kind { Drive = 0, Folder = 1, File = 2, ProjectRoot = 3 };

    // A remote item (FTP) gets the plain icons of its kind and is never looked for on this machine.
    FileIconItem(const QString& path, int kind, bool background, bool remote = false);

    // Fills icon and overlay as the settings "useSysFileIcon" and "useOverlayIcon" ask; called while
    // painting, on the UI thread. Never blocks.
    void FetchIcon(bool openFolder, bool linkOverlay, bool useAttributes);

    QString path;
    int kind = File;
    int icon = -1;     // index into the shared image list
    int overlay = -1;  // overlay number; -1 none
    bool hidden = false;
    bool background = false;
    bool remote = false;
};

// The shared image list: a few system icons, then the program's 30 own file-type icons, then the icons
// of file types as they are first met. Indexes are stable for the life of the process.
class ShellImageList {
public:
    // The program's own icon n is at GetOwnIconOffset() + n.
    int GetOwnIconOffset() const { return m_ownOffset; }
    int Count() const;
    // The icon at an index (UI thread only: icons are made on first use); a null icon for a bad index.
    QIcon Icon(int index);
    // The index for a theme icon name (any thread); added when new.
    int IndexForIconName(const QString& name, const QString& genericName, bool folder);
    // The overlay picture for an overlay number; null when none.
    QIcon OverlayIcon(int overlay) const;

private:
    friend ShellImageList& GetSystemImageList();
    ShellImageList();
    struct Entry {
        QString name;
        QString genericName;
        bool folder = false;
        QIcon icon;
        bool resolved = false;
    };
    mutable QMutex m_mutex;
    QList<Entry> m_entries;
    int m_ownOffset = 0;
};

ShellImageList& GetSystemImageList();

// The overlay number of a symbolic link (the system's link arrow).
constexpr int kLinkOverlay = 2;
// The overlay number of an entry this user cannot read (a folder: cannot list).
constexpr int kUnreadableOverlay = 3;

// The image-list index of a path's icon; -1 when the lookup fails (the path is missing and its
// attributes were not to be used). Safe on any thread.
int GetShellIconIndex(const QString& path, int kind, bool linkOverlay, bool useAttributes);
// The overlay number of a path (a link, else an unreadable entry); -1 when none. Safe on any thread.
int GetShellOverlayIndex(const QString& path);
// The program's own icon number for an item (folder, drive, project root, or by extension).
int GetFileTypeIconOffset(const FileIconItem& item);

// The cache of background lookups: path -> {icon, overlay}; entries are only added.
namespace ShellIconCache {
// The lookup the workers run; tests replace it. Returns {icon, overlay}.
using Lookup = std::function<std::pair<int, int>(const QString& path, int kind, bool linkOverlay, bool useAttributes)>;
void SetLookup(Lookup lookup);
// The cache's lock: painting only ever tries it.
QMutex& Lock();
// Number of lookups started since the process began (for tests and diagnostics).
int StartedLookups();
// Waits until no lookup is pending or running (at shut-down; not from painting code).
bool WaitForIdle(int timeoutMs);
} // namespace ShellIconCache
