// The multi-line editor of a find page's advanced mode.
#include "editing/find/FindAdvModeView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/services/TextViewMenuItem.h"

#include <QPalette>

#include <vector>

// Sets up a bare Scintilla editor that follows the palette's selection colours and moves its text
// in and out as QString. Text, SetText and InsertAtSelection convert to and from UTF-8, which
// relies on the UTF-8 code page chosen in ApplyEditorOptions.
CFindAdvModeView::CFindAdvModeView(QWidget* parent) : CSimpleEditView(parent) {}

void CFindAdvModeView::ApplyEditorOptions()
{
    CSimpleEditView::ApplyEditorOptions();
    // Scintilla's built-in popup is turned off so that it does not compete with the menu of
    // ShowContextMenu.
    Calls().UsePopUp(0);
    Calls().SetCodePage(SC_CP_UTF8);
    Calls().SetWrapMode(SC_WRAP_NONE);
    Calls().SetHScrollBar(false);
    Calls().SetVScrollBar(false);
    Calls().StyleSetFore(STYLE_DEFAULT, 0xB4B400);
    // Copies STYLE_DEFAULT to the other styles, so the text colour has to be set before this call.
    Calls().StyleClearAll();
    const QPalette colours = palette();
    // Scintilla wants colours with red in the low byte: red 255, green 128, blue 0 gives 0x0080FF.
    const auto bgr = [](const QColor& c) { return c.red() | (c.green() << 8) | (c.blue() << 16); };
    Calls().SetSelFore(true, bgr(colours.color(QPalette::HighlightedText)));
    Calls().SetSelBack(true, bgr(colours.color(QPalette::Highlight)));
    for (int margin = 0; margin <= 2; ++margin)
        Calls().SetMarginWidthN(margin, 0);
}

void CFindAdvModeView::ShowContextMenu(const QPoint& globalPos)
{
    const std::vector<TextViewMenuItem> items = {
        {CommandId::Copy, QStringLiteral("Copy"), -1, {}},
        {CommandId::Cut, QStringLiteral("Cut"), -1, {}},
        {CommandId::Paste, QStringLiteral("Paste"), -1, {}},
        {0, QString(), -1, {}},
        {CommandId::SelectAll, QStringLiteral("Select All"), -1, {}},
        {CommandId::OutputClearAll, QStringLiteral("Clear All"), -1, {}},
    };
    Services::Frame().ShowContextMenu(this, globalPos, items);
}

QString CFindAdvModeView::Text()
{
    return QString::fromUtf8(GetTextRangeA(0, GetLength()));
}

void CFindAdvModeView::SetText(const QString& text)
{
    Calls().SetText(text.toUtf8());
}

// With nothing selected, ReplaceSel inserts at the caret.
void CFindAdvModeView::InsertAtSelection(const QString& text)
{
    Calls().ReplaceSel(text.toUtf8());
    setFocus();
}
