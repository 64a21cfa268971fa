// The text a Replace All writes over a range, built from its matches in order in the unchanged document.
#pragma once

#include "core/types/ScintillaNotification.h"

#include <string>
#include <string_view>
#include <vector>

class CTextEditView;

class ReplacementText {
public:
    explicit ReplacementText(CTextEditView& view) : m_view(view) {}

    // The match [start, end) of the document gives way to replacement; matches come in order, apart or
    // touching. On the view's thread.
    void Add(sptr_t start, sptr_t end, std::string_view replacement);
    int Count() const { return m_count; }
    // The byte before the text built so far ends, as the document would hold it with the replacements so far
    // made one at a time: what a search going on after the last match looks back at (-1: the document's start).
    int ByteBefore() const;

    // Writes the range from the first match's start to the last one's end as one undo step. Each line's
    // markers, the selection and the caret end up where replacing the matches one at a time in the document
    // left them: a line whose start a match takes goes into the line the match starts on (below the lines a
    // replacement written at a line start adds). On the view's thread.
    void Write();

private:
    // The new line of each line of the document up to the given one, by the replacements added so far.
    void PlaceLinesBefore(sptr_t line);

    CTextEditView& m_view;
    std::string m_text;
    sptr_t m_start = -1;  // the first match's start
    sptr_t m_end = -1;    // the last match's end
    sptr_t m_firstLine = 0;
    sptr_t m_nextLine = 0;   // the first line not yet placed
    sptr_t m_lineShift = 0;  // lines added less lines removed by the replacements so far
    std::vector<long long> m_newLineOf;
    struct Change {
        sptr_t start;
        sptr_t end;
        sptr_t length;
    };
    std::vector<Change> m_changes;
    int m_count = 0;
};
