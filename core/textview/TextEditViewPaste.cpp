// Text taken from a mime object (paste, middle click, drop) and replacing the selection, written with its length
// through the typed calls, without Scintilla's scroll inside its own message: a line made longer than the
// reading limit waits to be broken for reading (TextEditViewLongLines.cpp), and the caret's move through the
// view's door then only sets the selection.
#include "core/textview/TextEditView.h"

#include "core/services/IMacroRecorder.h"
#include "core/services/Services.h"
#include "core/textview/SelectionMimeData.h"

#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>

#include <algorithm>

namespace {

// The text with every CR LF, CR and LF made eol, as Scintilla's paste makes them.
QByteArray WithLineEnds(const QByteArray& text, const QByteArray& eol)
{
    QByteArray converted;
    converted.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = text[i];
        if (c != '\r' && c != '\n') {
            converted.append(c);
            continue;
        }
        if (c == '\r' && i + 1 < n && text[i + 1] == '\n')
            ++i;
        converted.append(eol);
    }
    return converted;
}

// One selection of the stream kind, without virtual space: what a target replacement can stand in for.
bool PlainSelection(const ScintillaCalls& calls)
{
    return calls.Selections() == 1 && calls.SelectionMode() == QsciScintillaBase::SC_SEL_STREAM &&
           calls.SelectionNAnchorVirtualSpace(0) == 0 && calls.SelectionNCaretVirtualSpace(0) == 0;
}

// A drag of files or addresses is left to the window under the view, which opens local files.
bool LeftToTheWindow(QDropEvent* event)
{
    if (!event->mimeData()->hasUrls())
        return false;
    event->ignore();
    return true;
}

} // namespace

QByteArray CTextEditView::fromMimeData(const QMimeData* source, bool& rectangular) const
{
    const QString& bytesFormat = SelectionMimeData::BytesFormat();
    // Scintilla asks through a const hook; the code page is only read.
    if (source == nullptr || !source->hasFormat(bytesFormat) ||
        const_cast<CTextEditView*>(this)->Calls().CodePage() != SC_CP_UTF8)
        return QsciScintillaBase::fromMimeData(source, rectangular);
    // Scintilla's marks of a rectangle are formats without text: they are read alone, the text not converted.
    QMimeData marks;
    for (const QString& format : source->formats()) {
        if (format != bytesFormat && !format.startsWith(QLatin1String("text/plain")))
            marks.setData(format, QByteArray());
    }
    QsciScintillaBase::fromMimeData(&marks, rectangular);
    return source->data(bytesFormat);
}

void CTextEditView::WriteOverPlainSelection(QByteArrayView bytes)
{
    const ScintillaCalls calls = Calls();
    const sptr_t start = calls.SelectionStart();
    const sptr_t end = calls.SelectionEnd();
    // Scintilla's ReplaceSel leaves the target alone.
    const Span target = calls.TargetRange();
    calls.SetTargetRange({start, end});
    const sptr_t before = calls.Length();
    calls.ReplaceTarget(bytes);
    calls.SetTargetRange(target);
    // A read-only document or a failed allocation leaves the text as it was, and the selection too.
    // The caret's move is not one a recording would hear as a step of its own (as SCI_GOTOPOS would be).
    if (calls.Length() == before - (end - start) + bytes.size()) {
        SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(start + bytes.size()));
        // Up and Down go on from the caret's new column, as after Scintilla's own paste; a line waiting to be
        // broken for reading is not measured (the break places the caret again).
        if (!m_longLineBreakQueued && SendScintilla(SCI_GETCARETSTICKY) != SC_CARETSTICKY_ON)
            SendEditor(SCI_CHOOSECARETX);
        SendEditor(SCI_SCROLLCARET);
    }
}

void CTextEditView::ReplaceSelection(QByteArrayView bytes)
{
    if (!PlainSelection(Calls())) {
        Calls().ScintillaReplaceSel(bytes);
        return;
    }
    // Scintilla records its own ReplaceSel as a step; the target replacement records nothing, so the step is
    // recorded here, its text whole with its length.
    if (RecordsSentSteps())
        Services::MacroRecorder().AddTextStep(SCI_REPLACESEL, 0, bytes);
    WriteOverPlainSelection(bytes);
}

void CTextEditView::PasteClipboard()
{
    const ScintillaCalls calls = Calls();
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QMimeData* source = clipboard != nullptr ? clipboard->mimeData() : nullptr;
    if (source == nullptr || !canInsertFromMimeData(source))
        return;
    bool rectangular = false;
    const QByteArray text = WithLineEnds(fromMimeData(source, rectangular), GetEolString().toUtf8());
    if (calls.ReadOnly())
        return;
    if (m_recordingSteps)
        emit SCN_MACRORECORD(SCI_PASTE, 0, nullptr);
    if (rectangular)
        PasteRectangle(text);
    else if (!PlainSelection(calls))
        PasteIntoSelections(text);
    else
        WriteOverPlainSelection(text);
}

std::pair<sptr_t, sptr_t> CTextEditView::ClearSelectionsForPaste(bool pasteIntoEach)
{
    const ScintillaCalls calls = Calls();
    const int mode = calls.SelectionMode();
    const bool rectangle = mode == QsciScintillaBase::SC_SEL_RECTANGLE || mode == QsciScintillaBase::SC_SEL_THIN;
    const sptr_t main = SendEditor(SCI_GETMAINSELECTION);
    // A selection's end as a line and a column, its virtual space counted in.
    const auto place = [&calls](sptr_t position, sptr_t virtualSpace) {
        return std::pair<sptr_t, sptr_t>{calls.LineFromPosition(position), calls.Column(position) + virtualSpace};
    };
    // A rectangle's corner stays where it is as its rows are cleared; the main selection's start is found
    // after the others before it are gone, with the virtual space its start had.
    std::pair<sptr_t, sptr_t> corner;
    if (rectangle) {
        const auto anchor = place(calls.RectangularSelectionAnchor(), calls.RectangularSelectionAnchorVirtualSpace());
        const auto caret = place(calls.RectangularSelectionCaret(), calls.RectangularSelectionCaretVirtualSpace());
        corner = {std::min(anchor.first, caret.first), std::min(anchor.second, caret.second)};
    }
    const sptr_t anchorAt = calls.SelectionNAnchor(main);
    const sptr_t caretAt = calls.SelectionNCaret(main);
    const sptr_t anchorSpace = calls.SelectionNAnchorVirtualSpace(main);
    const sptr_t caretSpace = calls.SelectionNCaretVirtualSpace(main);
    const sptr_t startSpace = anchorAt < caretAt   ? anchorSpace
                              : caretAt < anchorAt ? caretSpace
                                                   : std::min(anchorSpace, caretSpace);
    if (rectangle || pasteIntoEach || SendEditor(SCI_GETADDITIONALSELECTIONTYPING) != 0) {
        ReplaceEachSelection(std::vector<QByteArray>(static_cast<std::size_t>(calls.Selections())), false);
    } else {
        calls.ClearSelections();
        calls.SetSelection(caretAt, anchorAt);
        ReplaceEachSelection({QByteArray()}, false);
    }
    if (rectangle)
        return corner;
    return place(calls.SelectionNCaret(SendEditor(SCI_GETMAINSELECTION)), startSpace);
}

void CTextEditView::PasteRectangle(QByteArrayView text)
{
    const ScintillaCalls calls = Calls();
    const QByteArray eol = GetEolString().toUtf8();
    while (!text.isEmpty() && (text.back() == '\r' || text.back() == '\n'))
        text.chop(1);
    const Span target = calls.TargetRange();
    const auto insert = [&calls](sptr_t at, QByteArrayView bytes) {
        calls.SetTargetRange({at, at});
        calls.ReplaceTarget(bytes);
    };
    // The position at the column in the line, spaces added up to it when the line ends before it.
    const auto reach = [&calls, &insert](sptr_t line, sptr_t column) {
        const sptr_t at = calls.FindColumn(line, column);
        const sptr_t missing = column - calls.Column(at);
        if (missing > 0)
            insert(at, QByteArray(static_cast<qsizetype>(missing), ' '));
        return calls.FindColumn(line, column);
    };
    BeginUndoAction();
    const auto [firstLine, column] = ClearSelectionsForPaste(SendEditor(SCI_GETMULTIPASTE) == SC_MULTIPASTE_EACH);
    const sptr_t start = reach(firstLine, column);
    sptr_t line = firstLine;
    qsizetype from = 0;
    for (;;) {
        const qsizetype end = text.indexOf(eol, from);
        const QByteArrayView row = text.sliced(from, (end < 0 ? text.size() : end) - from);
        insert(line == firstLine ? start : reach(line, column), row);
        if (end < 0)
            break;
        from = end + eol.size();
        if (++line >= calls.LineCount())
            insert(calls.Length(), eol);
    }
    EndUndoAction();
    calls.SetTargetRange(target);
    SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(start));
    SendEditor(SCI_SCROLLCARET);
}

void CTextEditView::PasteIntoSelections(QByteArrayView text)
{
    const ScintillaCalls calls = Calls();
    if (SendEditor(SCI_GETMULTIPASTE) == SC_MULTIPASTE_EACH) {
        ReplaceEachSelection(std::vector<QByteArray>(static_cast<std::size_t>(calls.Selections()), text.toByteArray()), true);
        SendEditor(SCI_SCROLLCARET);
        return;
    }
    BeginUndoAction();
    const auto [line, column] = ClearSelectionsForPaste(false);
    // One caret where the paste goes; spaces first up to a column past the line's end.
    const sptr_t at = calls.FindColumn(line, column);
    calls.ClearSelections();
    calls.SetSelection(at, at);
    const sptr_t missing = std::max<sptr_t>(0, column - calls.Column(at));
    ReplaceEachSelection({QByteArray(static_cast<qsizetype>(missing), ' ') + text.toByteArray()}, false);
    EndUndoAction();
    SendEditor(SCI_SCROLLCARET);
}

bool CTextEditView::PastePrimarySelectionAt(const QPoint& point)
{
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr || !clipboard->supportsSelection())
        return false;
    const QMimeData* source = clipboard->mimeData(QClipboard::Selection);
    if (source == nullptr || !canInsertFromMimeData(source))
        return false;
    bool rectangular = false;
    const QByteArray text = WithLineEnds(fromMimeData(source, rectangular), GetEolString().toUtf8());
    // As Scintilla's middle click: the caret goes where the click fell, the text is written there.
    const ScintillaCalls calls = Calls();
    const sptr_t position = calls.PositionFromPoint(point.x(), point.y());
    calls.ClearSelections();
    SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(position));
    if (calls.ReadOnly())
        return true;
    if (rectangular)
        PasteRectangle(text);
    else
        WriteOverPlainSelection(text);
    return true;
}

bool CTextEditView::DropText(const QMimeData& dropped, const QPoint& point, bool move, CTextEditView* source)
{
    const ScintillaCalls calls = Calls();
    if (calls.ReadOnly() || !canInsertFromMimeData(&dropped))
        return false;
    bool rectangular = false;
    const QByteArray text = WithLineEnds(fromMimeData(&dropped, rectangular), GetEolString().toUtf8());
    sptr_t at = calls.PositionFromPoint(point.x(), point.y());
    // The dragged text: the source view's selections that hold some, from the last to the first.
    std::vector<Span> dragged;
    if (source != nullptr) {
        const ScintillaCalls from = source->Calls();
        for (sptr_t i = 0; i < from.Selections(); ++i) {
            if (from.SelectionNStart(i) < from.SelectionNEnd(i))
                dragged.push_back({from.SelectionNStart(i), from.SelectionNEnd(i)});
        }
        std::sort(dragged.begin(), dragged.end(), [](const Span& a, const Span& b) { return a.start > b.start; });
    }
    const bool sameText = source != nullptr && source->Calls().DocPointer() == calls.DocPointer();
    const bool ontoDragged = sameText && std::any_of(dragged.begin(), dragged.end(), [at, move](const Span& range) {
        return (at > range.start && at < range.end) || (move && (at == range.start || at == range.end));
    });
    if (ontoDragged) {
        calls.ClearSelections();
        SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(at));
        return true;
    }
    BeginUndoAction();
    if (move && source != nullptr) {
        const ScintillaCalls from = source->Calls();
        from.BeginUndoAction();
        for (const Span& range : dragged) {
            const sptr_t before = from.Length();
            from.DeleteRange(range.start, range.end - range.start);
            if (sameText && range.end <= at)
                at -= before - from.Length();
        }
        from.EndUndoAction();
    }
    calls.ClearSelections();
    SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(at));
    if (rectangular) {
        PasteRectangle(text);
    } else {
        const Span target = calls.TargetRange();
        calls.SetTargetRange({at, at});
        const sptr_t before = calls.Length();
        calls.ReplaceTarget(text);
        calls.SetTargetRange(target);
        calls.SetSelection(at + calls.Length() - before, at);
    }
    EndUndoAction();
    return true;
}

void CTextEditView::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LeftToTheWindow(event))
        QsciScintillaBase::dragEnterEvent(event);
}

void CTextEditView::dragMoveEvent(QDragMoveEvent* event)
{
    if (!LeftToTheWindow(event))
        QsciScintillaBase::dragMoveEvent(event);
}

void CTextEditView::dropEvent(QDropEvent* event)
{
    if (LeftToTheWindow(event))
        return;
    // The caret that showed where the text would go is taken away, as when the drag leaves.
    QDragLeaveEvent left;
    QsciScintillaBase::dragLeaveEvent(&left);
    auto* source = qobject_cast<CTextEditView*>(event->source());
    const bool move = event->dropAction() == Qt::MoveAction;
    if (!DropText(*event->mimeData(), event->position().toPoint(), move, source)) {
        event->ignore();
        return;
    }
    // A move out of a view of the program is done: the end of the drag must not take the text away again.
    if (source != nullptr)
        event->setDropAction(Qt::CopyAction);
    event->accept();
}

std::vector<QByteArray> CTextEditView::SelectionFileTexts()
{
    const ScintillaCalls calls = Calls();
    const sptr_t count = calls.Selections();
    std::vector<QByteArray> texts;
    texts.reserve(static_cast<std::size_t>(count));
    for (sptr_t i = 0; i < count; ++i)
        texts.push_back(FileTextRange(calls.SelectionNStart(i), calls.SelectionNEnd(i)));
    return texts;
}

void CTextEditView::ReplaceEachSelection(const std::vector<QByteArray>& texts, bool reachVirtualSpace)
{
    const ScintillaCalls calls = Calls();
    struct Place {
        sptr_t start = 0;
        sptr_t end = 0;
        QByteArray text;
        bool main = false;
    };
    const auto count = static_cast<std::size_t>(calls.Selections());
    const auto mainIndex = static_cast<std::size_t>(SendEditor(SCI_GETMAINSELECTION));
    std::vector<Place> places;
    places.reserve(count);
    for (std::size_t i = 0; i < count && i < texts.size(); ++i) {
        const auto n = static_cast<sptr_t>(i);
        Place place{calls.SelectionNStart(n), calls.SelectionNEnd(n), texts[i], i == mainIndex};
        // A caret past its line's end (a rectangle wider than the line) writes after the spaces that reach it.
        const sptr_t virtualSpace =
            std::min(calls.SelectionNAnchorVirtualSpace(n), calls.SelectionNCaretVirtualSpace(n));
        if (reachVirtualSpace && place.start == place.end && virtualSpace > 0 && !place.text.isEmpty())
            place.text.prepend(QByteArray(static_cast<qsizetype>(virtualSpace), ' '));
        places.push_back(std::move(place));
    }
    if (places.empty())
        return;
    std::stable_sort(places.begin(), places.end(), [](const Place& a, const Place& b) { return a.start < b.start; });
    const Span target = calls.TargetRange();
    std::vector<sptr_t> carets;
    carets.reserve(places.size());
    std::size_t newMain = 0;
    sptr_t shift = 0;
    BeginUndoAction();
    // From the first to the last: each change moves the places after it by what it added.
    for (const Place& place : places) {
        const sptr_t at = place.start + shift;
        calls.SetTargetRange({at, place.end + shift});
        const sptr_t before = calls.Length();
        calls.ReplaceTarget(place.text);
        const sptr_t grown = calls.Length() - before;
        if (place.main)
            newMain = carets.size();
        carets.push_back(at + (place.end - place.start) + grown);
        shift += grown;
    }
    EndUndoAction();
    calls.SetTargetRange(target);
    // Clearing the selections ends a rectangle too (setting one selection keeps its kind).
    calls.ClearSelections();
    calls.SetSelection(carets.front(), carets.front());
    for (std::size_t i = 1; i < carets.size(); ++i)
        calls.AddSelection(carets[i], carets[i]);
    SendEditor(SCI_SETMAINSELECTION, newMain);
}
