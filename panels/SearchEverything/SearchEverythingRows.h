// The rows Search Everything lists for a typed text: open and project files, symbols, external tools.
#pragma once

#include "panels/Tags/TagsManager.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class CDocument;

struct SearchRow {
    enum Kind { KindFile = 0, KindSymbol = 1, KindTool = 4, KindMore = 5 };
    QString name;  // file name, tag name or tool title; for KindMore, "N more"
    QString info;  // the full path; the tag's file, ":" and line; or the tool's command
    int kind = KindFile;
    int group = 0; // 0 "Files", 1 "Symbols", 4 "Tools"
    int line = 0;  // a symbol's 1-based line
    int image = 0; // a symbol's kind image
    CDocument* document = nullptr; // an open document's row: the document to switch to
};

struct SearchOpenDocument {
    QString path; // the full path, or the file name of an untitled document
    CDocument* document = nullptr;
};

struct SearchSources {
    std::vector<SearchOpenDocument> openDocuments;
    QStringList projectFiles;
    std::vector<const CTagsManager*> tagManagers;
    std::vector<std::pair<QString, QString>> tools; // title, command
};

// The groups' captions by group number; "Snippets" and "Macros" never get rows.
QString SearchGroupCaption(int group);

// How many rows a group lists before the rest is only counted.
constexpr int kSearchRowsPerGroup = 200;

// Files match by case-insensitive substring of their name, symbols and tools when the text's letters occur
// in order. Rows come group by group, each in the order collected; an empty text gives none. A group lists
// its first rowsPerGroup matches, then one KindMore row with the count of the others.
std::vector<SearchRow> CollectSearchRows(const QString& text, const SearchSources& sources,
                                         int rowsPerGroup = kSearchRowsPerGroup);

// CollectSearchRows that keeps every match of the last text: when the new text extends it and a source is
// unchanged, only the earlier matches are tested again (a longer text matches a subset of them).
class SearchRowCollector {
public:
    std::vector<SearchRow> Collect(const QString& text, const SearchSources& sources,
                                   int rowsPerGroup = kSearchRowsPerGroup);

private:
    struct TagMatches {
        std::shared_ptr<const TagIndex> tags;
        std::vector<std::uint32_t> matches;
    };
    QString m_text;
    QStringList m_projectFiles; // the list m_fileMatches indexes, held so that its data stays put
    std::vector<std::uint32_t> m_fileMatches;
    std::vector<TagMatches> m_tagMatches; // one per tag manager, in order
};
