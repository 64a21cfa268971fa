// Tags written by ctags: reading a tags file, and the tags of the current file.
#pragma once


#include <QByteArray>
#include <QString>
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

// The tags the completion and call tips read, side by side: the active document's and the loaded project's.
// The tags managers fill them when a document becomes active or is saved and when a project loads; each
// source holds its last load only.
class CurrentTags {
public:
    enum Source { DocumentTags = 0, ProjectTags = 1 };

    static CurrentTags& Instance();

    // Replaces one source's tags; the words are made from the names (with the default image).
    void Set(Source source, std::vector<TagEntry> tags);
    // The same with the completion words made for them elsewhere (each with its kind's image).
    void Set(Source source, std::vector<TagEntry> tags, std::set<QString> words);
    // Snapshots that stay valid while the tags are replaced.
    std::shared_ptr<const std::vector<TagEntry>> Tags(Source source) const;
    // Tag names with "?" and their list image, ordered.
    std::shared_ptr<const std::set<QString>> Words(Source source) const;
    // Whether a project is loaded: call tips then read the project's tags instead of the document's.
    void SetProjectLoaded(bool loaded);
    bool ProjectLoaded() const;
    // The source the call tips read.
    Source CallTipSource() const { return ProjectLoaded() ? ProjectTags : DocumentTags; }

    struct State;

private:
    CurrentTags();
    std::shared_ptr<State> m_state;
};
