// Completion lists from tags, language words, dictionary and document words, and the typing aids for
// brackets, quotes and tags.
#include "editing/typing/AutoCompHelper.h"

#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "editing/find/TextFinder.h"
#include "core/settings/AppSettings.h"
#include "editing/typing/TypingSettings.h"
#include "editing/typing/DictionaryWords.h"
#include "editing/typing/SmartIndent.h"
#include "editing/typing/TagsFile.h"

#include <QRegularExpression>
#include <QScopeGuard>

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

int CAutoCompHelper::s_lastSource = CAutoCompHelper::SourceTags;
sptr_t CAutoCompHelper::s_emptyListPosition = -1;
QString CAutoCompHelper::s_scopeWord;
bool CAutoCompHelper::s_openedBySeparator = false;

namespace {

using Sci = QsciScintillaBase;

constexpr int kMaxDocumentWordChars = 259;
constexpr int kMaxTagChars = 1024;
constexpr int kSclexD = 79;
// Far behind the caret (a large file the lexer does not style as the view goes): nothing is known
// cheaply, and styling that much at a key would stall it.
constexpr sptr_t kLongestUnstyledRun = 4096;
// A string that runs to the line's end without its closing quote.
constexpr int kSceCStringEol = 12;
constexpr int kSceDStringEol = 11;
// The HTML lexer's styles of a known and an unknown tag (the XML and PHP lexers share them).
constexpr int kSceHTag = 1;
constexpr int kSceHTagUnknown = 2;
constexpr int kSceHDoubleString = 6;
constexpr int kSceHSingleString = 7;
constexpr int kSceHValue = 19;
// Markdown's code spans, `code` and ``code``.
constexpr int kSceMarkdownCode = 19;
constexpr int kSceMarkdownCode2 = 20;

bool InList(int value, std::initializer_list<int> list)
{
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Whether a style of a language written mostly in prose is its running text, not code: Markdown's text
// beside its code spans and blocks, TeX's text, HTML's and XML's text between tags, a message's text in
// a translation file, Perl's and Ruby's documentation blocks.
bool IsProseStyle(sptr_t lexer, int style)
{
    switch (lexer) {
    case Sci::SCLEX_MARKDOWN:
        return !InList(style, {19, 20, 21});
    case Sci::SCLEX_TEX:
        return InList(style, {0, 5});
    case Sci::SCLEX_HTML:
    case Sci::SCLEX_XML:
        return style == 0;
    case Sci::SCLEX_PO:
        // A catalog holds messages and comments; outside its quotes stand only its three keywords.
        return true;
    case Sci::SCLEX_PERL:
    case Sci::SCLEX_RUBY:
        return style == 3;
    default:
        return false;
    }
}

// Whether every brace and quote of the language belongs to its text: TeX's groups and arguments
// (\section{...}) never open a block of code.
bool BracesBelongToText(sptr_t lexer)
{
    return lexer == Sci::SCLEX_TEX;
}

bool IsQuote(int ch)
{
    return ch == '"' || ch == '\'';
}

template <class Words>
void AddMatching(CompletionCandidates& list, const Words& words, const QString& typed, CompletionMatch match,
                 bool everyWord)
{
    for (const QString& word : words)
        if (everyWord || CompletesTypedWord(word, typed, match))
            list.Add(word);
}

} // namespace

LexerInfo* CAutoCompHelper::Lexer()
{
    CDocument* doc = m_view->GetDocument();
    return doc != nullptr ? doc->GetLexer() : nullptr;
}

int CAutoCompHelper::CharAt(sptr_t position)
{
    if (position < 0 || position >= m_view->GetLength())
        return -1;
    return static_cast<int>(static_cast<unsigned char>(m_view->Calls().CharacterAt(position)));
}

CAutoCompHelper::StyleClass CAutoCompHelper::ClassOf(sptr_t position)
{
    const sptr_t lexer = m_view->Calls().Lexer();
    const int style = m_view->Calls().StyleAt(position);
    if (lexer == Sci::SCLEX_CPP) {
        if (InList(style, {1, 2, 3, 15, 17, 18}))
            return StyleClass::Comment;
        if (style == 9)
            return StyleClass::Preprocessor;
        // Strings, characters, verbatim and raw strings (C++'s R"(...)", JavaScript's template literals),
        // regular expressions, triple-quoted and hash-quoted strings.
        if (InList(style, {6, 7, 13, 14, 20, 21, 22}))
            return StyleClass::String;
        if (style == kSceCStringEol)
            return StyleClass::OpenString;
    } else if (lexer == kSclexD) {
        if (InList(style, {1, 2, 3, 15, 16, 17}))
            return StyleClass::Comment;
        if (InList(style, {10, 12}))
            return StyleClass::String;
        if (style == kSceDStringEol)
            return StyleClass::OpenString;
    } else if (lexer == Sci::SCLEX_MARKDOWN && InList(style, {kSceMarkdownCode, kSceMarkdownCode2})) {
        // A code span inside a line of text (`f{x}`) is a literal there, never the start of a block; a fenced
        // block (```) is code, its style running on from the line above.
        const sptr_t lineStart = m_view->PositionFromLine(m_view->LineFromPosition(position));
        if (lineStart == 0 || !InList(m_view->Calls().StyleAt(lineStart - 1), {kSceMarkdownCode, kSceMarkdownCode2}))
            return StyleClass::String;
    }
    return StyleClass::Code;
}

CAutoCompHelper::StyleClass CAutoCompHelper::ClassByStyleName(sptr_t position)
{
    const LexerInfo* lexer = Lexer();
    const ItemStyle* item = lexer != nullptr ? lexer->styles.FindById(m_view->Calls().StyleAt(position)) : nullptr;
    if (item == nullptr)
        return StyleClass::Code;
    const auto named = [item](const char* word) { return item->name.contains(QLatin1String(word), Qt::CaseInsensitive); };
    if (named("Comment"))
        return StyleClass::Comment;
    if (named("String") || named("Character") || named("Here Document") || named("Regex"))
        return StyleClass::String;
    return StyleClass::Code;
}

CAutoCompHelper::StyleClass CAutoCompHelper::ContextAt(sptr_t position)
{
    const sptr_t lexer = m_view->Calls().Lexer();
    if (IsProseStyle(lexer, m_view->Calls().StyleAt(position)))
        return StyleClass::Prose;
    const StyleClass found = ClassOf(position);
    if (found == StyleClass::Code && lexer != Sci::SCLEX_CPP && lexer != kSclexD)
        return ClassByStyleName(position);
    return found;
}

bool CAutoCompHelper::WithoutLanguage()
{
    const sptr_t lexer = m_view->Calls().Lexer();
    return Lexer() == nullptr || lexer == Sci::SCLEX_CONTAINER || lexer == Sci::SCLEX_NULL;
}

CAutoCompHelper::StyleClass CAutoCompHelper::TypedInto(int ch)
{
    if (WithoutLanguage() || BracesBelongToText(m_view->Calls().Lexer()))
        return StyleClass::Prose;
    const sptr_t typed = m_view->GetCaret() - 1;
    if (typed < 0)
        return StyleClass::Code;
    // Far past the styled text nothing is known cheaply: the aids act as in code.
    if (typed - m_view->Calls().EndStyled() > kLongestUnstyledRun)
        return StyleClass::Code;
    // The character itself: a key typed at a time is styled at once, as at the next paint.
    m_view->Calls().EnsureStyledTo(typed + 1);
    const StyleClass own = ContextAt(typed);
    const int before = CharAt(typed - 1);
    const bool afterLineEnd = before < 0 || before == '\n' || before == '\r';
    const auto isString = [](StyleClass found) { return found == StyleClass::String || found == StyleClass::OpenString; };
    // A quote that opens a string takes the string's style: it was typed into what stands before it. At a
    // line's start that is a string only where one runs on over the line end; comments and strings that end
    // with their line leave code.
    if (IsQuote(ch) && isString(own)) {
        const StyleClass previous = typed > 0 ? ContextAt(typed - 1) : StyleClass::Code;
        return !afterLineEnd || previous == StyleClass::String ? previous : StyleClass::Code;
    }
    // A lexer that styles the expression of an interpolated string (f"{name}") as code: the brace typed
    // right after the string's own characters still lies in the string.
    if (own == StyleClass::Code && ch == '{' && !afterLineEnd && isString(ContextAt(typed - 1)))
        return StyleClass::String;
    return own;
}

bool CAutoCompHelper::InProseBeforeCaret()
{
    // A document without a language is text, not code.
    if (WithoutLanguage())
        return true;
    const sptr_t caret = m_view->GetCaret();
    if (caret == 0)
        return false;
    // The text typed since the last paint is not styled yet. Styling it here would repaint the whole view at
    // every key (Scintilla redraws after it), so while that text holds only word characters and blanks on
    // the line of the styled text before it, it takes that text's style; anything else is styled first.
    const sptr_t styled = m_view->Calls().EndStyled();
    if (caret - styled > kLongestUnstyledRun)
        return false;
    sptr_t probe = caret - 1;
    if (styled < caret) {
        const auto plain = [](int c) { return c == ' ' || c == '\t' || c == '_' || c >= 0x80 || std::isalnum(c) != 0; };
        bool continues = styled > 0 && CharAt(styled - 1) != '\n' && CharAt(styled - 1) != '\r';
        for (sptr_t p = styled; continues && p < caret; ++p)
            continues = plain(CharAt(p));
        if (continues)
            probe = styled - 1;
        else
            m_view->Calls().EnsureStyledTo(caret);
    }
    const StyleClass found = ContextAt(probe);
    return found != StyleClass::Code && found != StyleClass::Preprocessor;
}

bool CAutoCompHelper::HighlightedItemIsWordAtCaret()
{
    if (!m_view->Calls().AutoCActive() || m_view->Calls().AutoCCurrent() < 0)
        return false;
    // The item replaces the whole word around the caret, so taking one equal to that word changes nothing,
    // unless it names a text clip.
    const sptr_t caret = m_view->GetCaret();
    const sptr_t start = m_view->Calls().WordStartPosition(caret, true);
    const sptr_t end = m_view->Calls().WordEndPosition(caret, true);
    const QString item = QString::fromUtf8(m_view->Calls().AutoCCurrentText());
    if (item.isEmpty() || item != m_view->GetTextRange(start, end, kMaxDocumentWordChars))
        return false;
    // An item that names a text clip puts in the clip.
    const LexerInfo* lexer = Lexer();
    return lexer == nullptr || lexer->textClips.GetClipText(item).isEmpty();
}

void CAutoCompHelper::TypeLineEnd()
{
    const sptr_t eolMode = m_view->Calls().EOLMode();
    m_view->Calls().ReplaceSel(m_view->GetEolString().toUtf8());
    LexerInfo* lexer = Lexer();
    if (lexer == nullptr)
        return;
    m_indent->OnTyped(eolMode == Sci::SC_EOL_CR ? '\r' : '\n', lexer->enableSmartIndent);
}

// ---- completion lists --------------------------------------------------------------------------------

void CAutoCompHelper::ShowList(int source)
{
    s_lastSource = source;
    const AppSettings& settings = TypingSettings();
    m_view->Calls().AutoCSetDropRestOfWord(true);
    m_view->Calls().AutoCSetAutoHide(false);
    m_view->Calls().AutoCSetSeparator(';');
    m_view->Calls().AutoCSetTypeSeparator('?');
    // Items come in the order they were added, not sorted.
    m_view->Calls().AutoCSetOrder(Sci::SC_ORDER_CUSTOM);
    const sptr_t caret = m_view->GetCaret();
    const sptr_t wordStart = m_view->Calls().WordStartPosition(caret, true);
    m_typed = m_view->GetTextRange(wordStart, caret);
    const qsizetype length = m_typed.size();
    const bool counts = length >= 1 && length <= kMaxTypedChars && length >= settings.trigFromCharNb;
    if (settings.ignoreCase || settings.fuzzyMatch) {
        m_view->Calls().AutoCSetIgnoreCase(true);
        m_view->Calls().AutoCSetCaseInsensitiveBehaviour(Sci::SC_CASEINSENSITIVEBEHAVIOUR_IGNORECASE);
    } else {
        m_view->Calls().AutoCSetIgnoreCase(false);
    }
    if (!counts && !s_openedBySeparator) {
        m_view->Calls().AutoCCancel();
        return;
    }
    const CompletionCandidates list = BuildCandidates(source, counts ? m_typed : QString());
    if (list.IsEmpty()) {
        s_emptyListPosition = caret;
        m_view->Calls().AutoCCancel();
        return;
    }
    if (ShownListOffers(source, wordStart, list))
        return;
    m_view->Calls().AutoCShow(caret - wordStart, list.ListText().toUtf8().constData());
    m_shownItems = list.Items();
    m_shownStart = wordStart;
    m_shownCaret = caret;
    m_shownSource = source;
}

bool CAutoCompHelper::ShownListOffers(int source, sptr_t wordStart, const CompletionCandidates& list)
{
    const AppSettings& settings = TypingSettings();
    // Scintilla selects by prefix only; a fuzzy list is shown again.
    // Scintilla's list start is the caret where the list was shown.
    if (settings.fuzzyMatch || source != m_shownSource || wordStart != m_shownStart || m_typed.isEmpty() ||
        !m_view->Calls().AutoCActive() || m_view->Calls().AutoCPosStart() != m_shownCaret)
        return false;
    const CompletionMatch match{settings.ignoreCase, false};
    const QStringList& items = list.Items();
    qsizetype next = 0;
    for (const QString& shown : m_shownItems) {
        if (!CompletesTypedWord(shown, m_typed, match))
            continue;
        if (next == items.size() || items[next] != shown)
            return false;
        ++next;
    }
    return next == items.size();
}

CompletionCandidates CAutoCompHelper::BuildCandidates(int source, const QString& typed)
{
    CompletionCandidates list;
    AddCandidates(list, source, typed);
    list.PutFirst(typed);
    return list;
}

void CAutoCompHelper::AddCandidates(CompletionCandidates& list, int source, const QString& typed)
{
    const AppSettings& settings = TypingSettings();
    const CompletionMatch match{settings.ignoreCase, settings.fuzzyMatch};
    LexerInfo* lexer = Lexer();
    if (source == SourceTags) {
        for (const CurrentTags::Source tags : {CurrentTags::ProjectTags, CurrentTags::DocumentTags})
            CurrentTags::Instance().Tags(tags)->AddCompletions(list, typed, match);
        if (lexer == nullptr)
            return;
        for (const QString& keywords : lexer->keywords)
            for (const QStringView word : QStringView(keywords).tokenize(u' ', Qt::SkipEmptyParts))
                if (CompletesTypedWord(word, typed, match))
                    list.Add(word.toString());
        for (const auto& clip : lexer->textClips.clips)
            AddMatching(list, QStringList{clip.first}, typed, match, false);
        for (const auto& tip : lexer->callTips.tips)
            AddMatching(list, QStringList{tip.first}, typed, match, false);
        if (const FieldCompletionContent* content = FindFieldCompletionFile(lexer->fieldCompletion.currentFile)) {
            for (const auto& [scope, fields] : *content) {
                if (scope.isEmpty())
                    AddMatching(list, fields, typed, match, false);
                else
                    AddMatching(list, QStringList{scope}, typed, match, false);
            }
        }
    } else if (source == SourceWords) {
        if (settings.autoCompWordIncDicWords)
            AddMatching(list, DictionaryWords::Words(), typed, match, false);
        if (settings.autoCompWordIncDocWords && !typed.isEmpty())
            AddDocumentWords(list, typed);
    } else if (lexer != nullptr) {
        const FieldCompletionContent* content = FindFieldCompletionFile(lexer->fieldCompletion.currentFile);
        if (content == nullptr)
            return;
        const Qt::CaseSensitivity cs =
            settings.ignoreCase || settings.fuzzyMatch ? Qt::CaseInsensitive : Qt::CaseSensitive;
        for (const auto& [scope, fields] : *content) {
            if (scope.compare(s_scopeWord, cs) == 0) {
                AddMatching(list, fields, typed, match, s_openedBySeparator);
                break;
            }
        }
    }
}

void CAutoCompHelper::AddDocumentWords(CompletionCandidates& list, const QString& typed)
{
    FindOptions options;
    options.matchCase = false;
    options.wholeWord = true;
    options.regex = true;
    options.wrapAround = false;
    options.findText = QStringLiteral("\\<") + QRegularExpression::escape(typed) + QStringLiteral("\\w+\\>");
    CTextFinder finder(&options, m_view);
    std::set<QString> words;
    const sptr_t length = m_view->GetLength();
    sptr_t from = 0;
    while (from < length) {
        sptr_t start = -1;
        sptr_t end = -1;
        if (finder.SearchRange(from, length, &start, &end) < 0 || end <= start)
            break;
        words.insert(m_view->GetTextRange(start, end, kMaxDocumentWordChars));
        from = end + 1;
    }
    for (const QString& word : words)
        list.Add(word);
}

// ---- typing aids -------------------------------------------------------------------------------------

bool CAutoCompHelper::AutoCloseBrace(int ch)
{
    if (!TypingSettings().autoCompBraces)
        return false;
    // Prose, comments and strings take the brace as typed; any other character is no business of this aid
    // (and styles nothing).
    if (!InList(ch, {'{', '[', '(', ')', ']', '}'}) || TypedInto(ch) != StyleClass::Code)
        return false;
    const sptr_t caret = m_view->GetCaret();
    // Only a change is its own undo step: plain typing keeps merging into one.
    const int next = CharAt(caret);
    if (ch == '{' || ch == '[' || ch == '(') {
        const bool free = next < 0 || InList(next, {')', ';', '\n', '\r', '\t', 0x08, ' '});
        if (free) {
            m_view->BeginUndoAction();
            m_view->Calls().InsertText(caret, QByteArray(1, ch == '{' ? '}' : ch == '[' ? ']' : ')'));
            if (ch == '{') {
                TypeLineEnd();
                m_view->GotoPos(caret);
                TypeLineEnd();
            } else {
                m_pairInserted = true;
            }
            m_view->EndUndoAction();
        }
    } else if ((ch == '}' || ch == ']' || ch == ')') && next == ch) {
        m_view->BeginUndoAction();
        m_view->Calls().DeleteRange(caret - 1, 1);
        m_view->GotoPos(caret);
        m_view->EndUndoAction();
    }
    return true;
}

bool CAutoCompHelper::AutoCloseQuote(int ch)
{
    if (!TypingSettings().autoCompBraces || (ch != '\'' && ch != '"'))
        return false;
    // Prose and comments take the quote as typed; a string only steps over the closing quote put in with it.
    const StyleClass context = TypedInto(ch);
    if (context != StyleClass::Code && context != StyleClass::String && context != StyleClass::OpenString)
        return false;
    const sptr_t caret = m_view->GetCaret();
    const int next = CharAt(caret);
    const int before = CharAt(caret - 2);
    if (next == ch && before != '\\') {
        m_view->BeginUndoAction();
        m_view->Calls().DeleteRange(caret - 1, 1);
        m_view->GotoPos(caret);
        m_view->EndUndoAction();
        m_pairInserted = true;
        return true;
    }
    const bool beforeBlocks = before == '\\' || (before > ' ' && before != '(' && before != '=');
    const bool nextBlocks = next > ' ' && next != ')';
    if (context != StyleClass::Code || beforeBlocks || nextBlocks)
        return false;
    m_view->BeginUndoAction();
    m_view->Calls().InsertText(caret, QByteArray(1, static_cast<char>(ch)));
    m_view->EndUndoAction();
    m_pairInserted = true;
    return true;
}

void CAutoCompHelper::KeepSelectionForWrap(const QString& typed, Qt::KeyboardModifiers modifiers)
{
    m_wrapSpan = {};
    if (m_wrapUndoOpen) {
        m_wrapUndoOpen = false;
        m_view->EndUndoAction();
    }
    // Only a key that types its character (an Alt or Ctrl chord runs a command), where the typing aids hear it:
    // a view with a document, brace aids on, one plain selection that typing may change.
    const bool alt = modifiers.testFlag(Qt::AltModifier);
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    if (typed.size() != 1 || !IsWrapOpener(typed[0].unicode()) || alt != ctrl || modifiers.testFlag(Qt::MetaModifier) ||
        !TypingSettings().autoCompBraces || m_view->GetDocument() == nullptr)
        return;
    const ScintillaCalls calls = m_view->Calls();
    if (calls.Selections() != 1 || calls.SelectionEmpty() || calls.SelectionMode() != Sci::SC_SEL_STREAM ||
        calls.SelectionNAnchorVirtualSpace(0) != 0 || calls.SelectionNCaretVirtualSpace(0) != 0 || calls.ReadOnly() ||
        calls.Overtype())
        return;
    m_wrapSpan = calls.Selection();
    m_view->BeginUndoAction();
    m_wrapUndoOpen = true;
    calls.SetSelection(m_wrapSpan.start, m_wrapSpan.start);
}

bool CAutoCompHelper::IsWrapOpener(int ch)
{
    return ch == '"' || ch == '\'' || ch == '(' || ch == '<' || ch == '[' || ch == '{';
}

bool CAutoCompHelper::WrapSelection(int ch)
{
    const Span span = std::exchange(m_wrapSpan, Span{});
    if (!m_wrapUndoOpen)
        return false;
    // Closed whatever happens below, with the typed character and what follows in it.
    const auto close = qScopeGuard([this] {
        m_wrapUndoOpen = false;
        m_view->EndUndoAction();
    });
    // The character kept at its key went in at the selection's start, one byte, before the selected text.
    const sptr_t start = span.start;
    const sptr_t end = span.end;
    if (!m_wrapAllowed || span.Empty() || !IsWrapOpener(ch) || m_view->GetCaret() != start + 1 ||
        CharAt(start) != ch)
        return false;
    if (TypedInto(ch) != StyleClass::Code) {
        // Prose, comments and strings take the character as typed: over the selection.
        m_view->Calls().DeleteRange(start + 1, end - start);
        return false;
    }
    m_wrapAllowed = false;
    if (ch != '{') {
        const char closer = ch == '(' ? ')' : ch == '<' ? '>' : ch == '[' ? ']' : static_cast<char>(ch);
        m_view->Calls().InsertText(end + 1, QByteArray(1, closer));
        m_view->GotoPos(start);
    } else {
        m_view->Calls().DeleteRange(start, 1);
        const sptr_t firstLine = m_view->LineFromPosition(start);
        sptr_t lastLine = m_view->LineFromPosition(end);
        if (lastLine > firstLine && m_view->PositionFromLine(lastLine) == end)
            --lastLine;
        if (lastLine > firstLine && m_view->PositionFromLine(firstLine) == start) {
            const QString eol = m_view->GetEolString();
            const int indentation = m_view->Calls().LineIndentation(firstLine);
            const int tabWidth = m_view->Calls().TabWidth();
            m_view->InsertText(m_view->LineEndPosition(lastLine), eol + u'}');
            if (firstLine > 0)
                m_view->InsertText(m_view->LineEndPosition(firstLine - 1), eol + u'{');
            else
                m_view->InsertText(0, QStringLiteral("{") + eol);
            // The block now lies between the "{" line and the "}" line.
            const sptr_t braceLine = firstLine;
            m_view->Calls().SetLineIndentation(braceLine, indentation);
            for (sptr_t line = braceLine + 1; line <= lastLine + 1; ++line)
                m_view->Calls().SetLineIndentation(line, indentation + tabWidth);
            m_view->Calls().SetLineIndentation(lastLine + 2, indentation);
            m_view->GotoPos(m_view->LineEndPosition(lastLine + 2));
        } else {
            m_view->InsertText(end, QStringLiteral("}"));
            m_view->InsertText(start, QStringLiteral("{"));
            m_view->GotoPos(end + 2);
        }
    }
    m_wrapAllowed = true;
    return true;
}

void CAutoCompHelper::AutoCloseTag()
{
    const sptr_t caret = m_view->GetCaret();
    const sptr_t gt = caret - 1;
    if (gt < 1 || CharAt(gt) != '>' || CharAt(gt - 1) == '/')
        return;
    const sptr_t lexer = m_view->Calls().Lexer();
    if (lexer != Sci::SCLEX_HTML && lexer != Sci::SCLEX_XML && lexer != Sci::SCLEX_PHPSCRIPT)
        return;
    // The '>' typed inside an attribute's value is its text.
    m_view->Calls().EnsureStyledTo(caret);
    if (InList(m_view->Calls().StyleAt(gt), {kSceHDoubleString, kSceHSingleString, kSceHValue}))
        return;
    // The '>' ends a tag's name, an attribute, or its value, quoted or not (href=x, width=5).
    const int style = m_view->Calls().StyleAt(gt - 1);
    if ((style < 1 || style > 8) && style != kSceHValue)
        return;
    sptr_t lt = gt - 1;
    while (lt >= 0 && gt - lt < kMaxTagChars) {
        const int c = CharAt(lt);
        // A '>' or '<' inside an attribute's value (title="a > b", title="a<b") is its text, not the end or the
        // start of a tag.
        const bool inValue = InList(m_view->Calls().StyleAt(lt), {kSceHDoubleString, kSceHSingleString, kSceHValue});
        if (c == '>' && !inValue)
            return;
        if (c == '<' && !inValue)
            break;
        --lt;
    }
    // A tag's own '<' is styled as a tag: one inside an attribute's value (title="a <i>") is its text.
    if (lt < 0 || CharAt(lt) != '<' || !InList(m_view->Calls().StyleAt(lt), {kSceHTag, kSceHTagUnknown}))
        return;
    const int first = CharAt(lt + 1);
    if (first == '/' || first == '?' || first == '%' || first == '!')
        return;
    const QString tag = m_view->GetTextRange(lt + 1, gt);
    qsizetype nameEnd = 0;
    while (nameEnd < tag.size() && !tag[nameEnd].isSpace())
        ++nameEnd;
    const QString name = tag.left(nameEnd);
    if (name.isEmpty())
        return;
    const QString closing = QStringLiteral("</") + name + u'>';
    for (const char* empty : {"</br>", "</img>", "</hr>"})
        if (closing.compare(QLatin1String(empty), Qt::CaseInsensitive) == 0)
            return;
    // HTML's other empty elements take no closing tag either; in XML an element of the same name does.
    static constexpr const char* htmlEmpty[] = {"area", "base", "col", "embed", "input", "link",
                                                "meta", "param", "source", "track", "wbr"};
    if (lexer != Sci::SCLEX_XML)
        for (const char* empty : htmlEmpty)
            if (name.compare(QLatin1String(empty), Qt::CaseInsensitive) == 0)
                return;
    m_view->BeginUndoAction();
    m_view->InsertText(caret, closing);
    m_view->EndUndoAction();
}
