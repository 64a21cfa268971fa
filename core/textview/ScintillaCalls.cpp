// Typed Scintilla calls: the calls that copy text out, and the door they all go through.
#include "core/textview/ScintillaCalls.h"

#include "core/textview/TextEditView.h"

#include <QPainter>
#include <QRect>
#include <algorithm>
#include <vector>

namespace {

// Scintilla's range record for text and styled text (character range of longs, then the buffer).
struct RangeRequest {
    long cpMin;
    long cpMax;
    char* text;
};

} // namespace

sptr_t ScintillaCalls::Call(unsigned message, uptr_t wParam, sptr_t lParam) const
{
    if (m_plain != nullptr)
        return m_plain->SendScintilla(message, wParam, lParam);
    return CTextEditView::SendEditorTo(m_view, message, wParam, lParam);
}

QByteArray ScintillaCalls::StringOfRange(Span span) const
{
    if (span.end <= span.start)
        return {};
    QByteArray bytes(span.Length() + 1, '\0');
    RangeRequest range{span.start, span.end, bytes.data()};
    const sptr_t copied = Ptr(Sci::SCI_GETTEXTRANGE, 0, &range);
    bytes.truncate(std::clamp<sptr_t>(copied, 0, span.Length()));
    return bytes;
}

QByteArray ScintillaCalls::StyledText(Span span) const
{
    QByteArray styled(2 * span.Length() + 2, '\0');
    RangeRequest range{span.start, span.end, styled.data()};
    Ptr(Sci::SCI_GETSTYLEDTEXT, 0, &range);
    styled.truncate(2 * span.Length());
    return styled;
}

QByteArray ScintillaCalls::SelText() const
{
    // Read range by range: Scintilla's own copy of the selection makes its NULs spaces. As it joins them, the
    // ranges of several selections follow each other, the lines of a rectangle each end with a line end.
    const sptr_t count = Selections();
    std::vector<Span> ranges;
    ranges.reserve(static_cast<std::size_t>(count));
    for (sptr_t i = 0; i < count; ++i)
        ranges.push_back({SelectionNStart(i), SelectionNEnd(i)});
    const bool rectangle = SelectionIsRectangle();
    if (rectangle)
        std::sort(ranges.begin(), ranges.end(), [](const Span& a, const Span& b) { return a.start < b.start; });
    const int eolMode = EOLMode();
    QByteArray text;
    for (const Span& range : ranges) {
        text += StringOfRange(range);
        if (rectangle)
            text += eolMode == Sci::SC_EOL_CRLF ? "\r\n" : eolMode == Sci::SC_EOL_CR ? "\r" : "\n";
    }
    return text;
}

void ScintillaCalls::SetText(TextBytes text) const
{
    if (ReadOnly())
        return;
    // Scintilla's SCI_SETTEXT reads up to a NUL: the whole text is a target replacement instead.
    const Span target = TargetRange();
    BeginUndoAction();
    SetTargetRange({0, Length()});
    ReplaceTarget(text);
    Call(Sci::SCI_SETEMPTYSELECTION, 0);
    EndUndoAction();
    SetTargetRange(target);
}

void ScintillaCalls::InsertText(sptr_t pos, TextBytes text) const
{
    // As SCI_INSERTTEXT does, which reads up to a NUL: the target is left as it was and the selection collapses
    // to the caret, moved by the text when it stood after the position.
    sptr_t caret = CurrentPos();
    if (pos < 0)
        pos = caret;
    const Span target = TargetRange();
    const sptr_t before = Length();
    SetTargetRange({pos, pos});
    ReplaceTarget(text);
    SetTargetRange(target);
    if (caret > pos)
        caret += Length() - before;
    Call(Sci::SCI_SETEMPTYSELECTION, W(caret));
}

void ScintillaCalls::ReplaceSel(TextBytes text) const
{
    if (m_plain != nullptr)
        ScintillaReplaceSel(text);
    else
        CTextEditView::ReplaceSelectionOf(m_view, text);
}

void ScintillaCalls::ScintillaReplaceSel(TextBytes text) const
{
    // Sent straight to Scintilla: the view's door sends SCI_REPLACESEL back to the view's own replacement.
    QsciScintillaBase* target = m_plain != nullptr ? m_plain : m_view;
    if (!text.view().contains('\0')) {
        const QByteArray terminated = text.view().toByteArray();
        target->SendScintilla(Sci::SCI_REPLACESEL, 0UL, terminated.constData());
        return;
    }
    // SCI_REPLACESEL reads up to a NUL: the selections are cleared by an empty replacement and the text added at
    // the caret with its length, in one undo action.
    target->SendScintilla(Sci::SCI_BEGINUNDOACTION);
    target->SendScintilla(Sci::SCI_REPLACESEL, 0UL, "");
    target->SendScintilla(Sci::SCI_ADDTEXT, static_cast<unsigned long>(text.size()), text.data());
    target->SendScintilla(Sci::SCI_ENDUNDOACTION);
}

QByteArray ScintillaCalls::StringResult(unsigned message, uptr_t wParam) const
{
    const sptr_t length = Call(message, wParam, 0);
    if (length <= 0)
        return {};
    QByteArray text(length + 1, '\0');
    Ptr(message, wParam, text.data());
    text.truncate(static_cast<qsizetype>(qstrnlen(text.constData(), static_cast<uint>(length))));
    return text;
}

sptr_t ScintillaCalls::FormatRange(bool draw, QPainter& painter, const QRect& area, sptr_t from, sptr_t to) const
{
    QsciScintillaBase* target = m_plain != nullptr ? m_plain : m_view;
    return target->SendScintilla(Sci::SCI_FORMATRANGE, draw ? 1UL : 0UL, &painter, area, from, to);
}
