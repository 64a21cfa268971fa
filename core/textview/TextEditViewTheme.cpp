// Text view styling: the default style, colour themes, fold markers, languages, tabs and folding.
#include "core/textview/TextEditView.h"

#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/settings/SettingsTextView.h"
#include "core/language/StyleList.h"

#include <algorithm>

namespace {

struct FoldSymbols {
    int marker;
    int symbols[4];   // by "foldStyle" 0 to 3
};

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

void CTextEditView::ApplyFoldMarkerStyle(int fore, int back)
{
    const int style = std::clamp(ViewSettings().foldStyle, 0, 3);
    for (const FoldSymbols& fold : kFoldSymbols)
        DefineMarker(fold.marker, fold.symbols[style], back, fore);
    SendEditor(SCI_SETFOLDFLAGS, SC_FOLDFLAG_LINEAFTER_CONTRACTED);
}

void CTextEditView::SetLexerId(int lexerId)
{
    SendEditor(SCI_SETLEXER, static_cast<uptr_t>(lexerId));
}

void CTextEditView::SetProperty(const QString& name, const QString& value)
{
    const QByteArray key = name.toUtf8();
    const QByteArray text = value.toUtf8();
    SendEditor(SCI_SETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), text.constData());
}

QString CTextEditView::GetProperty(const QString& name)
{
    const QByteArray key = name.toUtf8();
    const sptr_t length = SendEditor(SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), sptr_t{0});
    QByteArray value(length + 1, '\0');
    SendEditor(SCI_GETPROPERTY, reinterpret_cast<uptr_t>(key.constData()), value.data());
    value.truncate(length);
    return QString::fromUtf8(value);
}

void CTextEditView::FoldToLevel(int level)
{
    SendEditor(SCI_FOLDALL, SC_FOLDACTION_EXPAND);
    if (level == 0)
        return;
    const sptr_t lines = GetLineCount();
    for (sptr_t line = 0; line < lines; ++line) {
        const sptr_t foldLevel = SendEditor(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line));
        if ((foldLevel & SC_FOLDLEVELHEADERFLAG) == 0)
            continue;
        if (((foldLevel - SC_FOLDLEVELBASE) & SC_FOLDLEVELNUMBERMASK) + 1 != level)
            continue;
        SendEditor(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
        if (ShowLastFoldLine() && SendEditor(SCI_GETFOLDEXPANDED, static_cast<uptr_t>(line)) == 0) {
            const sptr_t last = SendEditor(SCI_GETLASTCHILD, static_cast<uptr_t>(line), -1);
            SendEditor(SCI_SHOWLINES, static_cast<uptr_t>(last), last);
        }
    }
}

void CTextEditView::ToggleCurrentFold()
{
    sptr_t line = GetCurrentLine();
    if ((SendEditor(SCI_GETFOLDLEVEL, static_cast<uptr_t>(line)) & SC_FOLDLEVELHEADERFLAG) == 0)
        line = SendEditor(SCI_GETFOLDPARENT, static_cast<uptr_t>(line));
    if (line >= 0)
        SendEditor(SCI_TOGGLEFOLD, static_cast<uptr_t>(line));
}

void CTextEditView::Recolourise()
{
    SendEditor(SCI_CLEARDOCUMENTSTYLE);
    SendEditor(SCI_COLOURISE, 0, -1);
}

// ---- styles and themes -------------------------------------------------------------------------------

namespace {

constexpr int kDefaultStyleItem = 32;
constexpr int kMatchingTagItem = 209;
constexpr int kMatchingTagAlpha = 80;
constexpr int kHypertextLexer = 4;

bool InColourRange(int colour)
{
    return colour >= 0 && colour <= 0xFFFFFF;
}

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
    SendEditor(SCI_STYLECLEARALL);
}

void CTextEditView::ApplyStyle(const ItemStyle& style)
{
    const auto id = static_cast<uptr_t>(style.id);
    if (InColourRange(style.background)) {
        SendEditor(SCI_STYLESETBACK, id, style.background);
        SendEditor(SCI_STYLESETEOLFILLED, id, style.fillEol ? 1 : 0);
    }
    if (InColourRange(style.foreground))
        SendEditor(SCI_STYLESETFORE, id, style.foreground);
    if (!style.fontName.isEmpty() && style.fontName != QLatin1String("Default")) {
        const QByteArray font = style.fontName.toUtf8();
        SendEditor(SCI_STYLESETFONT, id, font.constData());
    }
    if (style.fontStyle >= 0) {
        SendEditor(SCI_STYLESETBOLD, id, (style.fontStyle & 1) != 0 ? 1 : 0);
        SendEditor(SCI_STYLESETITALIC, id, (style.fontStyle & 2) != 0 ? 1 : 0);
        SendEditor(SCI_STYLESETUNDERLINE, id, (style.fontStyle & 4) != 0 ? 1 : 0);
    }
    if (style.fontSize > 0)
        SendEditor(SCI_STYLESETSIZE, id, style.fontSize);
}

void CTextEditView::ApplyIndicatorStyle(const ItemStyle& style)
{
    const auto indicator = static_cast<uptr_t>(style.id - 200);
    SendEditor(SCI_INDICSETFORE, indicator, style.background);
    SendEditor(SCI_INDICSETALPHA, indicator, style.id == kMatchingTagItem ? kMatchingTagAlpha : style.alpha);
}

void CTextEditView::ApplyTheme()
{
    SetupIndicators();
    const TextViewSettings& tv = ViewSettings();
    if (const CStyleList* list = ThemeList("TextEditor")) {
        for (const ItemStyle& item : *list) {
            const int id = item.id;
            if (id < 200) {
                ApplyStyle(item);
            } else if (id < 300) {
                ApplyIndicatorStyle(item);
            } else if (id < 400) {
                SendEditor(SCI_MARKERSETBACK, static_cast<uptr_t>(id - 300), item.background);
                SendEditor(SCI_MARKERSETALPHA, static_cast<uptr_t>(id - 300), item.alpha);
            } else {
                switch (id) {
                case 421:
                    SendEditor(SCI_CALLTIPSETBACK, static_cast<uptr_t>(item.background));
                    SendEditor(SCI_CALLTIPSETFORE, static_cast<uptr_t>(item.foreground));
                    break;
                case 422: SendEditor(SCI_CALLTIPSETFOREHLT, static_cast<uptr_t>(item.foreground)); break;
                case 424:
                    for (int marker = static_cast<int>(SC_MARKNUM_FOLDEREND); marker <= static_cast<int>(SC_MARKNUM_FOLDEROPEN); ++marker)
                        SendEditor(SCI_MARKERSETBACKSELECTED, static_cast<uptr_t>(marker), item.background);
                    break;
                case 425:
                    DefineMarker(TextViewIds::MarkerBookmark, SC_MARK_BOOKMARK, item.foreground, item.background);
                    break;
                case 426:
                    SendEditor(SCI_SETSELBACK, 1, item.background);
                    SendEditor(SCI_SETSELFORE, tv.useCustSelBgColor ? 1 : 0, item.foreground);
                    break;
                case 427: SetCaretLine(tv.hilightCurLine, item.background); break;
                case 428: SendEditor(SCI_SETCARETFORE, static_cast<uptr_t>(item.background)); break;
                case 429: SendEditor(SCI_SETEDGECOLOUR, static_cast<uptr_t>(item.background)); break;
                case 430:
                    SendEditor(SCI_SETFOLDMARGINCOLOUR, 1, item.background);
                    SendEditor(SCI_SETFOLDMARGINHICOLOUR, 1, item.foreground);
                    break;
                case 431: ApplyFoldMarkerStyle(item.foreground, item.background); break;
                default: break;
                }
            }
        }
    }
    if (const CStyleList* list = ThemeList("InstantHighlight")) {
        for (const ItemStyle& item : *list)
            ApplyIndicatorStyle(item);
    }
    ApplyLineMarkerStyles();
    if (tv.useBlockCaret) {
        SendEditor(SCI_SETCARETSTYLE, CARETSTYLE_BLOCK);
    } else {
        SendEditor(SCI_SETCARETSTYLE, CARETSTYLE_LINE);
        SendEditor(SCI_SETCARETWIDTH, static_cast<uptr_t>(tv.caretWidth));
    }
}

void CTextEditView::ApplyLineMarkerStyles()
{
    const CStyleList* list = ThemeList("LineMarker");
    if (list == nullptr)
        return;
    for (const ItemStyle& item : *list) {
        const int marker = item.id - 300;
        if (marker < 0 || marker > 31)
            continue;
        SendEditor(SCI_MARKERSETALPHA, static_cast<uptr_t>(marker), item.alpha);
        DefineMarker(marker, SC_MARK_BACKGROUND, item.foreground, item.background);
    }
}

// ---- languages ---------------------------------------------------------------------------------------

void CTextEditView::ApplyLanguage(LexerInfo* lexer)
{
    ResetDefaultStyle();
    ApplyTheme();
    if (lexer == nullptr)
        return;
    SetLexerId(lexer->lexerId);
    if (lexer->lexerId != kHypertextLexer) {
        ApplyLanguageSettings(lexer);
        return;
    }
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
        if (words.isEmpty())
            continue;
        const QByteArray bytes = words.toUtf8();
        SendEditor(SCI_SETKEYWORDS, static_cast<uptr_t>(list), bytes.constData());
    }
}

void CTextEditView::ApplyTabSettings(LexerInfo* lexer)
{
    if (lexer == nullptr)
        return;
    SendEditor(SCI_SETTABWIDTH, static_cast<uptr_t>(lexer->tabSize));
    SendEditor(SCI_SETUSETABS, lexer->replaceTabBySpaces ? 0 : 1);
}
