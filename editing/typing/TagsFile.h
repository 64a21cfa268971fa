// Tags written by ctags: reading a tags file, and the tags of the current file.
#pragma once

#include "core/util/BackgroundWork.h"
#include "editing/typing/ITagsRefresher.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <set>
#include <vector>

struct TagEntry {
    QString name;
    QString file;
    QString kind;     // the long kind name ("function")
    QString lineText; // the tag's line, from its search pattern
    int line = 0;     // 1-based; 0 when unknown
};

namespace TagsFile {

// One line of a tags file; false for a header or malformed line.
bool ParseLine(const QByteArray& line, TagEntry& entry);
// Every tag of a tags file, in its order; nothing when it cannot be read.
std::vector<TagEntry> Read(const QString& tagsPath);

} // namespace TagsFile

// The tags the completion and call tips read: the current file's, refreshed when the file changes on disk.
// A tags manager may later fill it for a project instead.
class CurrentTags {
public:
    static CurrentTags& Instance();

    // Installs what runs ctags (null: none, the tags stay empty) and returns the one it replaces. It must
    // outlive every refresh it starts.
    ITagsRefresher* Install(ITagsRefresher* refresher);
    // Brings the tags up to date with the saved file (nothing for an unsaved document). ctags runs as a
    // background job: the tags of another file are dropped at once, and the new ones are there when it
    // ends. A run that a later one outdates is cancelled.
    void Refresh(const QString& sourcePath);
    // Waits for a ctags run that is still going.
    void WaitForRefresh();
    void Set(std::vector<TagEntry> tags);
    // The tags with the completion words made for them elsewhere (each with its kind's image).
    void Set(std::vector<TagEntry> tags, std::set<QString> words);
    // Snapshots that stay valid while the tags are replaced.
    std::shared_ptr<const std::vector<TagEntry>> Tags() const;
    // Tag names with "?" and their list image, ordered.
    std::shared_ptr<const std::set<QString>> Words() const;

    // Shared with the ctags jobs, so that it outlives one still running.
    struct State;

private:
    CurrentTags();
    std::shared_ptr<State> m_state;
    ITagsRefresher* m_refresher = nullptr;
};
