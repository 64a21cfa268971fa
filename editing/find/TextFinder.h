// The search engine bound to one text view and one FindOptions record: find, count, mark, list, select
// and replace.
#pragma once

#include "core/search/RegexMatcher.h"
#include "core/search/ViewFinder.h"
#include "core/types/ScintillaNotification.h"

#include <QPointer>
#include <QString>

class CTextEditView;
class FindProgress;
class FindResultSink;
struct FindOptions;

class CTextFinder : public IViewFinder {
public:
    // FindAll operations.
    enum Operation { OpList = 2, OpCount = 3, OpMark = 4, OpReplace = 5, OpSelect = 6 };
    // Searches longer than this many lines look at a first window, or slice under a progress dialog.
    static constexpr int kWindowLines = 50000;
    static constexpr int kSliceLines = 30000;

    // A null view stands for the main window's active text view.
    CTextFinder(FindOptions* options, CTextEditView* view);

    // The view's own finder over the global find options, made on first use and kept by the view.
    static CTextFinder& OfView(CTextEditView& view);

    void SetOptions(FindOptions* options);
    FindOptions* GetOptions() const { return m_options; }
    CTextEditView* GetView() const { return m_view; }
    // The progress operation long searches report to and slice under; null when none runs.
    void SetProgress(FindProgress* progress) { m_progress = progress; }
    // What stopped a search run under a progress operation (an expression the matcher does not take, one that
    // needs too many steps); empty when none did. Under a progress it is kept for the caller to say once the
    // progress window has closed: a box shown while that window stands would be covered by it.
    const QString& Error() const { return m_error; }
    // Where List All sends its matches; null counts them only.
    void SetResultSink(FindResultSink* sink) { m_results = sink; }
    // Tests use smaller line limits than kWindowLines and kSliceLines.
    void SetLineLimits(int windowLines, int sliceLines);
    // Count and Mark search the document's bytes directly where that gives Scintilla's matches; off, every
    // search goes through the view (tests compare the two).
    void SetByteScan(bool enabled) { m_byteScan = enabled; }

    // Sends the options' search flags to the view and returns them.
    int ApplySearchFlags(const FindOptions& options);

    // Selects the next match and returns its start, or -1; wraps around unless quiet.
    sptr_t FindNext(bool fromCaret, bool quiet);
    // First match between the positions, backward when from > to; -1 when none.
    sptr_t SearchRange(sptr_t from, sptr_t to, sptr_t* matchStart = nullptr, sptr_t* matchEnd = nullptr);
    // Handles every match in [start, end) (-1, -1: the document, or the selection in scope "selection");
    // returns their number.
    int FindAll(bool withLineText, int operation, int marker = 0, sptr_t start = -1, sptr_t end = -1);
    // Marks the matches on the lines now shown with indicator id (or, whole lines, marker id); returns
    // the number of matches seen.
    int MarkAll(int id, bool wholeLines);
    void SelectMatch();
    // In the scope "selection": the next Find Next goes on from the caret at pos within the range kept from
    // the user's selection, instead of taking the empty selection there as a new range.
    void ContinueInRangeAt(sptr_t pos) { m_continueAt = pos; }
    // The match [start, end) in the kept range was replaced by text ending at replacementEnd: the range
    // follows the change of length.
    void MatchReplaced(sptr_t start, sptr_t end, sptr_t replacementEnd);
    // The selection is the match Find Next selected last, inside the range it searched.
    bool OnMatchInRange();
    void WrapAround();
    static void ShowNotFound();

    sptr_t LastResult() const { return m_lastResult; }

private:
    struct Match {
        sptr_t start = -1;
        sptr_t end = -1;
        sptr_t replacementEnd = -1; // after a replacement: where the new text ends
        bool gaveUp = false;        // the regular expression was too costly for the text or not valid; the user was told
    };
    // One search of the target on the UI thread, with the flags set in the same call; none when the view is gone.
    Match SearchOnce(sptr_t from, sptr_t to);
    // The search itself, on the view's thread; own tells whether the program's matcher ran it.
    Match FindTarget(const FindOptions& options, sptr_t from, sptr_t to, RegexMatcher::Match& found,
                     RegexMatcher::Text& text, bool& own);
    // Searches one match in [from, to) and replaces it unless it is empty, in one call on the view's thread.
    Match ReplaceOnce(sptr_t from, sptr_t to);
    // Replaces every match in [start, end), found in the unchanged text, by writing the range they span once;
    // returns their number, or -1 (nothing done) where the matches must be replaced one at a time to find the
    // same ones: Scintilla's own expressions, or a search looking back at a replacement unlike the text it took.
    int ReplaceAllAtOnce(sptr_t start, sptr_t end);
    // How much of total is done, in percent for the progress bar.
    static int Percent(sptr_t done, sptr_t total);
    // Moves the progress bar on by steps of 5 % and tells whether the user cancelled; false without progress.
    bool Cancelled(sptr_t done, sptr_t total, int& lastPercent);
    sptr_t LineOf(sptr_t position);
    sptr_t LineStart(sptr_t line);
    sptr_t DocumentLength();
    // A line of the file, counted from 0, with its line end.
    QString FileLineText(sptr_t fileLine);
    bool Slicing(sptr_t from, sptr_t to);
    void SetUpdates(bool enabled);
    void FindNextUnderProgress();
    // Says why a search stopped, now, or after the progress window when one runs.
    void Report(const QString& message);
    // Count or Mark over [start, end) from the document's bytes; -1 when the view's search must do it.
    int CountOrMarkInBytes(int operation, int marker, sptr_t start, sptr_t end);

    FindOptions* m_options;
    CTextEditView* m_view;
    QPointer<CTextEditView> m_liveView; // the view, taken while it lived: a call from a worker checks it
    FindProgress* m_progress = nullptr;
    QString m_error;
    FindResultSink* m_results = nullptr;
    int m_windowLines = kWindowLines;
    int m_sliceLines = kSliceLines;
    sptr_t m_lastResult = -1;
    sptr_t m_lastMatchEnd = -1;
    sptr_t m_continueAt = -1; // see ContinueInRangeAt; used by the next Find Next only
    bool m_gaveUp = false; // the last search range ended on a regular expression that gave up
    bool m_byteScan = true;
};

// The progress-dialog routine of a Find Next that went beyond its first window.
void FindNextProgressProc(CTextFinder* finder);
