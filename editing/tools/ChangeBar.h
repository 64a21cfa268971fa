// The change bar: markers for lines changed since the file was opened, saved (22) or not (23).
#pragma once

#include "core/services/IChangeBar.h"
#include "editing/tools/PerViewState.h"

#include <map>

class CChangeBar : public IChangeBar {
public:
    void OnModified(CTextEditView* view, const SCNotification& scn) override;
    int MarkAllSaved(CTextEditView* view) override;
    void OnUndo(CTextEditView* view) override;
    void OnRedo(CTextEditView* view) override;

    // Modifications of the line still on record (0 when none); for tests.
    int CountOf(CTextEditView* view, int line);

private:
    struct Counts {
        explicit Counts(CTextEditView*) {}
        // Line to the number of its modifications still on record.
        std::map<int, int> lines;
        // The count of the line before the insertion under way.
        int priorCount = 0;
    };
    // Moves the records after a change of the line count, as Scintilla moves the markers: lines after the
    // changed one move; removed lines are joined to it.
    static void ShiftLines(Counts& counts, int line, int linesAdded);
    // Text with line ends put in at a line's start pushes that line down with its markers, and its
    // earlier modifications go with it.
    static void PushLineDown(Counts& counts, int line, int linesAdded, bool undo);
    static void MarkUnsaved(CTextEditView* view, int line);
    static void MarkLinesUnsaved(CTextEditView* view, int first, int last);

    PerViewState<Counts> m_counts;
};
