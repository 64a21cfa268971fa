// Text view painting: the lines of a change styled before the paint, and a paint area made of a few apart
// rectangles painted one rectangle at a time.
#include "core/textview/TextEditView.h"

#include <QMetaObject>
#include <QPaintEvent>
#include <QRegion>

#include <algorithm>

namespace {

// Scintilla paints the rectangle around the area Qt asks for. A few rectangles far apart, such as the margin
// and a typed line, are painted one at a time instead when they cover at most half of it.
constexpr int kMaxRectsPaintedApart = 8;

bool PaintRectsApart(const QRegion& region)
{
    const int count = region.rectCount();
    if (count < 2 || count > kMaxRectsPaintedApart)
        return false;
    qint64 covered = 0;
    for (const QRect& rect : region)
        covered += qint64(rect.width()) * rect.height();
    const QRect around = region.boundingRect();
    return covered * 2 <= qint64(around.width()) * around.height();
}

} // namespace

void CTextEditView::paintEvent(QPaintEvent* event)
{
    NumberFileLines();
    if (!PaintRectsApart(event->region())) {
        QsciScintillaBase::paintEvent(event);
        return;
    }
    for (const QRect& rect : event->region()) {
        QPaintEvent part(rect);
        QsciScintillaBase::paintEvent(&part);
    }
}

void CTextEditView::StyleBeforePaint(sptr_t changeEnd)
{
    m_styleBeforePaintUpTo = std::max(m_styleBeforePaintUpTo, changeEnd);
    if (m_styleBeforePaintQueued)
        return;
    m_styleBeforePaintQueued = true;
    // Posted events come before the paint, which Qt posts at a lower priority.
    QMetaObject::invokeMethod(this, [this] { StyleChangedLines(); }, Qt::QueuedConnection);
}

void CTextEditView::StyleChangedLines()
{
    const sptr_t changeEnd = m_styleBeforePaintUpTo;
    m_styleBeforePaintQueued = false;
    m_styleBeforePaintUpTo = 0;
    if (!isVisible())
        return;
    // Scintilla styles the lines a paint shows while it paints them, and a fold level set then abandons any
    // paint that does not cover the whole margin: the view is painted again, whole. Styled here, the same
    // change asks for a paint of the margin alone.
    const ScintillaCalls calls = Calls();
    const sptr_t lineCount = calls.LineCount();
    const sptr_t firstShown = calls.DocLineFromVisible(calls.FirstVisibleLine());
    const sptr_t lastShown = calls.DocLineFromVisible(calls.FirstVisibleLine() + calls.LinesOnScreen());
    const sptr_t changedLine = calls.LineFromPosition(std::min(changeEnd, calls.Length()));
    if (changedLine < firstShown || changedLine > lastShown)
        return;
    // Up to the line after the change, which a change can reach (the start of a comment, say).
    const sptr_t styleTo = std::min({changedLine + 2, lastShown + 1, lineCount});
    if (styleTo < 2 || calls.EndStyled() >= calls.PositionFromLine(styleTo))
        return;
    // Asked for the last child of a line, Scintilla styles the document up to two lines after it; with the
    // highest level asked for, only blank lines count as children, and each one styles a line more. A blank
    // line after it could begin a long run of them: the paint styles what it shows instead.
    const sptr_t next = styleTo - 1;
    if (next < lineCount - 1 && calls.LineIndentPosition(next) >= calls.LineEndPosition(next))
        return;
    calls.LastChild(styleTo - 2, SC_FOLDLEVELNUMBERMASK);
}
