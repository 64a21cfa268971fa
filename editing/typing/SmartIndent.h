// Smart indent: a new line takes the indentation above it, and C-like lines are re-indented as they are typed.
#pragma once

#include <QByteArray>

#include <optional>

class CTextEditView;

class CSmartIndent {
public:
    // Line classes, one bit each.
    enum LineClass {
        Blank = 1, Label = 2, CaseLabel = 4, AccessLabel = 8, OpenBrace = 16, CloseBrace = 32,
        Statement = 64, Other = 128, Preprocessor = 256, LineComment = 512,
    };

    explicit CSmartIndent(CTextEditView* view) : m_view(view) {}

    // A typed character: a line end keeps the indentation above it in every language; the C-like
    // rules re-indent the line only where the language turns them on. What it changes is one undo
    // step; a character it leaves alone keeps merging with the typing around it.
    void OnTyped(int ch, bool cLikeRules);
    // A typed line end copies the indentation of the nearest earlier line that is not empty.
    void AutoIndentNewLine(int ch);
    // The caret line takes the indentation of the nearest earlier line that is not empty.
    void KeepIndentation();
    // Re-indents the caret's line after a line end, ":", "{", "}" or "#".
    void OnCharAdded(int ch);

    // Whether typing ":", "{", "}" or "#" would re-indent the line when it reads lineText (its first 1,000
    // characters are enough): the lines above are read from the document. True where that can't be known
    // without the line in the document (a "}" to match).
    bool WouldReindent(int line, const QByteArray& lineText);
    // The columns the blanks at the start of a line's text take.
    static int IndentationOfText(const QByteArray& text, int tabWidth);
    static constexpr int kMaxLineChars = 1000;

    // The class of a line's text (without its line end).
    static int ClassifyText(const QByteArray& text);

private:
    class Entry;

    // The indentation the line gets after a character smart indent acts on, or nothing when it keeps its own.
    std::optional<int> IndentationAfterTyping(int line);
    // Reads the line (at most 1,000 characters) and sets the last class; a negative line changes nothing.
    int ClassifyLine(int line);
    // The line of the "{" that the unmatched "}" of the line closes, or -1.
    int FindOpeningLine(int line);
    // The nearest line at or above from whose class is one of wanted, or -1.
    int FindLineAbove(int from, int wanted);
    int Indentation(int line);
    // Opens the undo step before the first change of an entry; the outermost entry closes it.
    void BeginChange();
    // Sets a line's indentation when it differs.
    void SetIndentation(int line, int indentation);

    CTextEditView* m_view;
    QByteArray m_line;
    // The text a line would read, standing in for the document's (WouldReindent).
    const QByteArray* m_lineOverride = nullptr;
    int m_overrideLine = -1;
    bool m_overrideUnknown = false;
    int m_caretPos = -1;
    int m_caretLine = -1;
    int m_lineClass = Blank;
    // The class of the line IndentationAfterTyping last looked at.
    int m_typedLineClass = Blank;
    int m_depth = 0;
    bool m_undoOpen = false;
};
