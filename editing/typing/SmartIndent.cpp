// Smart indent's line classes and the rules that pick a typed line's indentation.
#include "editing/typing/SmartIndent.h"

#include "core/textview/TextEditView.h"

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;

bool IsIdentifierChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool IsBlankChar(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// Looks only at the first and last non-blank characters, and the first test that fits wins. So "}
// else {" is OpenBrace, "case 1: {" is OpenBrace too, and "// done;" is LineComment, not
// Statement.
int CSmartIndent::ClassifyText(const QByteArray& text)
{
    qsizetype end = text.size();
    while (end > 0 && IsBlankChar(text[end - 1]))
        --end;
    qsizetype start = 0;
    while (start < end && IsBlankChar(text[start]))
        ++start;
    if (start == end)
        return Blank;
    if (text[start] == '#')
        return Preprocessor;
    if (end - start >= 2 && text[start] == '/' && text[start + 1] == '/')
        return LineComment;
    const char last = text[end - 1];
    if (last == ':') {
        qsizetype wordEnd = start;
        while (wordEnd < end && IsIdentifierChar(text[wordEnd]))
            ++wordEnd;
        const QByteArray word = text.mid(start, wordEnd - start);
        if (word == "case" || word == "default")
            return CaseLabel;
        if (word == "public" || word == "protected" || word == "private")
            return AccessLabel;
        // Exactly an identifier and one colon: "std::" and "a ? b :" are no labels.
        qsizetype colon = wordEnd;
        // For "done :" the scan stops on the final colon, which makes it a Label. For "std::" it
        // stops on the first of two colons, and "10:" fails the digit test, so both are Other.
        while (colon < end && IsBlankChar(text[colon]))
            ++colon;
        if (!word.isEmpty() && colon == end - 1 && (word[0] < '0' || word[0] > '9'))
            return Label;
        return Other;
    }
    if (last == '{')
        return OpenBrace;
    if (last == '}')
        return CloseBrace;
    if (last == ';')
        return Statement;
    return Other;
}

// Besides returning the class, leaves the text in m_line and the class in m_lineClass.
// FindOpeningLine and IndentationAfterTyping read those afterwards, so the last line classified
// matters.
int CSmartIndent::ClassifyLine(int line)
{
    if (line < 0)
        return m_lineClass;
    m_line = line == m_overrideLine && m_lineOverride != nullptr ? m_lineOverride->left(kMaxLineChars)
                                                                 : m_view->GetLineA(line).left(kMaxLineChars);
    m_lineClass = ClassifyText(m_line);
    return m_lineClass;
}

int CSmartIndent::Indentation(int line)
{
    // While WouldReindent runs, the line being asked about is measured from the supplied text, the
    // others from the document.
    if (line == m_overrideLine && m_lineOverride != nullptr)
        return IndentationOfText(*m_lineOverride, m_view->Calls().TabWidth());
    return m_view->Calls().LineIndentation(line);
}

// Call it only while an Entry is alive, because the undo action opened here is ended by Entry's
// destructor.
void CSmartIndent::BeginChange()
{
    if (!m_undoOpen) {
        m_undoOpen = true;
        m_view->BeginUndoAction();
    }
}

void CSmartIndent::SetIndentation(int line, int indentation)
{
    if (Indentation(line) == indentation)
        return;
    BeginChange();
    m_view->Calls().SetLineIndentation(line, indentation);
}

// Each public entry holds one: the undo step a change opened is closed as the outermost entry ends.
class CSmartIndent::Entry {
public:
    explicit Entry(CSmartIndent& indent) : m_indent(indent) { ++m_indent.m_depth; }
    ~Entry()
    {
        // Entries nest: OnTyped holds one while KeepIndentation or OnCharAdded takes another, so
        // the depth goes 1, 2, 1, 0. Only the step to 0 ends the undo action, which keeps both
        // adjustments in one undo step.
        if (--m_indent.m_depth == 0 && m_indent.m_undoOpen) {
            m_indent.m_undoOpen = false;
            m_indent.m_view->EndUndoAction();
        }
    }
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

private:
    CSmartIndent& m_indent;
};

void CSmartIndent::OnTyped(int ch, bool cLikeRules)
{
    const Entry entry(*this);
    // The plain copy of the indentation comes first, so that the C-like rules can then replace it
    // where they have an answer.
    AutoIndentNewLine(ch);
    if (cLikeRules)
        OnCharAdded(ch);
}

void CSmartIndent::AutoIndentNewLine(int ch)
{
    const sptr_t eolMode = m_view->Calls().EOLMode();
    // In CR LF mode the line feed is the trigger, so a carriage return alone copies nothing.
    const int lineEnd = eolMode == Sci::SC_EOL_CR ? '\r' : '\n';
    if (ch == lineEnd)
        KeepIndentation();
}

void CSmartIndent::KeepIndentation()
{
    const Entry entry(*this);
    const sptr_t caretLine = m_view->GetCurrentLine();
    for (sptr_t line = caretLine - 1; line >= 0; --line) {
        // A line holding only blanks has a length above 0 and counts here. The first such line
        // settles the matter: if its indentation is 0, the caret line stays as it is.
        if (m_view->LineLengthNoEol(line) > 0) {
            const int indentation = Indentation(static_cast<int>(line));
            if (indentation > 0 && indentation != Indentation(static_cast<int>(caretLine))) {
                BeginChange();
                m_view->SetLineIndent(caretLine, indentation);
            }
            return;
        }
    }
}

int CSmartIndent::FindOpeningLine(int line)
{
    ClassifyLine(line);
    int counter = 0;
    qsizetype remembered = -1;
    // Scans right to left, and a "{" cancels a "}" found to its right. "{ }" ends with nothing
    // remembered and gives -1. In "} else {" the "{" comes first and the "}" at index 0 is
    // remembered, so that brace is matched.
    for (qsizetype i = m_line.size() - 1; i >= 0; --i) {
        if (m_line[i] == '}') {
            remembered = i;
            ++counter;
        } else if (m_line[i] == '{') {
            if (--counter <= 0)
                remembered = -1;
        }
    }
    if (remembered < 0)
        return -1;
    // The line as it would read is not in the document yet: its brace can't be matched there.
    if (line == m_overrideLine && m_lineOverride != nullptr) {
        m_overrideUnknown = true;
        return -1;
    }
    // m_line starts at the line's first byte, so the index in it can be added to the line's start
    // position.
    const sptr_t position = m_view->PositionFromLine(line) + remembered;
    // Brace matching compares styles: a brace typed since the last paint has none yet.
    m_view->Calls().EnsureStyledTo(position + 1);
    const sptr_t match = m_view->Calls().BraceMatch(position);
    return match < 0 ? -1 : static_cast<int>(m_view->LineFromPosition(match));
}

// On success m_line and m_lineClass describe the returned line, and IndentationAfterTyping relies
// on that. A negative from skips the loop and returns -1.
int CSmartIndent::FindLineAbove(int from, int wanted)
{
    for (int line = from; line >= 0; --line) {
        if ((ClassifyLine(line) & wanted) != 0)
            return line;
    }
    return -1;
}

void CSmartIndent::OnCharAdded(int ch)
{
    const Entry entry(*this);
    m_caretPos = static_cast<int>(m_view->GetCaret());
    m_caretLine = static_cast<int>(m_view->LineFromPosition(m_caretPos));
    if (ch != '\r' && ch != '\n' && ch != ':' && ch != '{' && ch != '}' && ch != '#')
        return;
    const int line = m_caretLine;
    const std::optional<int> indentation = IndentationAfterTyping(line);
    if (!indentation)
        return;
    SetIndentation(line, *indentation);
    // After a line end the caret belongs behind the new indentation. m_typedLineClass is the class
    // of the caret's line, recorded by IndentationAfterTyping; preprocessor lines and labels,
    // which go to column 0, leave the caret where it is.
    if ((ch == '\r' || ch == '\n') && m_typedLineClass != Preprocessor && m_typedLineClass != Label)
        m_view->GotoPos(m_view->Calls().LineIndentPosition(line));
}

bool CSmartIndent::WouldReindent(int line, const QByteArray& lineText)
{
    m_lineOverride = &lineText;
    m_overrideLine = line;
    m_overrideUnknown = false;
    const std::optional<int> indentation = IndentationAfterTyping(line);
    const bool unknown = m_overrideUnknown;
    // The pointer refers to the caller's text, so it must be cleared before returning; otherwise
    // later calls would read that text instead of the document.
    m_lineOverride = nullptr;
    m_overrideLine = -1;
    if (unknown)
        return true;
    // No indentation from the rules means the line keeps its own, which counts as false.
    return indentation && *indentation != IndentationOfText(lineText, m_view->Calls().TabWidth());
}

int CSmartIndent::IndentationOfText(const QByteArray& text, int tabWidth)
{
    int columns = 0;
    for (const char c : text) {
        // A tab goes on to the next tab stop: with a width of 4, column 2 becomes (2 / 4 + 1) * 4
        // = 4, and column 4 becomes 8. A width of 0 ends the count at the tab, which avoids
        // dividing by zero.
        if (c == ' ')
            ++columns;
        else if (c == '\t' && tabWidth > 0)
            columns = (columns / tabWidth + 1) * tabWidth;
        else
            break;
    }
    return columns;
}

// Works in two steps: the typed line's class picks a reference line above, then that line's class
// picks a level. The result is the reference line's indentation plus level times the tab width.
std::optional<int> CSmartIndent::IndentationAfterTyping(int line)
{
    const int lineClass = ClassifyLine(line);
    m_typedLineClass = lineClass;
    int found = -1;
    int level = 0;
    bool keepLevel = false;
    switch (lineClass) {
    case Preprocessor:
    case Label:
        return 0;
    case Blank:
    case OpenBrace:
        // Blank lines, labels, preprocessor lines and line comments are left out of the mask, so
        // the search passes over them.
        found = FindLineAbove(line - 1, CaseLabel | AccessLabel | OpenBrace | CloseBrace | Statement | Other);
        break;
    case CaseLabel:
        found = FindLineAbove(line - 1, OpenBrace | CaseLabel);
        break;
    case AccessLabel:
        found = FindLineAbove(line - 1, OpenBrace);
        keepLevel = true;
        break;
    case CloseBrace: {
        const int opening = FindOpeningLine(line);
        if (opening < 0)
            return std::nullopt;
        // The search starts at the opening line and asks for that line's own class, so it finds it
        // at once. What it adds is setting m_lineClass for the switch below.
        found = FindLineAbove(opening, ClassifyLine(opening));
        keepLevel = true;
        break;
    }
    default:
        return std::nullopt;
    }
    if (found < 0)
        return std::nullopt;
    // This is the class of the found line; the typed line's class is in lineClass.
    switch (m_lineClass) {
    case CaseLabel:
        // A case label lines up with the case label above it, while other lines go one level below
        // it.
        level = lineClass == CaseLabel ? 0 : 1;
        break;
    case AccessLabel:
    case OpenBrace:
        level = 1;
        break;
    case CloseBrace: {
        // After a closed block the line lines up with the line that opened the block, not with the
        // "}" line.
        const int opening = FindOpeningLine(found);
        if (opening >= 0)
            found = opening;
        break;
    }
    // A statement under a line such as "if (x)" is taken as its single-line body. With "if (x)" at
    // 4, "f();" at 8 and a tab width of 4, the next line gets 8 - 4 = 4.
    case Statement: {
        int above = found - 1;
        while (above > 0 && ClassifyLine(above) == Blank)
            --above;
        if (above >= 0 && ClassifyLine(above) == Other)
            level = -1;
        break;
    }
    default:
        break;
    }
    // Overrides the level chosen above: access labels and closing braces take the reference line's
    // indentation unchanged.
    if (keepLevel)
        level = 0;
    const int tabWidth = m_view->Calls().TabWidth();
    return std::max(0, Indentation(found) + level * tabWidth);
}
