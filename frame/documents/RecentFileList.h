// The recent-files list of the File menu: newest first, each document once (a local path, or a site's file
// by its reference), at most as many entries as "mruSize" says and never more than the menu's 15 places.
#pragma once

#include <QString>
#include <QStringList>

class RecentFileList {
public:
    static constexpr int kMaxEntries = 15;
    // The length the list keeps: "mruSize", within 0 to kMaxEntries.
    static int Limit();

    void AddToTop(const QString& path);
    void Remove(const QString& path);
    void Clear() { m_paths.clear(); }
    // Drops the oldest entries past the limit (the setting was lowered).
    void ApplyLimit();
    // The path of entry index, empty outside the list.
    QString Path(int index) const { return index >= 0 && index < m_paths.size() ? m_paths[index] : QString(); }
    const QStringList& Paths() const { return m_paths; }
    // The entries as the registry keeps them, read back: each the document it stands for
    // (DocumentLocation::Reference), so that an older run's entry of a site's cache copy is that site's file.
    static QStringList EntriesFromStored(const QStringList& stored);
    // Replaces the list (read back from the registry); empty and repeated entries are dropped.
    void SetPaths(const QStringList& paths);
    // Takes in what the registry holds now, which another instance may have written since this list was
    // read: first the paths opened here, then those the other added, then the older ones that neither
    // removed. The result is what is stored next, and the list from now on.
    void MergeStored(const QStringList& stored);

private:
    QStringList m_paths;
    QStringList m_read;      // the list as read or last stored
    QStringList m_opened;    // paths put on top since then
};
