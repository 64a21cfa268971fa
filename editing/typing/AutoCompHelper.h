// Word completion lists and the typing aids that act on the character just typed: closing brackets,
// quotes and tags, and wrapping a selection in a pair.
#pragma once

#include "core/types/ScintillaNotification.h"
#include "core/types/Span.h"
#include "editing/typing/CompletionCandidates.h"

#include <QString>
#include <QStringList>

class CSmartIndent;
class CTextEditView;
class LexerInfo;

class CAutoCompHelper {
public:
    // List sources.
    enum Source { SourceTags = 1, SourceWords = 2, SourceScope = 3 };
    // The longest typed word a list is opened for.
    static constexpr int kMaxTypedChars = 15;

    // Shared by every view: the source of the last list, where the last list came out empty, the word
    // typed before the last separator and whether the separator itself opens the list.
    static int s_lastSource;
    static sptr_t s_emptyListPosition;
    static QString s_scopeWord;
    static bool s_openedBySeparator;

    CAutoCompHelper(CTextEditView* view, CSmartIndent* indent) : m_view(view), m_indent(indent) {}

    void ShowList(int source);
    bool AutoCloseBrace(int ch);
    bool AutoCloseQuote(int ch);
    // At a key going down whose text is a character that may wrap the selection: the selection becomes a caret
    // at its start, so that the character goes in before the selected text instead of over it, and one undo
    // action opens that WrapSelection closes. Anything else clears the kept selection.
    void KeepSelectionForWrap(const QString& typed, Qt::KeyboardModifiers modifiers);
    // The character typed before the selection kept at its key: in code the closer goes after the text (for
    // "{" around it, or around its lines); where the aids are silent (prose, comments, strings) the character
    // takes the text's place, as typed over it. Only positions are used: the text is never copied.
    bool WrapSelection(int ch);
    void AutoCloseTag();

    // Whether the character before the caret lies in prose, where typing opens no list: a document without
    // a language, a comment, a string, or the running text of a language such as Markdown.
    bool InProseBeforeCaret();
    // Whether the list shows an item highlighted that equals the word around the caret and names no text
    // clip: taking it would change nothing.
    bool HighlightedItemIsWordAtCaret();

    // Items for the typed word from the source, in the order they are offered: an item equal to the typed
    // word first, then the sources' items in the order they add them.
    CompletionCandidates BuildCandidates(int source, const QString& typed);

    // Set when a closing "]" or ")" was put in, or a quote was put in or stepped over.
    bool m_pairInserted = false;
    // The selection the character of the last key may wrap; empty when none.
    Span m_wrapSpan;

private:
    // What the view's lexer styled the position as.
    enum class StyleClass { Code, Comment, Preprocessor, String, OpenString, Prose };
    // The rules of the C and D lexers.
    StyleClass ClassOf(sptr_t position);
    // For languages without rules of their own: a style the language's theme names a comment or a string.
    StyleClass ClassByStyleName(sptr_t position);
    // Every rule: the running text of a language written mostly in prose, then comments and strings.
    StyleClass ContextAt(sptr_t position);
    // A document without a language is text, not code.
    bool WithoutLanguage();
    // What the character just typed before the caret was typed into: what the brace and quote aids may put
    // in rests on it. A document without a language and TeX are prose throughout.
    StyleClass TypedInto(int ch);
    // The characters that wrap a selection: " ' ( < [ {.
    static bool IsWrapOpener(int ch);
    int CharAt(sptr_t position);
    // Puts a line end in at the caret, as if typed, through the smart indent.
    void TypeLineEnd();
    void AddCandidates(CompletionCandidates& list, int source, const QString& typed);
    void AddDocumentWords(CompletionCandidates& list, const QString& typed);
    LexerInfo* Lexer();
    // Whether the list shown at the word start already offers the new items: Scintilla selects the first
    // item that begins with the longer word, so the shown list needs no new window when its items that
    // match that word are the new items.
    bool ShownListOffers(int source, sptr_t wordStart, const CompletionCandidates& list);

    CTextEditView* m_view;
    CSmartIndent* m_indent;
    bool m_wrapAllowed = true;
    // KeepSelectionForWrap opened an undo action that WrapSelection has not closed yet.
    bool m_wrapUndoOpen = false;
    QString m_typed;
    // The items and word start of the list last shown, so an unchanged list is not built again.
    QStringList m_shownItems;
    sptr_t m_shownStart = -1;
    sptr_t m_shownCaret = -1;
    int m_shownSource = 0;
};
