// Pasting and replacing the selection without Scintilla's scroll inside its own message: a line made longer than
// the reading limit waits to be broken for reading (TextEditViewLongLines.cpp), and the caret's move through the
// view's door then only sets the selection.
#include "core/textview/TextEditView.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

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

} // namespace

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
    // Scintilla records its own ReplaceSel as a step, whose text is a C string; the target replacement records
    // nothing.
    if (m_recordingSteps) {
        QByteArray recorded = bytes.toByteArray();
        emit SCN_MACRORECORD(SCI_REPLACESEL, 0, recorded.data());
    }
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
    const QByteArray text = fromMimeData(source, rectangular);
    if (rectangular || !PlainSelection(calls)) {
        SendScintilla(SCI_PASTE);
        return;
    }
    if (m_recordingSteps)
        emit SCN_MACRORECORD(SCI_PASTE, 0, nullptr);
    WriteOverPlainSelection(WithLineEnds(text, GetEolString().toUtf8()));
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
    const QByteArray text = fromMimeData(source, rectangular);
    if (rectangular)
        return false;
    // As Scintilla's middle click: the caret goes where the click fell, the text is written there.
    const sptr_t position = Calls().PositionFromPoint(point.x(), point.y());
    SendEditor(SCI_SETEMPTYSELECTION, static_cast<uptr_t>(position));
    WriteOverPlainSelection(WithLineEnds(text, GetEolString().toUtf8()));
    return true;
}
