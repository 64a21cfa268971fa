// What the Function List shows, worked out apart from its widgets: the fold headers of the outline, the
// tags grouped by scope in line order, and the entry that follows the caret.
#pragma once

#include "panels/Tags/TagsManager.h"

#include <QString>

#include <vector>

// A fold header kept for the outline: its 0-based line and its depth (0 outermost).
struct OutlineEntry {
    int line = 0;
    int depth = 0;
};

// The headers among the lines' fold levels (Scintilla's: base 0x400, header flag 0x2000). A header two or
// more levels deeper than the last kept one is left out, and so is everything nested in it.
std::vector<OutlineEntry> SelectOutlineHeaders(const std::vector<int>& foldLevels);

// One top-level node: a scope and the tags under it, as indexes into the tag list.
struct ScopeGroup {
    QByteArray scope;
    QByteArray scopeKind;
    std::vector<std::size_t> tags;
};

// The indexes of the tags whose names pass the filter, in line order (tags on one line keep the file's order).
// Tags without details held (past the end of details) are left out.
std::vector<std::size_t> SortTagsByLine(const TagIndex& tags, const std::vector<TagInfo>& details, const QString& filter);
// The sorted tags grouped by scope; groups in the order of each scope's first tag. A scope of an anonymous
// type shows the typedef name that refers to it.
std::vector<ScopeGroup> GroupByScope(const std::vector<std::size_t>& sorted, const std::vector<TagInfo>& details);

// Of entries in ascending line order, the last whose line is at most the given line, else the first;
// -1 when there are none.
int FollowLine(const std::vector<int>& lines, int line);
