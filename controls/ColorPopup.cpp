// The colour popup.
#include "controls/ColorPopup.h"

#include "controls/ColorPicker.h"
#include "core/textview/TextEditView.h"

#include "platform/Win32xx/WndBase.h"

#include <QColorDialog>
#include <QPointer>
#include <QPainter>

namespace {

// Shows a grid of 56 colour cells backed by one table, whose last 16 rows InitGrid refreshes from
// the shared custom colours before marking the cell of the current colour. Hovering moves the hot
// cell, and ending the selection turns that cell, or the answer of the colour dialog, into
// m_current. The result goes to the owner if it is a colour picker, then to the base. m_initial
// keeps the opening colour, so a cancel can put it back. Colours hold red in the low byte and are
// converted where Qt's own colour type is needed.
struct NamedColor {
    quint32 color;
    const char* name;
};

// Rows 40 to 55 take the custom colours each time a popup lays out its grid.
std::array<NamedColor, 56> g_namedColors = {{
    {0x000000, "Black"}, {0x002AA5, "Brown"}, {0x404000, "Dark Olive Green"}, {0x005500, "Dark Green"},
    {0x5E0000, "Dark Teal"}, {0x8B0000, "Dark blue"}, {0x82004B, "Indigo"}, {0x282828, "Dark grey"},
    {0x00008B, "Dark red"}, {0x2068FF, "Orange"}, {0x008B8B, "Dark yellow"}, {0x009300, "Green"},
    {0x8E8E38, "Teal"}, {0xFF0000, "Blue"}, {0xC07B7B, "Blue-grey"}, {0x666666, "Grey - 40"},
    {0x0000FF, "Red"}, {0x5BADFF, "Light orange"}, {0x32CD32, "Lime"}, {0x71B33C, "Sea green"},
    {0xD4FF7F, "Aqua"}, {0xC09E7D, "Light blue"}, {0x800080, "Violet"}, {0x7F7F7F, "Grey - 50"},
    {0xCBC0FF, "Pink"}, {0x00D7FF, "Gold"}, {0x00FFFF, "Yellow"}, {0x00FF00, "Bright green"},
    {0xD0E040, "Turquoise"}, {0xFFFFC0, "Skyblue"}, {0x480048, "Plum"}, {0xC0C0C0, "Light grey"},
    {0xE1E4FF, "Rose"}, {0x8CB4D2, "Tan"}, {0xE0FFFF, "Light yellow"}, {0x98FB98, "Pale green "},
    {0xEEEEAF, "Pale turquoise"}, {0x8B8368, "Pale blue"}, {0xFAE6E6, "Lavender"}, {0xFFFFFF, "White"},
    {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"},
    {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"},
    {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"},
    {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"}, {0, "Customized Color"},
}};

CColorPopup::ColorChooser& Chooser()
{
    // Built on first use and kept until SetColorChooser replaces it.
    static CColorPopup::ColorChooser chooser = [](quint32 initial, bool solidOnly, QWidget* parent)
        -> std::optional<quint32> {
        for (int i = 0; i < 16; ++i)
            QColorDialog::setCustomColor(i, Win32xx::ColorFromRef(CustomColors()[static_cast<std::size_t>(i)]));
        // Qt's dialog offers solid colours only, so both kinds of popup ask the same way.
        Q_UNUSED(solidOnly);
        const QColor chosen = QColorDialog::getColor(Win32xx::ColorFromRef(initial), parent);
        // Copied back before the cancel check, so custom colours edited in the dialog are kept
        // even when no colour is chosen; the next InitGrid shows them.
        for (int i = 0; i < 16; ++i)
            CustomColors()[static_cast<std::size_t>(i)] = Win32xx::RefFromColor(QColorDialog::customColor(i));
        if (!chosen.isValid())
            return std::nullopt;
        return Win32xx::RefFromColor(chosen);
    };
    return chooser;
}

} // namespace

quint32 RgbToColorRef(quint32 color)
{
    // 0xFF8000 becomes 0x0080FF: the outer bytes trade places and green stays. Anything above the
    // low 24 bits is dropped.
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}

std::array<quint32, 16>& CustomColors()
{
    static std::array<quint32, 16> colors = {0x000000, 0x6A240A, 0xA56E3A, 0xE63C00, 0x336600, 0x208060,
                                             0x008064, 0x0060A4, 0xFFFFFF, 0xE2FFFF, 0xA8F1FF, 0x00C0FF,
                                             0x0040FF, 0x0000C8, 0xB000B0, 0x408BB2};
    return colors;
}

QString WebColorText(quint32 color)
{
    // 0x2068FF gives "#ff6820". The zero fill keeps six digits when red is small: 0xFF0000 gives
    // "#0000ff".
    return QStringLiteral("#%1").arg(RgbToColorRef(color) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

CColorPopup::ColorChooser CColorPopup::SetColorChooser(ColorChooser chooser)
{
    // An empty function leaves the installed chooser in place, so such a call just reads it.
    // Passing the returned one back later restores it.
    ColorChooser previous = Chooser();
    if (chooser)
        Chooser() = std::move(chooser);
    return previous;
}

CColorPopup::CColorPopup(quint32 initial, QWidget* owner, const QString& defaultText, const QString& customText)
    : CGridPopup(owner, defaultText, customText), m_initial(initial), m_current(initial)
{
}

QString CColorPopup::ColorName(int cell)
{
    if (cell < 0 || cell >= static_cast<int>(g_namedColors.size()))
        return {};
    return QString::fromLatin1(g_namedColors[static_cast<std::size_t>(cell)].name);
}

void CColorPopup::InitGrid()
{
    CGridPopup::InitGrid();
    SetGrid(56, 8);
    m_customCount = 16;
    // The table is shared by all colour popups, so the custom rows are refreshed for each grid,
    // and before FindColor, which compares against them too.
    for (std::size_t i = 0; i < 16; ++i)
        g_namedColors[40 + i].color = CustomColors()[i];
    FindColor(m_current);
    setToolTip(QString());
}

quint32 CColorPopup::GetCellColor(int cell) const
{
    // A cell outside the table, such as a negative one, answers with the current colour instead of
    // reading out of bounds.
    if (cell < 0 || cell >= static_cast<int>(g_namedColors.size()))
        return m_current;
    return g_namedColors[static_cast<std::size_t>(cell)].color;
}

void CColorPopup::FindColor(quint32 color)
{
    // The default colour has its top byte set, which no named row has. Without a top cell it goes
    // through the search like any other value.
    if (color == kDefaultColor && HasTopCell()) {
        m_marked = kTopCell;
        return;
    }
    // The first match wins: white is marked at named cell 39 even though a custom cell may hold it
    // as well.
    for (int cell = 0; cell < m_count; ++cell) {
        if (GetCellColor(cell) == color) {
            m_marked = cell;
            return;
        }
    }
    // A colour outside the grid is marked on the bottom cell, as it can only have come from
    // elsewhere; -1 marks nothing.
    m_marked = HasBottomCell() ? kBottomCell : -1;
}

void CColorPopup::SetHotCell(int cell)
{
    CGridPopup::SetHotCell(cell);
    // Both the hot and the marked cell are drawn highlighted, so the old and new hot cells and the
    // marked one are repainted.
    RedrawCell(m_hot);
    RedrawCell(m_prevHot);
    RedrawCell(m_marked);
    if (m_hot >= 0)
        setToolTip(ColorName(m_hot));
}

void CColorPopup::DrawColorCell(QPainter& painter, int cell)
{
    QRect rect;
    if (!GetCellRect(cell, rect))
        return;
    const QPalette& colours = palette();
    // With 56 cells and 16 custom ones, cells 0 to 39 get a white ground and 40 to 55 a dark one.
    painter.fillRect(rect, cell < m_count - m_customCount ? QColor(Qt::white) : colours.color(QPalette::Dark));
    if (cell == m_hot || cell == m_marked)
        painter.fillRect(rect, colours.color(QPalette::Highlight));
    // An outline drawn with a one-pixel pen reaches one pixel past the rectangle on the right and
    // bottom, so 3 there and 2 at the left and top leave an even two-pixel border, where the
    // highlight shows.
    const QRect swatch = rect.adjusted(2, 2, -3, -3);
    painter.fillRect(swatch, Win32xx::ColorFromRef(GetCellColor(cell)));
    painter.setPen(colours.color(QPalette::Dark));
    painter.drawRect(swatch);
}

void CColorPopup::DrawCell(QPainter& painter, int cell)
{
    if (cell == kTopCell)
        return;
    if (cell != kBottomCell) {
        DrawColorCell(painter, cell);
        return;
    }
    QRect rect;
    if (!GetCellRect(kBottomCell, rect))
        return;
    const QPalette& colours = palette();
    painter.setPen(colours.color(QPalette::Dark));
    // A dark line directly above a light one looks like an engraved separator; the face with the
    // text starts 2 * m_margin below the cell's top to leave room for it.
    painter.drawLine(rect.left() + 2 * m_margin, rect.top(), rect.right() - 2 * m_margin, rect.top());
    painter.setPen(colours.color(QPalette::Light));
    painter.drawLine(rect.left() + 2 * m_margin, rect.top() + 1, rect.right() - 2 * m_margin, rect.top() + 1);
    const QRect face = rect.adjusted(0, 2 * m_margin, 0, 0);
    painter.fillRect(face, m_hot == kBottomCell ? colours.color(QPalette::Highlight) : QColor(Qt::white));
    painter.setPen(Qt::black);
    painter.drawText(face, Qt::AlignCenter | Qt::TextSingleLine, BottomText());
}

// Settles m_current and the final code from the incoming code and the hot cell. An OK on the
// bottom cell asks the dialog, an OK on a grid cell takes its colour, and everything else becomes
// a cancel.
int CColorPopup::ChooseColor(int code, bool solidOnly)
{
    if (code == kSelectionOk && m_hot == kBottomCell) {
        HideForDialog();
        // The dialog belongs to the owner's window: a child of the owner would be deleted under its own loop
        // when the owner closes meanwhile, and this popup with it.
        const QPointer<CColorPopup> alive(this);
        QWidget* dialogParent = parentWidget() != nullptr ? parentWidget()->window() : nullptr;
        const std::optional<quint32> chosen = Chooser()(m_initial, solidOnly, dialogParent);
        // The dialog ran its own event loop, in which this popup may have been deleted. No member
        // may be touched before this check.
        if (alive == nullptr)
            return kSelectionGone;
        // The mask keeps the 24 colour bits, so a chosen colour can't equal kDefaultColor.
        if (chosen)
            m_current = *chosen & 0xFFFFFF;
        else
            code = kSelectionCancel;
    } else if (code == kSelectionOk && m_hot >= 0 && m_hot < m_count) {
        m_current = GetCellColor(m_hot);
    } else {
        // No cell, or the top cell: nothing was chosen.
        code = kSelectionCancel;
    }
    // Covers a cancel passed in as well as one decided above.
    if (code == kSelectionCancel)
        m_current = m_initial;
    return code;
}

void CColorPopup::EndSelection(int code)
{
    code = ChooseColor(code, false);
    if (code == kSelectionGone)
        return;
    // The owner need not be a picker; the cast then gives null and the colour stays readable
    // through CurrentColor. A cancel also sets the colour, which is m_initial again. This comes
    // before the base call so the picker already holds its colour when the selection ends.
    if (auto* picker = dynamic_cast<CColorPicker*>(Owner()))
        picker->SetColor(m_current);
    CGridPopup::EndSelection(code);
}
