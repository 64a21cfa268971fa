// The rows Search Everything lists for a typed text: open and project files, symbols, external tools.
#pragma once

#include "panels/Tags/TagsManager.h"

#include <QString>
#include <QStringList>

#include <vector>

struct SearchRow {
    enum Kind { KindFile = 0, KindSymbol = 1, KindTool = 4, KindMore = 5 };
    QString name;  // file name, tag name or tool title; for KindMore, "N more"
    QString info;  // the full path; the tag's file, ":" and line; or the tool's command
    int kind = KindFile;
    int group = 0; // 0 "Files", 1 "Symbols", 4 "Tools"
    int line = 0;  // a symbol's 1-based line
};

struct SearchSources {
    QStringList openPaths;    // open documents: the full path, or the file name of an untitled one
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
