// The recent-files list.
#include "frame/documents/RecentFileList.h"

void RecentFileList::AddToTop(const QString& path)
{
    if (path.isEmpty())
        return;
    m_paths.removeAll(path);
    m_paths.prepend(path);
    while (m_paths.size() > kMaxEntries)
        m_paths.removeLast();
}

void RecentFileList::Remove(const QString& path)
{
    m_paths.removeAll(path);
}

void RecentFileList::SetPaths(const QStringList& paths)
{
    m_paths.clear();
    for (auto it = paths.crbegin(); it != paths.crend(); ++it)
        AddToTop(*it);
}
