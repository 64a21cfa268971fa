// The series of Insert Numbers.
#include "editing/tools/NumberSeries.h"

#include "core/textview/TextEditView.h"
#include "editing/tools/TextBlockEdit.h"

#include <map>
#include <string>
#include <string_view>

namespace {

// Writes an arithmetic series into a rectangular selection, one number per line.
// InsertNumberSeries reduces the selections to one piece per line, derives a common width from the
// two ends of the series, and builds the new text of all touched lines in one string. That string
// replaces the lines in a single call, so positions taken from the old text stay usable until
// then.
int DigitCount(unsigned long long magnitude, unsigned base)
{
    int digits = 1;
    while (magnitude >= base) {
        magnitude /= base;
        ++digits;
    }
    return digits;
}

unsigned long long Magnitude(long long value)
{
    // Subtracting in unsigned arithmetic keeps the most negative long long valid, where a plain
    // negation would overflow.
    return value < 0 ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
}

int WidthOf(long long value, bool hex)
{
    // Hex digits are rounded up to an even count: 256 is 100 in hex, so 4 digits plus "0x" give 6.
    int digits = DigitCount(Magnitude(value), hex ? 16U : 10U);
    if (hex && digits % 2 != 0)
        ++digits;
    return digits + (hex ? 2 : 0) + (value < 0 ? 1 : 0);
}

struct SeriesPiece {
    sptr_t start = 0;
    sptr_t end = 0;
    sptr_t virtualSpace = 0;
};

} // namespace

NumberSeriesFormat MakeNumberSeriesFormat(long long first, long long last, bool hex, bool leadingZeros)
{
    // Every value lies between the two ends, so none needs more room than the wider end.
    return {hex, leadingZeros, std::max(WidthOf(first, hex), WidthOf(last, hex))};
}

QString FormatSeriesNumber(long long value, const NumberSeriesFormat& format)
{
    const QString sign = value < 0 ? QStringLiteral("-") : QString();
    const QString prefix = format.hex ? QStringLiteral("0x") : QString();
    // Upper-casing happens before the prefix is added, so the "x" stays small. With width 6, 256
    // becomes "0x0100" zero-filled, or "0x100" and one space.
    QString digits = QString::number(Magnitude(value), format.hex ? 16 : 10).toUpper();
    if (format.leadingZeros)
        digits = digits.rightJustified(format.width - static_cast<int>(sign.size() + prefix.size()), QLatin1Char('0'));
    return (sign + prefix + digits).leftJustified(format.width, QLatin1Char(' '));
}

bool HasRectangularPieces(CTextEditView& view)
{
    return view.Calls().SelectionIsRectangle() && view.Calls().Selections() > 1;
}

bool InsertNumberSeries(CTextEditView& view, long long initial, long long step, bool hex, bool leadingZeros)
{
    if (!HasRectangularPieces(view))
        return false;
    // One piece per line, the first one of a line kept.
    std::map<sptr_t, SeriesPiece> pieces;
    const sptr_t count = view.Calls().Selections();
    for (sptr_t i = 0; i < count; ++i) {
        const sptr_t anchor = view.Calls().SelectionNAnchor(i);
        const sptr_t caret = view.Calls().SelectionNCaret(i);
        // The smaller virtual space is the left edge of the piece, where its number has to begin.
        const sptr_t virtualSpace = std::min(view.Calls().SelectionNAnchorVirtualSpace(i),
                                             view.Calls().SelectionNCaretVirtualSpace(i));
        // The map sorts by line, so numbers run downwards whatever order the selections come in.
        pieces.try_emplace(view.LineFromPosition(anchor),
                           SeriesPiece{std::min(anchor, caret), std::max(anchor, caret), virtualSpace});
    }
    const long long last = initial + step * static_cast<long long>(pieces.size() - 1);
    const NumberSeriesFormat format = MakeNumberSeriesFormat(initial, last, hex, leadingZeros);
    // The lines of the pieces written once: each piece's virtual space as spaces, then its number.
    const TextBlockEdit::Block block =
        TextBlockEdit::LinesBlock(view, pieces.begin()->first, pieces.rbegin()->first);
    const std::string_view old = TextBlockEdit::Bytes(view, block.start, block.end);
    std::string text;
    text.reserve(old.size() + pieces.size() * 8);
    sptr_t copied = block.start;
    sptr_t caretAfter = 0;
    long long value = initial;
    for (const auto& [line, piece] : pieces) {
        text.append(old.substr(static_cast<std::size_t>(copied - block.start), static_cast<std::size_t>(piece.start - copied)));
        text.append(static_cast<std::size_t>(piece.virtualSpace), ' ');
        text.append(FormatSeriesNumber(value, format).toStdString());
        caretAfter = block.start + static_cast<sptr_t>(text.size());
        // Continuing from the end of the piece drops the text that was selected in it.
        copied = piece.end;
        value += step;
    }
    text.append(old.substr(static_cast<std::size_t>(copied - block.start)));
    TextBlockEdit::Replace(view, block, text);
    // caretAfter counts in the new text, so it is a valid position only after the replacement.
    view.GotoPos(caretAfter);
    return true;
}
