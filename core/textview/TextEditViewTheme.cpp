// Text view styling: the default style, colour themes, fold markers, languages, tabs and folding.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/settings/SettingsTextView.h"
#include "core/language/StyleList.h"
#include "core/types/ScintillaLimits.h"

#include <algorithm>

namespace {

struct FoldSymbols {
    int marker;
    int symbols[4];   // by "foldStyle" 0 to 3
};

// One row for each marker of the fold margin, one column for each fold style. Styles 2 and 3 cross
// the first two: 2 has boxes with curved corners, 3 has circles with square ones.
constexpr FoldSymbols kFoldSymbols[] = {
    {QsciScintillaBase::SC_MARKNUM_FOLDER,
     {QsciScintillaBase::SC_MARK_BOXPLUS, QsciScintillaBase::SC_MARK_CIRCLEPLUS, QsciScintillaBase::SC_MARK_BOXPLUS,
      QsciScintillaBase::SC_MARK_CIRCLEPLUS}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPEN,
     {QsciScintillaBase::SC_MARK_BOXMINUS, QsciScintillaBase::SC_MARK_CIRCLEMINUS, QsciScintillaBase::SC_MARK_BOXMINUS,
      QsciScintillaBase::SC_MARK_CIRCLEMINUS}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEREND,
     {QsciScintillaBase::SC_MARK_BOXPLUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEPLUSCONNECTED,
      QsciScintillaBase::SC_MARK_BOXPLUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEPLUSCONNECTED}},
    {QsciScintillaBase::SC_MARKNUM_FOLDEROPENMID,
     {QsciScintillaBase::SC_MARK_BOXMINUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEMINUSCONNECTED,
      QsciScintillaBase::SC_MARK_BOXMINUSCONNECTED, QsciScintillaBase::SC_MARK_CIRCLEMINUSCONNECTED}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERSUB,
     {QsciScintillaBase::SC_MARK_VLINE, QsciScintillaBase::SC_MARK_VLINE, QsciScintillaBase::SC_MARK_VLINE,
      QsciScintillaBase::SC_MARK_VLINE}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERMIDTAIL,
     {QsciScintillaBase::SC_MARK_TCORNER, QsciScintillaBase::SC_MARK_TCORNERCURVE,
      QsciScintillaBase::SC_MARK_TCORNERCURVE, QsciScintillaBase::SC_MARK_TCORNER}},
    {QsciScintillaBase::SC_MARKNUM_FOLDERTAIL,
     {QsciScintillaBase::SC_MARK_LCORNER, QsciScintillaBase::SC_MARK_LCORNERCURVE,
      QsciScintillaBase::SC_MARK_LCORNERCURVE, QsciScintillaBase::SC_MARK_LCORNER}},
};

} // namespace

// The two colours go to DefineMarker in the opposite order from the bookmark and the line markers,
// so a fold symbol takes the item's background where those take its foreground. A style outside 0
// to 3 in the settings is clamped, as it indexes the symbol table.
void CTextEditView::ApplyFoldMarkerStyle(int fore, int back)
{
    const int style = std::clamp(ViewSettings().foldStyle, 0, 3);
    for (const FoldSymbols& fold : kFoldSymbols)
        DefineMarker(fold.marker, fold.symbols[style], back, fore);
    Calls().SetFoldFlags(SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

void CTextEditView::SetLexerId(int lexerId)
{
    Calls().SetLexer(lexerId);
    // A language whose id names no lexer of the view has its text styled by none: the view says so as for a text
    // without a language, so what tells code from text (the typing aids, the fold highlight) takes it for text.
    if (lexerId != SCLEX_CONTAINER && lexerId != SCLEX_NULL && Calls().LexerLanguage() == "null")
        Calls().SetLexer(SCLEX_NULL);
    // This reads the lexer back from the view, so it has to come after the fall back to SCLEX_NULL
    // above.
    HighlightFoldBlockIfFolded();
}

void CTextEditView::HighlightFoldBlockIfFolded()
{
    // Without a lexer that folds the lines have no fold levels and the caret is in no fold block to
    // highlight, while looking for it scans back from the caret's line to the first at each paint of the margins.
    const ScintillaCalls calls = Calls();
    const int lexer = calls.Lexer();
    calls.MarkerEnableHighlight(lexer != SCLEX_CONTAINER && lexer != SCLEX_NULL);
}

void CTextEditView::SetProperty(const QString& name, const QString& value)
{
    // The converted bytes are held in locals because Scintilla is handed bare pointers into them.
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    Calls().SetProperty(key.constData(), text.constData());
}

QString CTextEditView::GetProperty(const QString& name)
{
    const QByteArray key = name.toUtf8();
    return QString::fromUtf8(Calls().Property(key.constData()));
}

// Closes the fold headers of one level, counted from 1, and leaves the others open; level 0 just
// opens everything.
void CTextEditView::FoldToLevel(int level)
{
    const ScintillaCalls calls = Calls();
    // ToggleFold only flips a fold, so everything is opened first; otherwise a header already
    // closed would be opened by the loop.
    calls.FoldAll(SC_FOLDACTION_EXPAND);
    if (level == 0)
        return;
    const sptr_t lines = GetLineCount();
    for (sptr_t line = 0; line < lines; ++line) {
        const int foldLevel = calls.FoldLevel(line);
        if ((foldLevel & SC_FOLDLEVELHEADERFLAG) == 0)
            continue;
        // The stored level starts at SC_FOLDLEVELBASE (0x400) and carries flags above the number.
        // A header with 0x2401 gives 0x2001, masked to 1, plus 1: it is closed for level 2.
        if (((foldLevel - SC_FOLDLEVELBASE) & SC_FOLDLEVELNUMBERMASK) + 1 != level)
            continue;
        calls.ToggleFold(line);
        if (ShowLastFoldLine() && !calls.FoldExpanded(line)) {
            // The fold's last line is shown again although its parent is closed, so the closing
            // line of the block stays in sight.
            const sptr_t last = calls.LastChild(line, -1);
            calls.ShowLines(last, last);
        }
    }
}

void CTextEditView::ToggleCurrentFold()
{
    sptr_t line = GetCurrentLine();
    const ScintillaCalls calls = Calls();
    // Inside a block the fold to toggle is the one that holds the line. A line outside any fold
    // has the parent -1, and nothing happens.
    if ((calls.FoldLevel(line) & SC_FOLDLEVELHEADERFLAG) == 0)
        line = calls.FoldParent(line);
    if (line >= 0)
        calls.ToggleFold(line);
}

void CTextEditView::Recolourise()
{
    Calls().ClearDocumentStyle();
    // An end of -1 stands for the end of the text, so the whole document is styled anew.
    Calls().Colourise(0, -1);
}

// ---- styles and themes -------------------------------------------------------------------------------

namespace {

constexpr int kDefaultStyleItem = 32;
// In the theme's numbering this is indicator 9 (209 less 200). Its transparency is fixed by the
// next constant, whatever the theme says.
constexpr int kMatchingTagItem = 209;
constexpr int kMatchingTagAlpha = 80;
constexpr int kHypertextLexer = 4;

// The range checks and clamps below use the program's own limits; the build stops here if they no
// longer agree with Scintilla's header.
static_assert(ScintillaLimits::LastStyle == QsciScintillaBase::STYLE_MAX
              && ScintillaLimits::LastIndicator == QsciScintillaBase::INDIC_MAX
              && ScintillaLimits::OpaqueAlpha == QsciScintillaBase::SC_ALPHA_OPAQUE
              && ScintillaLimits::NoAlpha == QsciScintillaBase::SC_ALPHA_NOALPHA);

bool IsStyleNumber(int id)
{
    return id >= 0 && id <= ScintillaLimits::LastStyle;
}

// Theme items number indicators from 200 and markers from 300.
bool IsIndicatorItem(int id)
{
    return id >= 200 && id <= 200 + ScintillaLimits::LastIndicator;
}

bool IsMarkerItem(int id)
{
    return id >= 300 && id <= 300 + ScintillaLimits::LastMarker;
}

// Each colour of a theme item reaches Scintilla only when it is set: "not set" keeps what the view has.
template <typename Setter>
void ApplyIfSet(int colour, Setter&& set)
{
    if (IsColorSet(colour))
        set(colour);
}

// The pointer leads into the lexer's own list, so it is not to be kept past that lexer. Null means
// there is no lexer of that name, and callers then skip the list.
const CStyleList* ThemeList(const char* name)
{
    const LexerInfo* lexer = FindLexer(QString::fromLatin1(name));
    return lexer != nullptr ? &lexer->styles : nullptr;
}

} // namespace

void CTextEditView::ResetDefaultStyle()
{
    if (const ItemStyle* item = FindThemeItem(QStringLiteral("TextEditor"), kDefaultStyleItem))
        ApplyStyle(*item);
    // This copies the default style over every other one, so it must run before the theme's and
    // the language's styles, which it would wipe out. It runs even when the theme has no default
    // item.
    Calls().StyleClearAll();
}

// Lays an item over the style the view already has: a colour, font, font style or size that is not
// set leaves the present value. Numbers that are not styles are ignored, as language lists come
// here unfiltered.
void CTextEditView::ApplyStyle(const ItemStyle& style)
{
    const ScintillaCalls calls = Calls();
    const int id = style.id;
    if (!IsStyleNumber(id))
        return;
    if (IsColorSet(style.background)) {
        calls.StyleSetBack(id, style.background);
        // The fill to the line's end goes with the background: without a background colour the
        // item's fillEol is not looked at.
        calls.StyleSetEOLFilled(id, style.fillEol);
    }
    if (IsColorSet(style.foreground))
        calls.StyleSetFore(id, style.foreground);
    if (!style.fontName.isEmpty() && style.fontName != QLatin1String("Default")) {
        const QByteArray font = style.fontName.toUtf8();
        calls.StyleSetFont(id, font.constData());
    }
    // Bits 1, 2 and 4 are bold, italic and underline, so 5 is bold and underlined. Zero turns all
    // three off, while a negative value leaves them alone.
    if (style.fontStyle >= 0) {
        calls.StyleSetBold(id, (style.fontStyle & 1) != 0);
        calls.StyleSetItalic(id, (style.fontStyle & 2) != 0);
        calls.StyleSetUnderline(id, (style.fontStyle & 4) != 0);
    }
    if (style.fontSize > 0)
        calls.StyleSetSize(id, std::min(style.fontSize, LargestFontSize));
}

void CTextEditView::ApplyIndicatorStyle(const ItemStyle& style)
{
    if (!IsIndicatorItem(style.id))
        return;
    const int indicator = style.id - 200;
    ApplyIfSet(style.background, [&](int colour) { Calls().IndicSetFore(indicator, colour); });
    const int alpha = style.id == kMatchingTagItem ? kMatchingTagAlpha : style.alpha;
    Calls().IndicSetAlpha(indicator, std::clamp(alpha, 0, ScintillaLimits::OpaqueAlpha));
}

// Sorts the items of the general theme list by number: below 200 styles, from 200 indicators, from
// 300 markers, from 400 the editor's colours. The highlight and line marker lists follow, so on a
// shared indicator or marker they have the last word.
void CTextEditView::ApplyTheme()
{
    SetupIndicators();
    const ScintillaCalls calls = Calls();
    const TextViewSettings& tv = ViewSettings();
    if (const CStyleList* list = ThemeList("TextEditor")) {
        for (const ItemStyle& item : *list) {
            const int id = item.id;
            if (id < 200) {
                ApplyStyle(item);
            } else if (id < 300) {
                ApplyIndicatorStyle(item);
            } else if (id < 400) {
                if (!IsMarkerItem(id))
                    continue;
                const int marker = id - 300;
                ApplyIfSet(item.background, [&](int colour) { calls.MarkerSetBack(marker, colour); });
                // Markers may go up to NoAlpha, one above the opaque value, which tells Scintilla
                // to draw without blending; indicators are clamped to the opaque value.
                calls.MarkerSetAlpha(marker, std::clamp(item.alpha, 0, ScintillaLimits::NoAlpha));
            } else {
                ApplyEditorColours(item);
            }
        }
    }
    if (const CStyleList* list = ThemeList("InstantHighlight")) {
        for (const ItemStyle& item : *list)
            ApplyIndicatorStyle(item);
    }
    ApplyLineMarkerStyles();
    if (tv.useBlockCaret) {
        calls.SetCaretStyle(CARETSTYLE_BLOCK);
    } else {
        calls.SetCaretStyle(CARETSTYLE_LINE);
        calls.SetCaretWidth(tv.caretWidth);
    }
}

void CTextEditView::ApplyEditorColours(const ItemStyle& item)
{
    const ScintillaCalls calls = Calls();
    const TextViewSettings& tv = ViewSettings();
    const int fore = item.foreground;
    const int back = item.background;
    switch (item.id) {
    case 421:
        ApplyIfSet(back, [&](int colour) { calls.CallTipSetBack(colour); });
        ApplyIfSet(fore, [&](int colour) { calls.CallTipSetFore(colour); });
        break;
    case 422: ApplyIfSet(fore, [&](int colour) { calls.CallTipSetForeHlt(colour); }); break;
    case 424:
        ApplyIfSet(back, [&](int colour) {
            // The fold markers have consecutive numbers from FOLDEREND to FOLDEROPEN, so the loop
            // reaches all seven. The colour shows on the caret's fold block only while
            // HighlightFoldBlockIfFolded has the highlight enabled.
            for (int marker = static_cast<int>(SC_MARKNUM_FOLDEREND); marker <= static_cast<int>(SC_MARKNUM_FOLDEROPEN); ++marker)
                calls.MarkerSetBackSelected(marker, colour);
        });
        break;
    case 425: DefineMarker(TextViewIds::MarkerBookmark, SC_MARK_BOOKMARK, fore, back); break;
    case 426:
        ApplyIfSet(back, [&](int colour) { calls.SetSelBack(true, colour); });
        // With the setting off the colour is passed but not used, and selected text keeps the
        // colours of its styles.
        ApplyIfSet(fore, [&](int colour) { calls.SetSelFore(tv.useCustSelBgColor, colour); });
        break;
    // The colour is passed on even when it is not set, because the call also carries whether the
    // line is highlighted.
    case 427: SetCaretLine(tv.hilightCurLine, back); break;
    case 428: ApplyIfSet(back, [&](int colour) { calls.SetCaretFore(colour); }); break;
    case 429: ApplyIfSet(back, [&](int colour) { calls.SetEdgeColour(colour); }); break;
    case 430:
        ApplyIfSet(back, [&](int colour) { calls.SetFoldMarginColour(true, colour); });
        ApplyIfSet(fore, [&](int colour) { calls.SetFoldMarginHiColour(true, colour); });
        break;
    case 431: ApplyFoldMarkerStyle(fore, back); break;
    default: break;
    }
}

void CTextEditView::ApplyLineMarkerStyles()
{
    const CStyleList* list = ThemeList("LineMarker");
    if (list == nullptr)
        return;
    for (const ItemStyle& item : *list) {
        if (!IsMarkerItem(item.id))
            continue;
        const int marker = item.id - 300;
        Calls().MarkerSetAlpha(marker, std::clamp(item.alpha, 0, ScintillaLimits::NoAlpha));
        // This symbol colours the background of the whole line instead of drawing a sign in the
        // margin.
        DefineMarker(marker, SC_MARK_BACKGROUND, item.foreground, item.background);
    }
}

// ---- languages ---------------------------------------------------------------------------------------

void CTextEditView::ApplyLanguage(LexerInfo* lexer)
{
    // The order matters: the reset spreads the default style, the theme goes over it, and the
    // language's styles come last. Without a language the view's lexer is not changed here.
    ResetDefaultStyle();
    ApplyTheme();
    if (lexer == nullptr) {
        HighlightFoldBlockIfFolded();
        return;
    }
    // Properties and keywords go to the lexer the view has at that moment, so it is chosen before
    // they are sent.
    SetLexerId(lexer->lexerId);
    if (lexer->lexerId != kHypertextLexer) {
        ApplyLanguageSettings(lexer);
        return;
    }
    // The hypertext lexer styles several languages in one text, so the settings of all four are
    // laid on it in turn; where two set the same style or property, the later one stays.
    for (const char* name : {"HTML", "Asp", "Jsp", "PHP"}) {
        if (LexerInfo* part = FindLexer(QString::fromLatin1(name)))
            ApplyLanguageSettings(part);
    }
}

void CTextEditView::ApplyLanguageSettings(LexerInfo* lexer)
{
    ApplyLexerProperties(lexer);
    ApplyLanguageStyles(lexer);
    ApplyKeywords(lexer);
}

void CTextEditView::ApplyLexerProperties(LexerInfo* lexer)
{
    for (const auto& [name, value] : lexer->properties)
        SetProperty(name, value);
}

void CTextEditView::ApplyLanguageStyles(LexerInfo* lexer)
{
    for (const ItemStyle& item : lexer->styles)
        ApplyStyle(item);
}

void CTextEditView::ApplyKeywords(LexerInfo* lexer)
{
    for (int list = 0; list < LexerInfo::KeywordListCount; ++list) {
        const QString words = lexer->GetKeywords(list);
        // An empty list is skipped, not sent, so in the hypertext case a later part does not erase
        // the words an earlier part put in that list.
        if (words.isEmpty())
            continue;
        const QByteArray bytes = words.toUtf8();
        Calls().SetKeyWords(list, bytes.constData());
    }
}

void CTextEditView::ApplyTabSettings(LexerInfo* lexer)
{
    if (lexer == nullptr)
        return;
    // A tab size of 0 or less becomes 1, and one too large becomes LargestTabSize.
    Calls().SetTabWidth(std::clamp(lexer->tabSize, 1, LexerInfo::LargestTabSize));
    Calls().SetUseTabs(!lexer->replaceTabBySpaces);
}
