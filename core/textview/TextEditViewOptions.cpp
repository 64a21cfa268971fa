// The settings a text view reads at the moment of use, and the view options built from them.
#include "core/textview/TextEditView.h"

#include "core/settings/AppSettings.h"
#include "core/document/Document.h"
#include "core/language/LexerMap.h"

// Returns null both for an unknown list and for an id missing from it, so callers test the result
// before use.
const ItemStyle* CTextEditView::FindThemeItem(const QString& list, int id)
{
    const LexerInfo* lexer = FindLexer(list);
    return lexer != nullptr ? lexer->styles.FindById(id) : nullptr;
}

bool CTextEditView::ShowLastFoldLine() const
{
    // A view without a document, or a document without a lexer, counts as not showing the line.
    const CDocument* doc = GetDocument();
    return doc != nullptr && doc->CachedLexer() != nullptr && doc->CachedLexer()->showLastFoldLine;
}

const TextViewSettings& CTextEditView::ViewSettings()
{
    return Settings->textView;
}

QByteArray CTextEditView::WordChars()
{
    return ViewSettings().wordChars.toUtf8();
}

bool CTextEditView::ShowContextButton()
{
    return Settings->showCtxButton;
}

MarkOptions CTextEditView::InstantHighlightOptions()
{
    MarkOptions options;
    options.matchCase = ViewSettings().highlightMatchCase;
    options.wholeWord = ViewSettings().highlightMatchWord;
    return options;
}

void CTextEditView::ApplyViewOptions()
{
    const TextViewSettings& tv = ViewSettings();
    ShowMargin(TextViewIds::MarginChangeBar, tv.showChangeBar);
    ShowMargin(TextViewIds::MarginLineNumber, tv.showLineNumber);
    ShowMargin(TextViewIds::MarginBookmark, tv.showBookmark);
    ShowMargin(TextViewIds::MarginFold, tv.showFold);
    const ScintillaCalls calls = Calls();
    calls.SetEdgeColumn(tv.rigtEdgeWidth);
    // showRightEdge decides first: when it is off, bgColorEdgeMode has no effect.
    calls.SetEdgeMode(!tv.showRightEdge ? EDGE_NONE : tv.bgColorEdgeMode ? EDGE_BACKGROUND : EDGE_LINE);
    calls.SetViewWS(tv.showSpaces ? SCWS_VISIBLEALWAYS : SCWS_INVISIBLE);
    calls.SetViewEOL(tv.showLineEnds);
    calls.SetIndentationGuides(tv.showIndentGuid ? SC_IV_LOOKBOTH : SC_IV_NONE);
    calls.SetWrapVisualFlags(tv.wrapSymPos);
    calls.SetWordChars(WordChars().constData());
    // The background colour comes from the theme, so without this item the caret line settings are
    // left as they were.
    if (const ItemStyle* caretLine = FindThemeItem(QStringLiteral("TextEditor"), kCaretLineItem))
        SetCaretLine(tv.hilightCurLine, caretLine->background);
}

void CTextEditView::FollowSettingsChanges()
{
    // The unique connection lets this be called repeatedly without OnSettingsChanged running
    // several times per change. Qt can only detect duplicates for member function slots, so a
    // lambda would not do here.
    connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, this, &CTextEditView::OnSettingsChanged,
            Qt::UniqueConnection);
}

void CTextEditView::OnSettingsChanged(SettingsSections sections)
{
    if (sections.testFlag(SettingsSection::Styles)) {
        CDocument* doc = GetDocument();
        // A null lexer is passed on when there is no document. Recolouring follows, so that text
        // already styled is styled again under the new settings.
        ApplyLanguage(doc != nullptr ? doc->CachedLexer() : nullptr);
        Recolourise();
    }
    if (sections.testFlag(SettingsSection::TextView)) {
        ApplyViewOptions();
        const bool multiple = ViewSettings().enableMultiSel;
        const ScintillaCalls calls = Calls();
        // Selections are cleared only when the mode really changes; any other text view setting
        // leaves the user's selection alone. Clearing comes before the switch, so no extra
        // selections outlive multiple selection being turned off.
        if (calls.MultipleSelection() != multiple) {
            calls.ClearSelections();
            calls.SetMultipleSelection(multiple);
        }
    }
}

int CDocument::NewDocLineFeed()
{
    return Settings->newDoc.newDocLineFeed;
}

QString CDocument::NewDocEncoding()
{
    return Settings->newDoc.newDocEncoding;
}

