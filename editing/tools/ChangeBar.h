// The change bar: markers for lines changed since the file was opened, saved (22) or not (23).
#pragma once

#include "core/services/IChangeBar.h"
#include "editing/tools/LineRecords.h"
#include "editing/tools/PerViewState.h"

#include <deque>
#include <vector>

class CChangeBar : public IChangeBar {
public:
    void OnModified(CTextEditView* view, const SCNotification& scn) override;
    int MarkAllSaved(CTextEditView* view) override;
    void OnUndo(CTextEditView* view) override;
    void OnRedo(CTextEditView* view) override;
    void OnDocumentShown(CTextEditView* view) override;

    // Modifications of the line still on record (0 when none); for tests.
    int CountOf(CTextEditView* view, int line);

private:
    // A line's record and change marks, by its offset from the first line of a group.
    struct LineState {
        int offset = 0;
        int count = 0;
        unsigned marks = 0;
    };
    // The lines that a deletion joined into its first one, as they were before: an Undo that puts the
    // lines back gives them back their records and marks.
    struct Join {
        sptr_t position = 0;
        int linesRemoved = 0;
        std::vector<LineState> lines;
    };
    struct Counts {
        explicit Counts(CTextEditView*) {}
        // Each line's number of modifications still on record.
        LineRecords lines;
        // The count of the line before the insertion under way.
        int priorCount = 0;
        // The change marks the line kept by an Undo's deletion of lines is to show once they are joined.
        unsigned keptMarks = 0;
        // Whether the lines an Undo is taking out ended mid-line: their last line was marked with them.
        bool takenOutEndMidLine = false;
        // The joins an Undo can still reach, the newest last.
        std::deque<Join> joins;
        std::size_t keptLines = 0;
    };
    // Nothing on record: the history the records follow is gone.
    static void StartOver(Counts& counts);
    static Join TakeJoin(CTextEditView* view, const Counts& counts, sptr_t position, int first, int last);
    static void GiveBackJoin(CTextEditView* view, Counts& counts, const Join& join, int first);
    static void SetChangeMarks(CTextEditView* view, int line, unsigned marks);
    void BeforeChange(CTextEditView* view, Counts& counts, const SCNotification& scn);
    void AfterUndoOrRedo(CTextEditView* view, int type);
    // Text with line ends put in at a line's start pushes that line down with its markers, and its
    // earlier modifications go with it.
    static void PushLineDown(Counts& counts, int line, int linesAdded, bool undo);
    static void MarkUnsaved(CTextEditView* view, int line);
    static void MarkLinesUnsaved(CTextEditView* view, int first, int last);
    // The lines after the first that an insertion of lines marked hold one modification more: a later
    // rewrite that takes their marks off keeps them on record for its Undo. The Undo of the insertion
    // takes the records out again with the lines (lastMarked: whether the last of them was marked).
    static void RecordInsertedLines(Counts& counts, int first, int last);
    static void ForgetInsertedLines(Counts& counts, int line, int linesRemoved, bool lastMarked);

    PerViewState<Counts> m_counts;
};
