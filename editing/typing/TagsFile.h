// Tags written by ctags: reading a tags file, and the tags of the current file.
#pragma once


#include "editing/typing/CompletionCandidates.h"

#include <QByteArray>
#include <QString>
#include <cstddef>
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

// One source's tags as the completion and the call tips read them.
class TagLookup {
public:
    virtual ~TagLookup() = default;
    virtual std::size_t Size() const = 0;
    // The words ("name?image") whose names complete the typed word, each once, in the order of their texts.
    virtual void AddCompletions(CompletionCandidates& list, const QString& typed, CompletionMatch match) const = 0;
    // The first tags (at most limit, in the tags file's order) named exactly so.
    virtual std::vector<TagEntry> Named(const QString& name, std::size_t limit) const = 0;
};

// A lookup over tags held whole, with the completion words given for them.
class TagEntryList : public TagLookup {
public:
    TagEntryList(std::vector<TagEntry> tags, std::set<QString> words);
    std::size_t Size() const override { return m_tags.size(); }
    void AddCompletions(CompletionCandidates& list, const QString& typed, CompletionMatch match) const override;
    std::vector<TagEntry> Named(const QString& name, std::size_t limit) const override;

private:
    std::vector<TagEntry> m_tags;
    std::set<QString> m_words;
};

// The tags the completion and call tips read, side by side: the active document's and the loaded project's.
// The tags managers fill them when a document becomes active or is saved and when a project loads; each
// source holds its last load only.
class CurrentTags {
public:
    enum Source { DocumentTags = 0, ProjectTags = 1 };

    static CurrentTags& Instance();

    // Replaces one source's tags.
    void SetLookup(Source source, std::shared_ptr<const TagLookup> tags);
    // The same with tags held whole; the words are made from the names (with the default image).
    void Set(Source source, std::vector<TagEntry> tags);
    // The same with the completion words given (each with its kind's image).
    void Set(Source source, std::vector<TagEntry> tags, std::set<QString> words);
    // A snapshot that stays valid while the tags are replaced; never null.
    std::shared_ptr<const TagLookup> Tags(Source source) const;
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
