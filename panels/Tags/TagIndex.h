// The tags of one tags file held small: every name in one arena and, per tag, where its line starts in the
// file, its line number, its source file and its kind's image. The rest of a tag (kind name, scope, line text)
// is read back from the tags file when asked, and only from the very file the index was read from.
#pragma once

#include "editing/typing/TagsFile.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct TagsEntry;

// The details of one tag, read back from the tags file.
struct TagInfo {
    QString file;
    QString lineText;
    QByteArray kind;
    QByteArray scope;      // the enclosing class, struct or enum, or "File Scope"
    QByteArray scopeKind;  // "class", "struct", "enum", or empty for file scope
    int line = 0;          // 1-based; 0 when the entry carries none
    qint64 offset = 0;
};

// The details of a parsed entry as the Function List and the menus show them, its file name decoded.
TagInfo MakeTagInfo(const TagsEntry& entry, qint64 offset, const QString& file);

// What tells one tags file from the next one written at the same path.
struct TagsFileIdentity {
    QString path;
    qint64 size = -1;        // -1 when there is no such file
    qint64 modifiedNs = 0;

    static TagsFileIdentity Of(const QString& path);
    bool operator==(const TagsFileIdentity&) const = default;
};

class TagIndex : public TagLookup {
public:
    // Builds an index from a tags file's entries in file order (any thread).
    class Builder {
    public:
        // Files named by the entries shown under another name (a copy of a document's text: the document).
        // With keepDetails every tag's details are held as well (the Function List reads them all).
        Builder(QHash<QByteArray, QString> shownFiles, bool keepDetails);
        void Add(const TagsEntry& entry, qint64 offset);
        // The index of the entries added, whose details come from the tags file of that identity.
        std::shared_ptr<const TagIndex> Finish(TagsFileIdentity source);

    private:
        std::shared_ptr<TagIndex> m_index;
        QHash<QByteArray, std::uint32_t> m_fileIds;
        bool m_keepDetails;
        bool m_full = false; // the names filled the arena: later tags are dropped
    };

    TagIndex() = default;

    std::size_t Size() const override { return m_tags.size(); }
    QByteArrayView Name(std::size_t tag) const;
    qint64 Offset(std::size_t tag) const { return m_tags[tag].offset; }
    int Line(std::size_t tag) const { return m_tags[tag].line; }
    const QString& File(std::size_t tag) const { return m_files[m_tags[tag].file]; }
    // The kind's image in the tag image strip; 0 for an entry without a kind.
    int KindImage(std::size_t tag) const { return m_tags[tag].image; }
    // The tags named exactly so, in file order.
    std::vector<std::uint32_t> TagsNamed(QByteArrayView name) const;
    // The details of a tag: those held, else its line read back from the tags file. False when the file is
    // gone, was written again since the index was read, or holds another tag at the offset.
    bool Details(std::size_t tag, TagInfo& info) const;
    // The details held for every tag (with keepDetails), in file order; else empty.
    const std::vector<TagInfo>& HeldDetails() const { return m_details; }
    const TagsFileIdentity& Source() const { return m_source; }

    void AddCompletions(CompletionCandidates& list, const QString& typed, CompletionMatch match) const override;
    std::vector<TagEntry> Named(const QString& name, std::size_t limit) const override;

private:
    struct Tag {
        qint64 offset = 0;           // where its line starts in the tags file
        std::uint32_t nameStart = 0; // in m_names; the name ends where the next tag's starts
        std::int32_t line = 0;
        std::uint32_t file = 0;      // in m_files
        std::uint8_t image = 0;
        bool hasKind = false;
    };
    // The tag's completion word, "name?image", as the bytes it would have.
    class Word;
    Word WordOf(std::uint32_t tag) const;
    // The positions in m_byWord of the words that begin with the bytes.
    std::span<const std::uint32_t> WordsStartingWith(QByteArrayView prefix) const;

    QByteArray m_names;
    std::vector<Tag> m_tags;              // in file order
    std::vector<std::uint32_t> m_byWord;  // every tag, ordered by its completion word, then file order
    std::vector<QString> m_files;
    std::vector<TagInfo> m_details;
    TagsFileIdentity m_source;
};
