// Renames and deletes the server never answered (no reply in time, the connection cut, stopped): each
// may or may not have been carried out. A later listing of the folder tells which, and until then a
// save under the path must not silently put the old name back.
#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class UnansweredChanges {
public:
    enum class Kind { Rename, Delete };
    struct Change {
        Kind kind;
        QString site;      // the site's key
        QString path;      // the file or folder renamed or deleted
        QString newPath;   // a rename's new path
        friend bool operator==(const Change&, const Change&) = default;
    };
    // What a listing showed of a change.
    enum class Outcome { Done, NotDone };
    struct Settled {
        Change change;
        Outcome outcome;
    };

    void Add(Change change);
    // The unsettled change at or above the site's path, or null.
    const Change* Covering(const QString& site, const QString& path) const;
    // The change is still waiting for a listing to settle it.
    bool Holds(const Change& change) const;
    // The folders to list again so that the site's changes are settled.
    QStringList FoldersToList(const QString& site) const;
    // Settles the site's changes in the listed folder by its entry names, and hands them over.
    std::vector<Settled> Settle(const QString& site, const QString& folder, const QStringList& names);
    static QString FolderOf(const QString& path);
    static QString NameOf(const QString& path);

private:
    std::vector<Change> m_changes;
};
