// The multi-line editor of a find page's advanced mode.
#include "editing/find/FindAdvModeView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/services/TextViewMenuItem.h"

#include <QPalette>

#include <vector>

CFindAdvModeView::CFindAdvModeView(QWidget* parent) : CSimpleEditView(parent) {}

void CFindAdvModeView::ApplyEditorOptions()
{
    CSimpleEditView::ApplyEditorOptions();
    SendEditor(SCI_USEPOPUP, 0);
    SendEditor(SCI_SETCODEPAGE, SC_CP_UTF8);
    SendEditor(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendEditor(SCI_SETHSCROLLBAR, 0);
    SendEditor(SCI_SETVSCROLLBAR, 0);
    SendEditor(SCI_STYLESETFORE, STYLE_DEFAULT, 0xB4B400);
    SendEditor(SCI_STYLECLEARALL);
    const QPalette colours = palette();
    const auto bgr = [](const QColor& c) { return static_cast<sptr_t>(c.red() | (c.green() << 8) | (c.blue() << 16)); };
    SendEditor(SCI_SETSELFORE, 1, bgr(colours.color(QPalette::HighlightedText)));
    SendEditor(SCI_SETSELBACK, 1, bgr(colours.color(QPalette::Highlight)));
    for (int margin = 0; margin <= 2; ++margin)
        SendEditor(SCI_SETMARGINWIDTHN, static_cast<uptr_t>(margin), 0);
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
    const QByteArray bytes = text.toUtf8();
    SendEditor(SCI_SETTEXT, 0, bytes.constData());
}

void CFindAdvModeView::InsertAtSelection(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    SendEditor(SCI_REPLACESEL, 0, bytes.constData());
    setFocus();
}
