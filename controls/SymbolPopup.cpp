// The symbol popup.
#include "controls/SymbolPopup.h"

#include "core/textview/TextEditView.h"
#include "core/util/Log.h"

#include <QPainter>

#include <array>

namespace {

// Offers a fixed table of characters as a grid and writes the chosen one's HTML entity into the
// text view. A cell number is an index into the table, so drawing, tooltip and insertion all look
// up the same entry. Moving the hot cell only repaints and changes the tooltip; the view is
// changed in EndSelection, when the choice is confirmed.
struct HtmlSymbol {
    // One UTF-16 unit, so a character above U+FFFF does not fit here.
    char16_t character;
    const char* entity;
};

// The order here is the order of the cells. The array size has to follow the number of entries:
// one too many does not compile, one too few leaves a zeroed entry that shows as an extra cell.
constexpr std::array<HtmlSymbol, 140> kHtmlSymbols = {{
    {0x22, "&quot;"}, {0x27, "&apos;"}, {0x3C, "&lt;"}, {0x3E, "&gt;"},
    {0xA1, "&iexcl;"}, {0xA2, "&cent;"}, {0xA3, "&pound;"}, {0x20AC, "&euro;"},
    {0xA5, "&yen;"}, {0xA6, "&brvbar;"}, {0xA7, "&sect;"}, {0xA8, "&uml;"}, {0xA9, "&copy;"}, {0xAA, "&ordf;"},
    {0xAB, "&laquo;"}, {0xAC, "&not;"},
    {0xAE, "&reg;"}, {0xAF, "&macr;"}, {0xB0, "&deg;"}, {0xB1, "&plusmn;"}, {0xB2, "&sup2;"}, {0xB3, "&sup3;"},
    {0xB4, "&acute;"}, {0xB5, "&micro;"}, {0xB6, "&para;"}, {0xB7, "&middot;"}, {0xB8, "&cedil;"},
    {0xB9, "&sup1;"}, {0xBA, "&ordm;"}, {0xBB, "&raquo;"}, {0xBC, "&frac14;"}, {0xBD, "&frac12;"},
    {0xBE, "&frac34;"}, {0xBF, "&iquest;"},
    {0xD7, "&times;"}, {0xF7, "&divide;"},
    {0xC0, "&Agrave;"}, {0xC1, "&Aacute;"}, {0xC2, "&Acirc;"}, {0xC3, "&Atilde;"}, {0xC4, "&Auml;"},
    {0xC5, "&Aring;"}, {0xC6, "&AElig;"}, {0xC7, "&Ccedil;"}, {0xC8, "&Egrave;"}, {0xC9, "&Eacute;"},
    {0xCA, "&Ecirc;"}, {0xCB, "&Euml;"}, {0xCC, "&Igrave;"}, {0xCD, "&Iacute;"}, {0xCE, "&Icirc;"},
    {0xCF, "&Iuml;"}, {0xD0, "&ETH;"}, {0xD1, "&Ntilde;"}, {0xD2, "&Ograve;"}, {0xD3, "&Oacute;"},
    {0xD4, "&Ocirc;"}, {0xD5, "&Otilde;"}, {0xD6, "&Ouml;"},
    {0xD8, "&Oslash;"}, {0xD9, "&Ugrave;"}, {0xDA, "&Uacute;"}, {0xDB, "&Ucirc;"}, {0xDC, "&Uuml;"},
    {0xDD, "&Yacute;"}, {0xDE, "&THORN;"}, {0xDF, "&szlig;"}, {0xE0, "&agrave;"}, {0xE1, "&aacute;"},
    {0xE2, "&acirc;"}, {0xE3, "&atilde;"}, {0xE4, "&auml;"}, {0xE5, "&aring;"}, {0xE6, "&aelig;"},
    {0xE7, "&ccedil;"}, {0xE8, "&egrave;"}, {0xE9, "&eacute;"}, {0xEA, "&ecirc;"}, {0xEB, "&euml;"},
    {0xEC, "&igrave;"}, {0xED, "&iacute;"}, {0xEE, "&icirc;"}, {0xEF, "&iuml;"}, {0xF0, "&eth;"},
    {0xF1, "&ntilde;"}, {0xF2, "&ograve;"}, {0xF3, "&oacute;"}, {0xF4, "&ocirc;"}, {0xF5, "&otilde;"},
    {0xF6, "&ouml;"},
    {0xF8, "&oslash;"}, {0xF9, "&ugrave;"}, {0xFA, "&uacute;"}, {0xFB, "&ucirc;"}, {0xFC, "&uuml;"},
    {0xFD, "&yacute;"}, {0xFE, "&thorn;"}, {0xFF, "&yuml;"},
    {0x2122, "&trade;"},
    {0x393, "&Gamma;"}, {0x394, "&Delta;"}, {0x398, "&Theta;"}, {0x39B, "&Lambda;"}, {0x39E, "&Xi;"},
    {0x3A0, "&Pi;"}, {0x3A3, "&Sigma;"}, {0x3A6, "&Phi;"}, {0x3A8, "&Psi;"}, {0x3A9, "&Omega;"},
    {0x3B1, "&alpha;"}, {0x3B2, "&beta;"}, {0x3B3, "&gamma;"}, {0x3B4, "&delta;"}, {0x3B5, "&epsilon;"},
    {0x3B6, "&zeta;"}, {0x3B7, "&eta;"}, {0x3B8, "&theta;"}, {0x3B9, "&iota;"}, {0x3BA, "&kappa;"},
    {0x3BB, "&lambda;"}, {0x3BC, "&mu;"}, {0x3BD, "&nu;"}, {0x3BE, "&xi;"}, {0x3BF, "&omicron;"},
    {0x3C0, "&pi;"}, {0x3C1, "&rho;"}, {0x3C2, "&sigmaf;"}, {0x3C3, "&sigma;"}, {0x3C4, "&tau;"},
    {0x3C5, "&upsilon;"}, {0x3C6, "&phi;"}, {0x3C8, "&psi;"}, {0x3C9, "&omega;"},
    {0x3D1, "&thetasym;"}, {0x3D2, "&upsih;"}, {0x3D6, "&piv;"},
    {0x2660, "&spades;"}, {0x2663, "&clubs;"}, {0x2665, "&hearts;"}, {0x2666, "&diams;"},
}};

} // namespace

CSymbolPopup::CSymbolPopup(CTextEditView* view) : CGridPopup(view, QString(), QString()), m_view(view) {}

int CSymbolPopup::SymbolCount()
{
    return static_cast<int>(kHtmlSymbols.size());
}

QString CSymbolPopup::CellCharacter(int cell)
{
    // Tested before the cast, which would turn a negative cell into a huge index.
    if (cell < 0 || cell >= SymbolCount())
        return {};
    return QString(QChar(kHtmlSymbols[static_cast<std::size_t>(cell)].character));
}

QString CSymbolPopup::CellEntity(int cell)
{
    if (cell < 0 || cell >= SymbolCount())
        return {};
    return QString::fromLatin1(kHtmlSymbols[static_cast<std::size_t>(cell)].entity);
}

void CSymbolPopup::InitGrid()
{
    CGridPopup::InitGrid();
    SetGrid(SymbolCount(), 10);
    // Only ever raises the cell size, so that a large font still fits: a font height of 20 asks
    // for cells of at least 26.
    m_cellSize = std::max(m_cellSize, QFontMetrics(font()).height() + 6);
}

void CSymbolPopup::SetHotCell(int cell)
{
    // A cell outside the grid is ignored rather than clearing the choice, so the last hot symbol
    // stays hot and can still be confirmed.
    if (cell < 0 || cell >= m_count || cell == m_hot)
        return;
    CGridPopup::SetHotCell(cell);
    // Just the two cells whose colour changes are repainted. Both members are read after the base
    // call, which moves the hot cell.
    RedrawCell(m_prevHot);
    RedrawCell(m_hot);
    setToolTip(CellEntity(m_hot));
}

void CSymbolPopup::DrawCell(QPainter& painter, int cell)
{
    QRect rect;
    if (cell < 0 || !GetCellRect(cell, rect))
        return;
    // One pixel is left free on each side, so neighbouring faces do not touch: a cell of 26 by 26
    // gets a face of 24 by 24.
    const QRect face = rect.adjusted(1, 1, -1, -1);
    painter.fillRect(face, cell == m_hot ? palette().color(QPalette::Highlight) : QColor(Qt::white));
    painter.setPen(Qt::black);
    painter.drawText(face, Qt::AlignCenter, CellCharacter(cell));
}

void CSymbolPopup::EndSelection(int code)
{
    // A confirmation without a hot cell or a view inserts nothing and is turned into a cancel, so
    // the base class receives the outcome that really took place.
    if (code == kSelectionOk && m_hot >= 0 && m_hot < m_count && m_view != nullptr)
        ReplaceViewSelection(m_view, CellEntity(m_hot));
    else
        code = kSelectionCancel;
    CGridPopup::EndSelection(code);
}
