// The recent-files list.
#include "frame/documents/RecentFileList.h"

#include "core/fileaccess/FileAccess.h"
#include "core/settings/AppSettings.h"
#include "core/util/StoredFileName.h"

#include <algorithm>

// Maintains the recent-files list and reconciles it with what another instance stored. Besides the
// list itself, it remembers the paths last read and those opened since, and MergeStored uses these
// to tell an addition from a removal.
int RecentFileList::Limit()
{
    return std::clamp(Settings->mruSize, 0, kMaxEntries);
}

QStringList RecentFileList::EntriesFromStored(const QStringList& stored)
{
    QStringList entries;
    for (const QString& name : FileNamesFromStored(stored))
        entries << StoredDocument(name).Reference();
    return entries;
}

void RecentFileList::ApplyLimit()
{
    while (m_paths.size() > Limit())
        m_paths.removeLast();
}

void RecentFileList::AddToTop(const QString& path)
{
    if (path.isEmpty())
        return;
    m_paths.removeAll(path);
    m_paths.prepend(path);
    ApplyLimit();
    if (!m_opened.contains(path))
        m_opened.append(path);
}

void RecentFileList::Remove(const QString& path)
{
    m_paths.removeAll(path);
}

void RecentFileList::SetPaths(const QStringList& paths)
{
    m_paths.clear();
    // Added from last to first, so the first path ends on top and the first of repeated entries
    // keeps its place.
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        AddToTop(*it);
    // Entries past the limit count as read too: the next merge never takes them for another instance's.
    m_read = paths;
    // AddToTop has just noted each path as opened here, which must not outlast the loading.
    m_opened.clear();
}

void RecentFileList::MergeStored(const QStringList& stored)
{
    QStringList merged;
    for (const QString& path : m_paths) {
        if (m_opened.contains(path))
            merged.append(path);
    }
    // A stored path that was read earlier but is gone from the list was removed here, so it stays
    // out. Having read A, B and opened C, with D, A now stored, the merge gives C, D, A; B was
    // removed by the other instance.
    for (const QString& path : stored) {
        if (!m_read.contains(path) && !m_paths.contains(path))
            merged.append(path);
    }
    for (const QString& path : m_paths) {
        if (!m_opened.contains(path) && stored.contains(path))
            merged.append(path);
    }
    SetPaths(merged);
}
