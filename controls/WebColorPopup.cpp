// The web colour popup.
#include "controls/WebColorPopup.h"

#include "core/textview/TextEditView.h"

#include <QPainter>

#include <array>

namespace {

// The 216 web-safe colours in hue order as 0xRRGGBB; 12 custom cells follow them in the popup.
constexpr std::array<quint32, 216> kWebColorsRgb = {
    0xFF00FF, 0xFF33FF, 0xCC00CC, 0xFF66FF, 0xCC33CC, 0x990099, 0xFF99FF, 0xCC66CC, 0x993399, 0x660066, 0xFFCCFF, 0xCC99CC,
    0x996699, 0x663366, 0x330033, 0xFF00CC, 0xFF33CC, 0xCC0099, 0xFF66CC, 0xCC3399, 0x990066, 0xFF99CC, 0xCC6699, 0x993366,
    0x660033, 0xFF0099, 0xFF3399, 0xCC0066, 0xFF6699, 0xCC3366, 0x990033, 0xFF0066, 0xFF3366, 0xCC0033, 0xFF0033, 0xFF0000,
    0xFF3333, 0xCC0000, 0xFF6666, 0xCC3333, 0x990000, 0xFF9999, 0xCC6666, 0x993333, 0x660000, 0xFFCCCC, 0xCC9999, 0x996666,
    0x663333, 0x330000, 0xFF3300, 0xFF6633, 0xCC3300, 0xFF6600, 0xFF9966, 0xCC6633, 0x993300, 0xFF9933, 0xCC6600, 0xFF9900,
    0xFFCC99, 0xCC9966, 0x996633, 0x663300, 0xFFCC66, 0xCC9933, 0x996600, 0xFFCC33, 0xCC9900, 0xFFCC00, 0xFFFF00, 0xFFFF33,
    0xCCCC00, 0xFFFF66, 0xCCCC33, 0x999900, 0xFFFF99, 0xCCCC66, 0x999933, 0x666600, 0xFFFFCC, 0xCCCC99, 0x999966, 0x666633,
    0x333300, 0xCCFF00, 0xCCFF33, 0x99CC00, 0xCCFF66, 0x99CC33, 0x669900, 0xCCFF99, 0x99CC66, 0x669933, 0x336600, 0x99FF00,
    0x99FF33, 0x66CC00, 0x99FF66, 0x66CC33, 0x339900, 0x66FF00, 0x66FF33, 0x33CC00, 0x33FF00, 0x00FF00, 0x33FF33, 0x00CC00,
    0x66FF66, 0x33CC33, 0x009900, 0x99FF99, 0x66CC66, 0x339933, 0x006600, 0xCCFFCC, 0x99CC99, 0x669966, 0x336633, 0x003300,
    0x00FF33, 0x33FF66, 0x00CC33, 0x00FF66, 0x66FF99, 0x33CC66, 0x009933, 0x33FF99, 0x00CC66, 0x00FF99, 0x99FFCC, 0x66CC99,
    0x339966, 0x006633, 0x66FFCC, 0x33CC99, 0x009966, 0x33FFCC, 0x00CC99, 0x00FFCC, 0x00FFFF, 0x33FFFF, 0x00CCCC, 0x66FFFF,
    0x33CCCC, 0x009999, 0x99FFFF, 0x66CCCC, 0x339999, 0x006666, 0xCCFFFF, 0x99CCCC, 0x669999, 0x336666, 0x003333, 0x00CCFF,
    0x33CCFF, 0x0099CC, 0x66CCFF, 0x3399CC, 0x006699, 0x99CCFF, 0x6699CC, 0x336699, 0x003366, 0x0099FF, 0x3399FF, 0x0066CC,
    0x6699FF, 0x3366CC, 0x003399, 0x0066FF, 0x3366FF, 0x0033CC, 0x0033FF, 0x0000FF, 0x3333FF, 0x0000CC, 0x6666FF, 0x3333CC,
    0x000099, 0x9999FF, 0x6666CC, 0x333399, 0x000066, 0xCCCCFF, 0x9999CC, 0x666699, 0x333366, 0x000033, 0x3300FF, 0x6633FF,
    0x3300CC, 0x6600FF, 0x9966FF, 0x6633CC, 0x330099, 0x9933FF, 0x6600CC, 0x9900FF, 0xCC99FF, 0x9966CC, 0x663399, 0x330066,
    0xCC66FF, 0x9933CC, 0x660099, 0xCC33FF, 0x9900CC, 0xCC00FF, 0xFFFFFF, 0xCCCCCC, 0x999999, 0x666666, 0x333333, 0x000000,
};
// The custom cells take the numbers 216 to 227, directly after the web colours. CustomColors()
// must hold at least this many entries, because GetCellColor indexes it up to 11.
constexpr int kWebCustomCount = 12;

} // namespace

CWebColorPopup::CWebColorPopup(CTextEditView* view, const QString& defaultText, const QString& customText)
    : CColorPopup(kDefaultColor, view, defaultText, customText), m_view(view)
{
}

void CWebColorPopup::InitGrid()
{
    // The base setup runs first so that the values below replace whatever it set: 216 + 12 = 228
    // cells.
    CGridPopup::InitGrid();
    SetGrid(static_cast<int>(kWebColorsRgb.size()) + kWebCustomCount, 12);
    m_customCount = kWebCustomCount;
    // No cell from 0 to 227 has this number, so the popup opens without a marked colour.
    m_marked = -1;
}

// Cells 0 to 215 read the table, 216 to 227 the custom colours, and every other number, such as
// the top cell, gives the current colour.
quint32 CWebColorPopup::GetCellColor(int cell) const
{
    const int webCount = static_cast<int>(kWebColorsRgb.size());
    // The table has red in the high byte while a COLORREF has it in the low one: cell 15,
    // 0xFF00CC, becomes 0xCC00FF. Custom colours are returned unconverted, so they must already be
    // in COLORREF order.
    if (cell >= 0 && cell < webCount)
        return RgbToColorRef(kWebColorsRgb[static_cast<std::size_t>(cell)]);
    if (cell >= webCount && cell < webCount + kWebCustomCount)
        return CustomColors()[static_cast<std::size_t>(cell - webCount)];
    return m_current;
}

// The top cell serves as a readout of the hot cell, so it has to be repainted whenever m_hot
// changes. The other cells keep the colour popup's drawing.
void CWebColorPopup::DrawCell(QPainter& painter, int cell)
{
    if (cell != kTopCell) {
        CColorPopup::DrawCell(painter, cell);
        return;
    }
    QRect rect;
    // Without a rectangle for the top cell nothing is drawn, and the top text stays as it was.
    if (!GetCellRect(kTopCell, rect))
        return;
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Dark));
    // The frame lies one pixel plus m_margin outside the cell, which leaves a gap of m_margin
    // around the face filled below.
    painter.drawRect(rect.adjusted(-1 - m_margin, -1 - m_margin, m_margin, m_margin));
    const QRect face = rect.adjusted(-1, -1, 1, 1);
    QString text;
    if (m_hot == kTopCell) {
        painter.fillRect(face, colours.color(QPalette::Highlight));
        text = QStringLiteral("Cancel");
    } else {
        painter.fillRect(face, Qt::white);
        // Before a colour is hot (and while "More..." is) the cell stays empty.
        if (m_hot >= 0 && m_hot < m_count)
            text = WebColorText(GetCellColor(m_hot));
    }
    painter.setPen(Qt::black);
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, text);
    // An empty readout passes the present TopText() back, so the stored text is never replaced by
    // an empty one.
    SetTopText(text.isEmpty() ? TopText() : text);
}

void CWebColorPopup::EndSelection(int code)
{
    // ChooseColor may return a different code from the one passed in, and all that follows goes by
    // its result.
    code = ChooseColor(code, true);
    // After this code no member may be touched, not even to call the base class.
    if (code == kSelectionGone)
        return;
    // The text is replaced before the base class ends the popup, while m_view and m_current can
    // still be read. Any code but kSelectionOk, or a null view, leaves the text unchanged.
    if (code == kSelectionOk && m_view != nullptr)
        ReplaceViewSelection(m_view, WebColorText(m_current));
    // This goes straight to the grid popup's ending and passes over CColorPopup's, since the
    // choice has been dealt with above.
    CGridPopup::EndSelection(code);
}
