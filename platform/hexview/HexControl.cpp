// The hex control's drawing, keys, mouse, scrolling and clipboard.
#include "platform/hexview/HexControl.h"

#include "platform/Clipboard.h"

#include <QClipboard>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace Platform {

namespace {

const QString kBytesMime = QStringLiteral("application/x-quilldex-bytes");
// A scroll bar holds an int: past this many rows its steps are scaled onto the rows.
constexpr quint64 kScrollSteps = quint64(1) << 30;
// Copies larger than this are refused: the clipboard holds them twice, as bytes and as text.
constexpr quint64 kMaxCopy = quint64(64) << 20;
constexpr int kMargin = 4;

// Value of one hex digit, or -1 for empty or longer text and for other characters. "b" gives 1 +
// 10 = 11. Only ASCII digits count, so digits of other scripts are turned down.
int HexDigitValue(const QString& text)
{
    if (text.size() != 1)
        return -1;
    const QChar c = text[0];
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
        return c.unicode() - '0';
    if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
        return c.unicode() - 'a' + 10;
    if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
        return c.unicode() - 'A' + 10;
    return -1;
}

} // namespace

HexControl::HexControl(QWidget* parent)
    : QAbstractScrollArea(parent)
{
    const QPalette& pal = palette();
    // The order is that of the HexColour indexes which SetColour, GetColour and paintEvent use, so
    // a new colour has to go in at its index.
    m_colours = {pal.color(QPalette::Base), pal.color(QPalette::Highlight), pal.color(QPalette::Text),
                 QColor(0x30, 0x50, 0x90), pal.color(QPalette::Text), pal.color(QPalette::HighlightedText),
                 QColor(0xD0, 0x20, 0x20)};
    QAbstractScrollArea::setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setCursor(Qt::IBeamCursor);
    UpdateScrollBars();
}

// Takes over the document's last error and returns false, so that a failing step can end in
// "return Failed()". Call it right after the document call that failed. Errors the control finds
// itself, such as an empty selection, set the two fields directly instead.
bool HexControl::Failed()
{
    m_error = m_doc.LastError();
    m_errorText = m_doc.LastErrorText();
    return false;
}

bool HexControl::OpenFile(const QString& path, bool readOnly)
{
    // A failed open returns before the cursor, the nibble and the top row are touched. The
    // document takes "writable", hence the negation.
    if (!m_doc.Open(path, !readOnly))
        return Failed();
    m_cursor = m_anchor = 0;
    m_lowNibble = false;
    m_topRow = 0;
    UpdateScrollBars();
    viewport()->update();
    emit cursorMoved(Notification());
    return true;
}

void HexControl::SetBytes(const QByteArray& bytes)
{
    // Puts the cursor and the top row back to 0 before the new content comes in. The scroll bars
    // are then set again, as Reset sized them for the emptied document. No signal is sent, unlike
    // in OpenFile.
    Reset();
    m_doc.SetBytes(bytes);
    UpdateScrollBars();
}

void HexControl::Reset()
{
    m_doc.Reset();
    m_cursor = m_anchor = 0;
    m_lowNibble = false;
    m_topRow = 0;
    UpdateScrollBars();
    viewport()->update();
}

bool HexControl::SaveFile(const HexDocument::MayReplace& mayReplace)
{
    return m_doc.Save(mayReplace) || Failed();
}

bool HexControl::SaveFileAs(const QString& path, const HexDocument::MayReplace& mayReplace)
{
    return m_doc.SaveAs(path, mayReplace) || Failed();
}

// Saves through the caller's functions: write gets the content, commit makes it final, and only
// then is the document marked as saved, so a failure at either step leaves it unmarked. The
// control's error is set only when reading the document failed (readFailed true); a failed write
// or commit is for the caller to explain, since only its functions know the reason.
bool HexControl::SaveThrough(const std::function<bool(const char* data, qint64 size)>& write,
                             const std::function<bool()>& commit, bool& readFailed)
{
    readFailed = false;
    if (!m_doc.WriteContent(write, readFailed))
        return readFailed ? Failed() : false;
    if (!commit())
        return false;
    m_doc.MarkSaved();
    return true;
}

// Inserts or overwrites according to the mode, and leaves the cursor after the last byte given: 3
// bytes at offset 5 put it at 8. Paste and typed characters come through here.
bool HexControl::SetData(quint64 offset, const QByteArray& bytes)
{
    const bool ok = m_insert ? m_doc.Insert(offset, bytes) : m_doc.Overwrite(offset, bytes);
    if (!ok)
        return Failed();
    AfterEdit(offset + quint64(bytes.size()));
    return true;
}

bool HexControl::Erase(quint64 offset, quint64 length)
{
    if (!m_doc.Erase(offset, length))
        return Failed();
    AfterEdit(offset);
    return true;
}

// Common end of every change to the bytes: drops the selection, puts the cursor within the new
// length and announces the change. The scroll bars come before ShowHexCursor, because the new
// length may allow more rows, or fewer, than the old range did. It clears m_lowNibble, so a caller
// that wants the second digit next must set that afterwards.
void HexControl::AfterEdit(quint64 cursor)
{
    m_cursor = m_anchor = std::min(cursor, m_doc.Length());
    m_lowNibble = false;
    UpdateScrollBars();
    ShowHexCursor();
    viewport()->update();
    emit dataChanged(Notification());
}

// All cursor moves and selection changes that are not edits end here. The selection runs between
// m_anchor and m_cursor: extend leaves the anchor where it is, otherwise both meet and nothing is
// selected.
void HexControl::MoveCursor(quint64 offset, bool extend)
{
    // The length itself is a valid position, the one after the last byte, where typing appends.
    // Callers may pass more, as the Right key does at the end.
    offset = std::min(offset, m_doc.Length());
    const bool hadSelection = m_anchor != m_cursor;
    m_cursor = offset;
    if (!extend)
        m_anchor = offset;
    m_lowNibble = false;
    ShowHexCursor();
    viewport()->update();
    // A selection that has just gone counts as a change too, otherwise listeners would go on
    // showing its old length.
    if (m_anchor != m_cursor || hadSelection) {
        emit selecting(GetSelLength());
        emit selectionChanged(Notification());
    } else {
        emit cursorMoved(Notification());
    }
    // At the end there is no byte under the cursor whose value could be shown.
    if (m_cursor >= m_doc.Length())
        emit valueHidden();
}

void HexControl::SetCursorPos(quint64 offset)
{
    MoveCursor(offset, false);
}

void HexControl::SetSelStart(quint64 offset)
{
    // Only the anchor moves. MoveCursor with the cursor's own offset then does the repaint and the
    // signals.
    m_anchor = std::min(offset, m_doc.Length());
    MoveCursor(m_cursor, true);
}

void HexControl::SetSelEnd(quint64 offset)
{
    MoveCursor(offset, true);
}

bool HexControl::SetSel(quint64 start, quint64 length)
{
    const quint64 total = m_doc.Length();
    // An empty selection at the very end is allowed and just places the cursor there.
    if (start > total || (start == total && length > 0))
        return false;
    m_anchor = start;
    // The length is cut before it is added, so a huge one cannot overflow: with 10 bytes, start 8
    // and length 5 select 8 up to 10. The cursor ends up at the end of the selection, so that is
    // the part scrolled into view.
    MoveCursor(start + std::min(length, total - start), true);
    return true;
}

void HexControl::ClearSel()
{
    MoveCursor(m_cursor, false);
}

void HexControl::SetCurrentEditPane(int pane)
{
    // 0 is the pane of byte values, anything else the pane of characters. A half-typed byte is not
    // continued after a switch.
    m_pane = pane == 0 ? 0 : 1;
    m_lowNibble = false;
    viewport()->update();
}

void HexControl::SetInsertMode(bool insert)
{
    if (m_insert == insert)
        return;
    m_insert = insert;
    viewport()->update();
    emit insertModeChanged(insert);
}

bool HexControl::Undo()
{
    if (!m_doc.Undo())
        return Failed();
    // The cursor goes to the end of the range the document reports as changed; AfterEdit limits it
    // to the length, which the undo may have shortened.
    AfterEdit(m_doc.LastChangeOffset() + m_doc.LastChangeLength());
    return true;
}

bool HexControl::Redo()
{
    if (!m_doc.Redo())
        return Failed();
    AfterEdit(m_doc.LastChangeOffset() + m_doc.LastChangeLength());
    return true;
}

bool HexControl::CBCopy()
{
    const quint64 length = GetSelLength();
    if (length == 0) {
        m_error = HexError::NoSelection;
        m_errorText = HexErrorText(m_error);
        return false;
    }
    // Checked before the read, so an oversized selection is never loaded into memory.
    if (length > kMaxCopy) {
        m_error = HexError::OutOfRange;
        m_errorText = QStringLiteral("The selection is too large to copy (%1 MiB at most).").arg(kMaxCopy >> 20);
        return false;
    }
    const QByteArray bytes = m_doc.Read(GetSelStart(), length);
    // Short when another program cut the file: nothing is copied, so a cut erases nothing.
    if (quint64(bytes.size()) != length)
        return Failed();
    // Two forms are offered: the raw bytes, which CBPaste prefers, and hex text for other
    // programs, where bytes 10 and 255 read "0A FF". The clipboard takes ownership of the object.
    auto* mime = new QMimeData;
    mime->setData(kBytesMime, bytes);
    mime->setText(QString::fromLatin1(bytes.toHex(' ').toUpper()));
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}

bool HexControl::CBCut()
{
    // The erase runs only after a complete copy, so a failed copy loses no bytes.
    return CBCopy() && Erase(GetSelStart(), GetSelLength());
}

// Pastes at the cursor, replacing a selection. Plain text goes in as its UTF-8 bytes and is not
// parsed as hex: the text "41 42" pastes five bytes, not two.
bool HexControl::CBPaste()
{
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    QByteArray bytes;
    // The program's own bytes first: a text view's copy of NULs and bytes that are not UTF-8 pastes them as
    // they were, not as their plain text's replacement characters.
    if (mime && mime->hasFormat(kBytesMime))
        bytes = mime->data(kBytesMime);
    else if (mime && mime->hasFormat(TextBytesFormat()))
        bytes = mime->data(TextBytesFormat());
    else if (mime && mime->hasText())
        bytes = mime->text().toUtf8();
    // Tested before the selection is erased, so an empty clipboard does not cost the user the
    // selected bytes.
    if (bytes.isEmpty()) {
        m_error = HexError::ClipboardEmpty;
        m_errorText = HexErrorText(m_error);
        return false;
    }
    // Erase leaves the cursor at the start of the removed range, which is where SetData then
    // writes.
    if (GetSelLength() > 0 && !Erase(GetSelStart(), GetSelLength()))
        return false;
    return SetData(m_cursor, bytes);
}

void HexControl::InitFind(const QByteArray& pattern, bool backward, bool matchCase)
{
    m_findPattern = pattern;
    m_findBackward = backward;
    m_findMatchCase = matchCase;
}

// Searches for the pattern InitFind stored, in the direction given here. position is both passed
// to the search and used for the result; it is set only on a match, so after a miss the caller
// still has its old value. A miss does not set the control's error.
bool HexControl::FindFromPos(quint64& position, quint64 from, bool backward)
{
    quint64 found = 0;
    if (!m_doc.Find(m_findPattern, from, position, backward, m_findMatchCase, found, m_progress))
        return false;
    position = found;
    return true;
}

void HexControl::SetStyle(quint32 mask, quint32 value)
{
    // Only the bits in mask change: style 0101 with mask 0011 and value 0010 becomes 0110. Bits of
    // value outside the mask are dropped.
    m_style = (m_style & ~mask) | (value & mask);
    // The byte format and the kind of offsets change the width of a row, and so the horizontal
    // range.
    UpdateScrollBars();
    viewport()->update();
}

void HexControl::SetLogicalWidth(int bytesPerRow)
{
    // The width divides offsets throughout the control, so it must never be 0.
    m_width = std::clamp(bytesPerRow, 1, 256);
    UpdateScrollBars();
    // m_topRow counts rows, which now begin at other offsets, so the cursor may have left the
    // view.
    ShowHexCursor();
    viewport()->update();
}

void HexControl::SetColour(int index, const QColor& colour)
{
    if (index >= 0 && index < HexColourCount)
        m_colours[static_cast<std::size_t>(index)] = colour;
    viewport()->update();
}

QColor HexControl::GetColour(int index) const
{
    return index >= 0 && index < HexColourCount ? m_colours[static_cast<std::size_t>(index)] : QColor();
}

void HexControl::SetFont(const QFont& font)
{
    QFont fixed = font;
    // Columns are placed by the width of "0" alone, so a proportional font would not line up with
    // its cells.
    fixed.setFixedPitch(true);
    QAbstractScrollArea::setFont(fixed);
    UpdateScrollBars();
    viewport()->update();
}

void HexControl::PostNotify(int code)
{
    if (code == NotifyCursorMoved)
        emit cursorMoved(Notification());
}

HexNotification HexControl::Notification(quint64 flag) const
{
    return HexNotification{flag, m_cursor, GetSelStart(), GetSelEnd(), GetSelLength(), m_doc.Length()};
}

HexRowStyle HexControl::RowStyle() const
{
    HexRowStyle style;
    style.format = static_cast<HexByteFormat>(m_style & StyleByteFormatMask);
    // The format bits come unchecked from SetStyle; a value that is none of the known formats is
    // shown as hex.
    if (style.format != HexByteFormat::Decimal && style.format != HexByteFormat::Octal
        && style.format != HexByteFormat::Binary)
        style.format = HexByteFormat::Hex;
    style.lowerCase = (m_style & StyleLowerCase) != 0;
    style.decimalOffset = (m_style & StyleDecimalOffsets) != 0;
    style.bytesPerRow = m_width;
    // The offset column is sized for the document's length, so an edit can widen it and move both
    // panes to the right.
    style.offsetDigits = HexOffsetDigits(m_doc.Length(), style.decimalOffset);
    return style;
}

// Rows: every full row, and one more for the cursor past the last byte.
quint64 HexControl::RowCount() const
{
    // With 16 bytes a row, 31 bytes make 2 rows and 32 bytes make 3, the last one empty but for
    // the cursor.
    return m_doc.Length() / quint64(m_width) + 1;
}

quint64 HexControl::MaxTopRow() const
{
    const auto visible = quint64(std::max(1, VisibleRows()));
    // The largest top row that still fills the view; 0 when everything fits, which also keeps the
    // subtraction from wrapping.
    return RowCount() > visible ? RowCount() - visible : 0;
}

int HexControl::VisibleRows() const
{
    // Counts whole rows only. A view lower than one line still counts as one, so paging moves and
    // ShowHexCursor has a row to aim at.
    return std::max(1, viewport()->height() / fontMetrics().height());
}

int HexControl::CharWidth() const
{
    return fontMetrics().horizontalAdvance(QLatin1Char('0'));
}

int HexControl::CellsX() const
{
    return kMargin + (RowStyle().offsetDigits + 2) * CharWidth();
}

int HexControl::CharsX() const
{
    // Each cell is its digits and a blank, and one more blank divides the panes. With 16 cells of
    // two digits this is 16 * 3 + 1 = 49 characters after CellsX.
    return CellsX() + (m_width * (HexCellDigits(RowStyle().format) + 1) + 1) * CharWidth();
}

int HexControl::ContentWidth() const
{
    return CharsX() + m_width * CharWidth() + kMargin;
}

// Fits both scroll bars to the length, the row width, the font and the size of the view. Call it
// after a change to any of these.
void HexControl::UpdateScrollBars()
{
    const quint64 maxTop = MaxTopRow();
    m_topRow = std::min(m_topRow, maxTop);
    QScrollBar* bar = verticalScrollBar();
    // Blocked, because a new range can move the bar's value, and scrollContentsBy would take that
    // for the user scrolling. The range has to be set before SetTopRow, or the bar would limit the
    // new value to the old range.
    const QSignalBlocker block(bar);
    bar->setRange(0, static_cast<int>(std::min(maxTop, kScrollSteps)));
    bar->setPageStep(VisibleRows());
    bar->setSingleStep(1);
    SetTopRow(m_topRow);
    QScrollBar* across = horizontalScrollBar();
    across->setRange(0, std::max(0, ContentWidth() - viewport()->width()));
    across->setPageStep(viewport()->width());
    across->setSingleStep(CharWidth());
}

// Makes row the first one shown, or the last possible top row if it is larger, and moves the bar
// to match. Past kScrollSteps rows the bar shows a proportion: with a maximum of 2^32, row 2^31
// puts it at 2^29. m_topRow keeps the exact row, which the bar cannot.
void HexControl::SetTopRow(quint64 row)
{
    const quint64 maxTop = MaxTopRow();
    m_topRow = std::min(row, maxTop);
    QScrollBar* bar = verticalScrollBar();
    const QSignalBlocker block(bar);
    if (maxTop <= kScrollSteps)
        bar->setValue(static_cast<int>(m_topRow));
    else
        bar->setValue(static_cast<int>(static_cast<long double>(m_topRow) / static_cast<long double>(maxTop)
                                       * static_cast<long double>(kScrollSteps)));
    // Remembered so that scrollContentsBy can tell this position from one the user picks.
    m_barValue = bar->value();
    viewport()->update();
}

void HexControl::scrollContentsBy(int, int)
{
    // A scaled bar value stands for many rows: only a move of the bar itself picks a new top row.
    if (verticalScrollBar()->value() == m_barValue) {
        viewport()->update();
        return;
    }
    // The reverse of SetTopRow's scaling: with a maximum of 2^32 rows, bar value 2^29 gives row
    // 2^31, and one step of the bar is 4 rows.
    m_barValue = verticalScrollBar()->value();
    const quint64 maxTop = MaxTopRow();
    const auto value = quint64(m_barValue);
    if (maxTop <= kScrollSteps)
        m_topRow = value;
    else if (value >= kScrollSteps)
        m_topRow = maxTop;
    else
        m_topRow = static_cast<quint64>(static_cast<long double>(value) / static_cast<long double>(kScrollSteps)
                                        * static_cast<long double>(maxTop));
    viewport()->update();
}

void HexControl::ScrollToOffset(quint64 offset)
{
    // Puts the row of offset at the top of the view, even if it was visible already. The cursor
    // stays where it is.
    SetTopRow(std::min(offset, m_doc.Length()) / quint64(m_width));
}

// Scrolls no further than needed: a row above the view becomes the top one, a row below it the
// bottom one. With 10 rows visible, row 30 gives top row 21. A cursor already in view moves
// nothing.
void HexControl::ShowHexCursor()
{
    const quint64 row = m_cursor / quint64(m_width);
    const auto visible = quint64(VisibleRows());
    if (row < m_topRow)
        SetTopRow(row);
    else if (row >= m_topRow + visible)
        SetTopRow(row - visible + 1);
}

void HexControl::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateScrollBars();
}

bool HexControl::focusNextPrevChild(bool)
{
    // With false returned, QWidget hands the Tab key on to keyPressEvent.
    return false; // Tab switches the pane
}

void HexControl::paintEvent(QPaintEvent*)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), m_colours[HexBackground]);
    painter.setFont(font());
    // Comes after the background, which must cover the whole view however far it is scrolled
    // sideways. Vertical scrolling needs no shift, as the rows are drawn from m_topRow on.
    painter.translate(-horizontalScrollBar()->value(), 0);
    const HexRowStyle style = RowStyle();
    const int cw = CharWidth();
    const int lineHeight = fontMetrics().height();
    const int ascent = fontMetrics().ascent();
    const int digits = HexCellDigits(style.format);
    const int cellsX = CellsX();
    const int charsX = CharsX();
    // One more than the whole rows that fit, for the row cut off at the bottom edge.
    const int rows = VisibleRows() + 1;
    const auto width = quint64(m_width);
    const quint64 first = m_topRow * width;
    // One read serves all the rows. Near the end it returns fewer bytes, and the later rows then
    // get short or empty slices.
    const QByteArray bytes = m_doc.Read(first, quint64(rows) * width);
    const quint64 selStart = GetSelStart();
    const quint64 selEnd = GetSelEnd();
    for (int r = 0; r < rows; ++r) {
        const quint64 rowOffset = first + quint64(r) * width;
        // Not >=: a row that starts exactly at the length has no bytes, but is drawn with its
        // offset and the cursor.
        if (rowOffset > m_doc.Length())
            break;
        const int y = r * lineHeight;
        const QByteArray rowBytes = bytes.mid(qsizetype(quint64(r) * width), qsizetype(width));
        // Selection behind the cells and characters.
        for (int i = 0; i < rowBytes.size(); ++i) {
            const quint64 at = rowOffset + quint64(i);
            if (at < selStart || at >= selEnd)
                continue;
            const int cellX = cellsX + i * (digits + 1) * cw;
            // The blank after a cell is filled only if the next byte is selected too and in the
            // same row, so the highlight is unbroken between cells and ends at the last digit.
            const int cellW = (at + 1 < selEnd && i + 1 < m_width) ? (digits + 1) * cw : digits * cw;
            painter.fillRect(cellX, y, cellW, lineHeight, m_colours[HexSelectionBackground]);
            painter.fillRect(charsX + i * cw, y, cw, lineHeight, m_colours[HexSelectionBackground]);
        }
        const HexRow row = FormatHexRow(rowOffset, rowBytes, style);
        painter.setPen(m_colours[HexOffsetText]);
        painter.drawText(kMargin, y + ascent, row.offset);
        for (int i = 0; i < rowBytes.size(); ++i) {
            const quint64 at = rowOffset + quint64(i);
            const bool selected = at >= selStart && at < selEnd;
            painter.setPen(m_colours[selected ? HexSelectionText : HexText]);
            painter.drawText(cellsX + i * (digits + 1) * cw, y + ascent, row.cells.mid(i * (digits + 1), digits));
            painter.setPen(m_colours[selected ? HexSelectionText : HexCharText]);
            painter.drawText(charsX + i * cw, y + ascent, row.chars.mid(i, 1));
        }
        // The cursor: a box in the pane being edited, an underline in the other one.
        if (m_cursor >= rowOffset && m_cursor < rowOffset + width) {
            const int i = int(m_cursor - rowOffset);
            // In hex the box is one digit wide and moves to the second digit while the low half is
            // awaited. In the other formats it spans the cell.
            const int nibble = (style.format == HexByteFormat::Hex && m_lowNibble) ? cw : 0;
            const QRect cell(cellsX + i * (digits + 1) * cw + nibble, y,
                             style.format == HexByteFormat::Hex ? cw : digits * cw, lineHeight - 1);
            const QRect ch(charsX + i * cw, y, cw, lineHeight - 1);
            const QRect& active = m_pane == 0 ? cell : ch;
            const QRect& other = m_pane == 0 ? ch : cell;
            painter.setPen(QPen(m_colours[HexCursorColour], m_insert ? 1 : 2));
            // Without the focus, insert mode shows only the underline in the other pane; overwrite
            // mode keeps its box.
            if (hasFocus() || !m_insert)
                painter.drawRect(active);
            painter.drawLine(other.bottomLeft(), other.bottomRight());
        }
    }
}

HexControl::Hit HexControl::HitTest(const QPoint& point) const
{
    const int cw = CharWidth();
    const int x = point.x() + horizontalScrollBar()->value();
    // A point above the view counts as the top row. One below it gives a row past the visible
    // ones, so dragging there makes MoveCursor scroll.
    const quint64 row = m_topRow + quint64(std::max(0, point.y()) / fontMetrics().height());
    const int cellW = (HexCellDigits(RowStyle().format) + 1) * cw;
    Hit hit{0, 0};
    int column = 0;
    // The blank column between the panes belongs to the characters, as their column 0.
    if (x >= CharsX() - cw) {
        hit.pane = 1;
        column = (x - CharsX()) / cw;
    } else {
        column = (x - CellsX()) / cellW;
    }
    // Points on the offsets or right of the characters go to the nearest column, and the offset is
    // then held to the length.
    column = std::clamp(column, 0, m_width - 1);
    hit.offset = std::min(row * quint64(m_width) + quint64(column), m_doc.Length());
    return hit;
}

void HexControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = HitTest(event->position().toPoint());
    m_pane = hit.pane;
    MoveCursor(hit.offset, event->modifiers() & Qt::ShiftModifier);
}

void HexControl::mouseMoveEvent(QMouseEvent* event)
{
    // The anchor set by the press stays, so the drag selects from there. The pane does not change,
    // even when the pointer crosses into the other one.
    if (event->buttons() & Qt::LeftButton)
        MoveCursor(HitTest(event->position().toPoint()).offset, true);
}

// Erases the selection if there is one, and then ignores offset and length. At the end of the
// document it returns false without setting an error.
bool HexControl::EraseSelectionOr(quint64 offset, quint64 length)
{
    if (GetSelLength() > 0)
        return Erase(GetSelStart(), GetSelLength());
    return offset < m_doc.Length() && Erase(offset, length);
}

// A byte is typed in two steps, high half first. Overwriting 3C with A then B gives AC, then AB;
// inserting gives A0, then AB. The cursor moves on only after the second digit. A selection is not
// replaced: the cursor goes to its start, which also begins a new byte.
bool HexControl::TypeHexDigit(int digit)
{
    if (GetSelLength() > 0)
        MoveCursor(GetSelStart(), false);
    const quint64 at = m_cursor;
    const QByteArray old = m_doc.Read(at, 1);
    const auto byte = old.isEmpty() ? 0u : uint(static_cast<unsigned char>(old[0]));
    if (!m_lowNibble) {
        // At the end there is nothing to overwrite, so the byte is added in overwrite mode as
        // well.
        const bool ok = (m_insert || old.isEmpty())
            ? m_doc.Insert(at, QByteArray(1, char(digit << 4)))
            : m_doc.Overwrite(at, QByteArray(1, char((byte & 0x0F) | uint(digit) << 4)));
        if (!ok)
            return Failed();
        AfterEdit(at);
        // Must follow AfterEdit, which clears it; otherwise the second digit would be taken for a
        // first one.
        m_lowNibble = true;
        return true;
    }
    // Overwrites in insert mode too, since the first digit has already inserted this byte.
    if (!m_doc.Overwrite(at, QByteArray(1, char((byte & 0xF0) | uint(digit)))))
        return Failed();
    AfterEdit(at + 1);
    return true;
}

bool HexControl::TypeChar(char c)
{
    if (GetSelLength() > 0)
        MoveCursor(GetSelStart(), false);
    return SetData(m_cursor, QByteArray(1, c));
}

void HexControl::keyPressEvent(QKeyEvent* event)
{
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const auto width = quint64(m_width);
    const quint64 length = m_doc.Length();
    const auto page = quint64(VisibleRows()) * width;
    switch (event->key()) {
    case Qt::Key_Left: MoveCursor(m_cursor > 0 ? m_cursor - 1 : 0, shift); return;
    case Qt::Key_Right: MoveCursor(m_cursor + 1, shift); return;
    case Qt::Key_Up: MoveCursor(m_cursor >= width ? m_cursor - width : m_cursor, shift); return;
    // Down stays put when a full row further would pass the end: with 20 bytes, 16 a row, it does
    // nothing from offset 10.
    case Qt::Key_Down: MoveCursor(m_cursor + width <= length ? m_cursor + width : m_cursor, shift); return;
    case Qt::Key_PageUp:
        // View and cursor move by the same number of rows, so the cursor keeps its place on the
        // screen except near the ends. In the first page it goes to its column in row 0.
        SetTopRow(m_topRow > quint64(VisibleRows()) ? m_topRow - quint64(VisibleRows()) : 0);
        MoveCursor(m_cursor >= page ? m_cursor - page : m_cursor % width, shift);
        return;
    case Qt::Key_PageDown:
        SetTopRow(m_topRow + quint64(VisibleRows()));
        MoveCursor(m_cursor + page <= length ? m_cursor + page : length, shift);
        return;
    case Qt::Key_Home: MoveCursor(ctrl ? 0 : m_cursor - m_cursor % width, shift); return;
    // End goes to the row's last byte, not after it: with 16 a row, 20 goes to 20 - 4 + 15 = 31.
    case Qt::Key_End: MoveCursor(ctrl ? length : std::min(length, m_cursor - m_cursor % width + width - 1), shift);
        return;
    case Qt::Key_Tab:
    case Qt::Key_Backtab: SetCurrentEditPane(1 - m_pane); return;
    case Qt::Key_Insert: SetInsertMode(!m_insert); return;
    case Qt::Key_Delete: EraseSelectionOr(m_cursor, 1); return;
    case Qt::Key_Backspace:
        // With a selection and the cursor at 0, m_cursor - 1 wraps round, but EraseSelectionOr
        // does not use it then. In overwrite mode with nothing selected, Backspace only steps
        // back.
        if (GetSelLength() > 0 || (m_insert && m_cursor > 0))
            EraseSelectionOr(m_cursor - 1, 1);
        else
            MoveCursor(m_cursor > 0 ? m_cursor - 1 : 0, false);
        return;
    default: break;
    }
    // These must be tested before the check for Ctrl below, which would pass them to the base
    // class.
    if (event == QKeySequence::Undo) { Undo(); return; }
    if (event == QKeySequence::Redo) { Redo(); return; }
    if (event == QKeySequence::Copy) { CBCopy(); return; }
    if (event == QKeySequence::Cut) { CBCut(); return; }
    if (event == QKeySequence::Paste) { CBPaste(); return; }
    if (event == QKeySequence::SelectAll) {
        m_anchor = 0;
        MoveCursor(length, true);
        return;
    }
    // A character with Ctrl, Alt or Meta is the key of a menu or a command, never one to type.
    if ((event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) || event->text().isEmpty()) {
        QAbstractScrollArea::keyPressEvent(event);
        return;
    }
    if (m_pane == 0) {
        const int digit = HexDigitValue(event->text());
        // In this pane other characters do nothing, and digits edit only while bytes are shown as
        // hex.
        if (digit >= 0 && RowStyle().format == HexByteFormat::Hex)
            TypeHexDigit(digit);
        return;
    }
    const QByteArray typed = event->text().toUtf8();
    // Control characters, such as the one Enter sends, are not typed into the document.
    if (typed.size() == 1 && static_cast<unsigned char>(typed[0]) >= 0x20)
        TypeChar(typed[0]);
    else if (typed.size() > 1)
        SetData(m_cursor, typed);
}

} // namespace Platform
