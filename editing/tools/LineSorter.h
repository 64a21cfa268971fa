// Sorting the selected lines of a text view: ascending or descending, by the whole line or from a column
// on, in the standard or the logical order (digit runs by value), with duplicate lines merged on request.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

class CTextEditView;

struct LineSortOptions {
    bool caseSensitive = false; // only for merging duplicates
    bool logical = false;
    bool mergeDuplicates = false;
    bool byColumn = false;
    bool ascending = true;
};

// The logical order: case ignored, runs of digits compared by their value.
int CompareLogical(QStringView a, QStringView b);

// One line: its text for comparing and its bytes as the document holds them (both views into texts of the
// whole block that the sort holds), where its key starts in the text, and its place in the block.
struct LineSortEntry {
    QStringView text;
    std::string_view bytes;
    qsizetype keyStart = 0;
    long long line = 0;  // in the sorted block, from 0
    QStringView Key() const { return text.mid(keyStart); }
};

// Negative, 0 or positive as a sorts before, with or after b.
int CompareSortEntries(const LineSortEntry& a, const LineSortEntry& b, const LineSortOptions& options);
// Where the text from display column `column` on starts, tabs counted to the tab width.
qsizetype SortKeyStart(QStringView text, int column, int tabWidth);

// Sorts the lines of the selection in one undo action; nothing happens for fewer than two lines.
void SortSelectedLines(CTextEditView& view, const LineSortOptions& options);
// Pads the selected lines with spaces up to a common column at their ends, then selects them again.
void PadLinesWithSpaces(CTextEditView& view, bool skipEmpty, bool noUndoGroup);
