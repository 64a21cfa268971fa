// The settings a text view reads at the moment of use.
#include "core/TextEditView.h"

#include "core/Document.h"

// Defaults until the settings object is wired in.
QByteArray CTextEditView::WordChars() { return QByteArrayLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"); }
bool CTextEditView::RoundBox() { return true; }
bool CTextEditView::EnableMultiSel() { return true; }
int CTextEditView::LineNumberWidthSetting() { return 30; }
bool CTextEditView::AlwaysHilightCurLine() { return true; }
bool CTextEditView::ShowIndentGuides() { return true; }
bool CTextEditView::ShowHyperlinks() { return true; }
bool CTextEditView::DoubleClickHighlights() { return true; }
bool CTextEditView::ShowCallTips() { return true; }
bool CTextEditView::ShowColourPreview() { return true; }
bool CTextEditView::ShowContextButton() { return true; }
int CTextEditView::FoldStyle() { return 0; }
bool CTextEditView::UseBlockCaret() { return false; }
// Used by ApplyTheme for the line caret; a block caret ignores it.
int CTextEditView::CaretWidth() { return 2; }
bool CTextEditView::HilightCurLine() { return true; }
bool CTextEditView::UseCustSelBgColor() { return false; }

// With both options on, marking "count" leaves "Count" and "counter" alone. The other fields keep
// the defaults of MarkOptions.
MarkOptions CTextEditView::InstantHighlightOptions()
{
    MarkOptions options;
    options.matchCase = true;
    options.wholeWord = true;
    return options;
}

// FoldToLevel asks this after each fold it toggles; false leaves the last line of a contracted
// fold hidden with the rest.
bool CTextEditView::ShowLastFoldLine() const
{
    return false;
}

void CTextEditView::ApplyViewOptions()
{
    ShowMargin(TextViewIds::MarginChangeBar, true);
    ShowMargin(TextViewIds::MarginLineNumber, true);
    ShowMargin(TextViewIds::MarginBookmark, true);
    ShowMargin(TextViewIds::MarginFold, true);
    // The column just places the edge; the mode sent next makes Scintilla draw it as a line.
    SendEditor(SCI_SETEDGECOLUMN, 120);
    SendEditor(SCI_SETEDGEMODE, EDGE_LINE);
    SendEditor(SCI_SETVIEWWS, SCWS_INVISIBLE);
    SendEditor(SCI_SETVIEWEOL, 0);
    SendEditor(SCI_SETINDENTATIONGUIDES, SC_IV_LOOKBOTH);
    SendEditor(SCI_SETWRAPVISUALFLAGS, 1);
    // The temporary byte array lives until the end of this statement, so its pointer stays valid
    // during the call.
    SendEditor(SCI_SETWORDCHARS, 0, WordChars().constData());
}

void CTextEditView::ResetDefaultStyle()
{
    // Copies Scintilla's default style over all the other styles, so colours set on single styles
    // before this call are lost.
    SendEditor(SCI_STYLECLEARALL);
}

void CTextEditView::ApplyTheme()
{
    SetupIndicators();
    // The width is sent for the line caret alone, since it has no effect on a block.
    if (UseBlockCaret()) {
        SendEditor(SCI_SETCARETSTYLE, CARETSTYLE_BLOCK);
    } else {
        SendEditor(SCI_SETCARETSTYLE, CARETSTYLE_LINE);
        SendEditor(SCI_SETCARETWIDTH, static_cast<uptr_t>(CaretWidth()));
    }
}

void CTextEditView::ApplyLanguage(LexerInfo* lexer)
{
    // The reset has to come first: whatever sets single styles must follow it, or it would be
    // wiped again.
    ResetDefaultStyle();
    ApplyTheme();
    if (lexer == nullptr)
        return;
}

void CTextEditView::ApplyTabSettings(LexerInfo*) {}
void CTextEditView::RefreshLineMarkers() {}

// CreateEditorDocument passes this number straight to SCI_SETEOLMODE, where 0 means CR LF, so it
// must stay one of Scintilla's line end modes.
int CDocument::NewDocLineFeed() { return 0; }
QString CDocument::NewDocEncoding() { return {}; }
