// Typed Scintilla calls: the calls that copy text out, and the door they all go through.
#include "core/textview/ScintillaCalls.h"

#include "core/textview/TextEditView.h"

#include <QPainter>
#include <QRect>
#include <algorithm>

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
