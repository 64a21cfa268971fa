// Selection handling around the line rewrites: which lines, one undo step, where the selection ends up.
#include "editing/tools/BlockCommands.h"

#include "core/services/IMacroRecorder.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace BlockCommands {

namespace {

using TextBlockEdit::Block;

// Applies line and selection rewrites to a text view. Most commands turn the selection into a
// Block of byte positions, let MadeAside compute the new text from it, and hand the result to
// Replace. Anchor and caret are read before the write, because later positions shift, and are set
// again from a byte delta, from line and column, or from line starts. UndoStep opens an undo
// action when built and closes it when destroyed, so every way out of its scope ends the action;
// it cannot be copied, as a copy would end it twice.
class UndoStep {
public:
    explicit UndoStep(CTextEditView& view) : m_view(view) { m_view.BeginUndoAction(); }
    ~UndoStep() { m_view.EndUndoAction(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    CTextEditView& m_view;
};

// Both ends are included.
struct LineRange {
    sptr_t first = 0;
    sptr_t last = 0;
};

LineRange SelectedLines(CTextEditView& view)
{
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    return {view.LineFromPosition(start), view.LineFromPosition(end)};
}

// The anchor and caret as (line, column in bytes), put back on their lines after a rewrite.
class KeptSelection {
public:
    // Must be built before the text is replaced, since it reads the positions through the old line
    // starts.
    explicit KeptSelection(CTextEditView& view) : m_view(view)
    {
        m_anchor = Where(view.GetAnchor());
        m_caret = Where(view.GetCaret());
    }
    // newLineOf gives, for each old line of the block, its new index counted from the block's
    // first line. An empty map means that the line numbers still hold.
    void Restore(const Block& block, const std::vector<long long>& newLineOf)
    {
        m_view.SetSel(Back(m_anchor, block, newLineOf), Back(m_caret, block, newLineOf));
    }

private:
    struct Place {
        sptr_t line;
        sptr_t column;
    };
    Place Where(sptr_t pos) const
    {
        const sptr_t line = m_view.LineFromPosition(pos);
        return {line, pos - m_view.PositionFromLine(line)};
    }
    sptr_t Back(Place place, const Block& block, const std::vector<long long>& newLineOf) const
    {
        const sptr_t index = place.line - block.firstLine;
        if (!newLineOf.empty() && index >= 0 && index < static_cast<sptr_t>(newLineOf.size()))
            place.line = block.firstLine + static_cast<sptr_t>(std::max<long long>(newLineOf[static_cast<std::size_t>(index)], 0));
        const sptr_t start = m_view.PositionFromLine(place.line);
        return std::min(start + place.column, m_view.LineEndPosition(place.line));
    }

    CTextEditView& m_view;
    Place m_anchor{};
    Place m_caret{};
};

// Rewrites the selected lines with fn, keeping the selection on its lines.
void RewriteLines(CTextEditView& view, const std::function<std::string(std::string_view)>& fn)
{
    const LineRange lines = SelectedLines(view);
    const Block block = TextBlockEdit::LinesBlock(view, lines.first, lines.last);
    KeptSelection kept(view);
    UndoStep step(view);
    TextBlockEdit::Replace(view, block, TextBlockEdit::MadeAside(view, block, fn));
    // The empty map leaves the line numbers as they were, so fn must neither add nor remove lines.
    kept.Restore(block, {});
}

// Takes the word characters from the view, so that the word commands split words by the same set
// as the view itself.
LineTransforms::CharClasses ViewCharClasses(CTextEditView& view)
{
    return LineTransforms::CharClasses(view.Calls().WordChars().toStdString());
}

} // namespace

bool ToggleBlockComment(CTextEditView& view, const QString& marker)
{
    if (marker.isEmpty())
        return false;
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    const sptr_t first = view.LineFromPosition(start);
    sptr_t last = view.LineFromPosition(end);
    const bool multiLine = last > first;
    // A selection that spans lines and ends at a line's start leaves that line alone.
    if (multiLine && view.PositionFromLine(last) == end)
        --last;
    // Positions in the view are bytes, so the marker is measured in UTF-8 and not in QString
    // units. The bytes must outlive markerView, which only points into them.
    const QByteArray markerBytes = marker.toUtf8();
    const Block block = TextBlockEdit::LinesBlock(view, first, last);
    UndoStep step(view);
    const std::string_view markerView(markerBytes.constData(), static_cast<std::size_t>(markerBytes.size()));
    const LineTransforms::CommentEdit edit = TextBlockEdit::MadeAside(
        view, block, [markerView](std::string_view bytes) { return LineTransforms::ToggleLineComment(bytes, markerView); });
    TextBlockEdit::Replace(view, block, edit.text);
    // The end lies after all the changed lines, also when it sits at the start of the line left
    // out, so it moves by the full amount: 3 changes with a two-byte marker make 6 bytes.
    if (multiLine)
        end += edit.changes * markerBytes.size();
    view.SetSel(start, end);
    return true;
}

bool StreamComment(CTextEditView& view, const QString& open, const QString& close)
{
    if (open.isEmpty() || close.isEmpty())
        return false;
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    // Without a selection the comment goes around the current line's text, from behind its
    // indentation to before its line end.
    if (start == end) {
        const sptr_t line = view.GetCurrentLine();
        start = view.Calls().LineIndentPosition(line);
        end = view.LineEndPosition(line);
    }
    const QString opening = open + QLatin1Char(' ');
    const QString closing = QLatin1Char(' ') + close;
    UndoStep step(view);
    view.InsertText(start, opening);
    end += opening.toUtf8().size();
    view.InsertText(end, closing);
    view.SetSel(start, end + closing.toUtf8().size());
    return true;
}

void TrimTrailingSpaces(CTextEditView& view)
{
    RewriteLines(view, [](std::string_view block) { return LineTransforms::TrimTrailingBlanks(block); });
}

bool ConvertTabsSpaces(CTextEditView& view, bool toSpaces)
{
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    if (start == end)
        return false;
    const int width = view.Calls().TabWidth();
    // Read before the rewrite. SetSel takes the anchor first and the caret second, so passing the
    // ends in reverse keeps the caret at the front.
    const bool caretFirst = view.GetCaret() < view.GetAnchor();
    const Block block{start, end, view.LineFromPosition(start)};
    UndoStep step(view);
    // delta is the change in length in bytes; only the end needs it, because the start lies before
    // everything rewritten.
    const sptr_t delta = TextBlockEdit::Replace(view, block, TextBlockEdit::MadeAside(view, block, [toSpaces, width](std::string_view text) {
        return toSpaces ? LineTransforms::TabsToSpaces(text, width) : LineTransforms::SpacesToTabs(text, width);
    }));
    if (caretFirst)
        view.SetSel(end + delta, start);
    else
        view.SetSel(start, end + delta);
    return true;
}

void CompressSpaces(CTextEditView& view)
{
    RewriteLines(view, [](std::string_view block) { return LineTransforms::CompressSpaces(block); });
}

void DeleteFirstWord(CTextEditView& view)
{
    // Fetched once for the whole block; the lambda holds it by reference, which is enough because
    // RewriteLines runs it before returning.
    const LineTransforms::CharClasses classes = ViewCharClasses(view);
    RewriteLines(view, [&classes](std::string_view block) { return LineTransforms::DeleteFirstWord(block, classes); });
}

void DeleteLastWord(CTextEditView& view)
{
    const LineTransforms::CharClasses classes = ViewCharClasses(view);
    RewriteLines(view, [&classes](std::string_view block) { return LineTransforms::DeleteLastWord(block, classes); });
}

bool DeleteBlankLines(CTextEditView& view, bool merge)
{
    if (view.Calls().SelectionEmpty())
        return false;
    const LineRange lines = SelectedLines(view);
    const Block block = TextBlockEdit::LinesBlock(view, lines.first, lines.last, true);
    KeptSelection kept(view);
    UndoStep step(view);
    const LineTransforms::BlockEdit edit = TextBlockEdit::MadeAside(
        view, block, [merge](std::string_view bytes) { return LineTransforms::DeleteBlankLines(bytes, merge); });
    // The same line map goes to Replace and to Restore. For lines "a", blank and "b" without
    // merge, "b" goes from index 2 to 1, and a caret on it follows.
    TextBlockEdit::Replace(view, block, edit.text, edit.newLineOf);
    kept.Restore(block, edit.newLineOf);
    return true;
}

bool AppendTextToLines(CTextEditView& view, const QString& text)
{
    if (text.isEmpty() || view.Calls().SelectionEmpty())
        return false;
    const QByteArray eol = view.GetEolString().toUtf8();
    const QByteArray typed = text.toUtf8();
    const std::string suffix = LineTransforms::ExpandEscapes(
        std::string_view(typed.constData(), static_cast<std::size_t>(typed.size())),
        std::string_view(eol.constData(), static_cast<std::size_t>(eol.size())));
    const LineRange lines = SelectedLines(view);
    const bool caretFirst = view.GetCaret() < view.GetAnchor();
    const Block block = TextBlockEdit::LinesBlock(view, lines.first, lines.last);
    // Counted before the write, because the suffix may hold line ends and the growth shows how
    // many lines it added.
    const sptr_t linesBefore = view.GetLineCount();
    {
        UndoStep step(view);
        TextBlockEdit::Replace(view, block, TextBlockEdit::MadeAside(view, block, [&suffix](std::string_view bytes) {
                                   return LineTransforms::AppendToLines(bytes, suffix);
                               }));
    }
    // An appended "\n" adds lines: the selection ends after the last rewritten one.
    const sptr_t added = view.GetLineCount() - linesBefore;
    const sptr_t selStart = view.PositionFromLine(lines.first);
    const sptr_t afterLast = lines.last + 1 + added;
    const sptr_t selEnd = afterLast < view.GetLineCount() ? view.PositionFromLine(afterLast) : view.GetLength();
    if (caretFirst)
        view.SetSel(selEnd, selStart);
    else
        view.SetSel(selStart, selEnd);
    return true;
}

void JoinLines(CTextEditView& view)
{
    const sptr_t anchor = view.GetAnchor();
    const sptr_t caret = view.GetCaret();
    const sptr_t start = std::min(anchor, caret);
    const sptr_t end = std::max(anchor, caret);
    if (start == end)
        return;
    const Block block{start, end, view.LineFromPosition(start)};
    const LineTransforms::JoinEdit edit =
        TextBlockEdit::MadeAside(view, block, [](std::string_view bytes) { return LineTransforms::JoinLines(bytes); });
    // A space made from a line end at the very end of the selection stays outside the new
    // selection. "a\r\nb\r\n" selected from 100 becomes "a b ", 4 bytes, and the selection ends at
    // 103.
    const sptr_t newEnd = start + static_cast<sptr_t>(edit.text.size()) - (edit.spaceAtEnd ? 1 : 0);
    TextBlockEdit::Replace(view, block, edit.text, edit.newLineOf);
    // Whichever of anchor and caret was at the end moves to the new end; the other one is at the
    // start, which did not move. The selection so keeps its direction.
    view.SetSel(anchor == end ? newEnd : anchor, caret == end ? newEnd : caret);
}

void ChangeCase(CTextEditView& view, bool upper)
{
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    const Block block{start, end, view.LineFromPosition(start)};
    // The selection in the other case as Scintilla's own case change makes it (the ASCII letters); none when
    // that changes nothing, which makes no undo step.
    const std::optional<std::string> changed = TextBlockEdit::MadeAside(view, block, [upper](std::string_view bytes) {
        std::string other(bytes);
        bool any = false;
        // The bytes of a multi-byte UTF-8 character lie outside both ranges, so they pass through
        // unchanged, and the text keeps its length. An empty selection has nothing to change and
        // ends the command below.
        for (char& c : other) {
            const bool from = upper ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z');
            if (from) {
                c = static_cast<char>(upper ? c - 'a' + 'A' : c - 'A' + 'a');
                any = true;
            }
        }
        return any ? std::optional<std::string>(std::move(other)) : std::nullopt;
    });
    if (!changed)
        return;
    if (view.Calls().Selections() == 1) {
        // Written as a rewrite in pieces, the window answering between them: Scintilla's own case change is
        // one message over the whole selection. A recording keeps that message.
        if (Services::MacroRecorder().IsRecording())
            emit view.SCN_MACRORECORD(upper ? QsciScintillaBase::SCI_UPPERCASE : QsciScintillaBase::SCI_LOWERCASE, 0, nullptr);
        const bool caretFirst = view.GetCaret() < view.GetAnchor();
        const sptr_t delta = TextBlockEdit::Replace(view, block, *changed);
        if (caretFirst)
            view.SetSel(end + delta, start);
        else
            view.SetSel(start, end + delta);
        return;
    }
    // Several selections or a rectangle: Scintilla changes each of them.
    const LineRange lines = SelectedLines(view);
    TextBlockEdit::EditKeepingLines(view, lines.first, lines.last, [&view, upper] {
        if (upper)
            view.Calls().UpperCase();
        else
            view.Calls().LowerCase();
    });
}

void IndentLines(CTextEditView& view, bool forwards)
{
    const ScintillaCalls calls = view.Calls();
    const sptr_t anchor = view.GetAnchor();
    const sptr_t caret = view.GetCaret();
    const sptr_t anchorLine = view.LineFromPosition(anchor);
    const sptr_t caretLine = view.LineFromPosition(caret);
    if (calls.Selections() > 1 || anchorLine == caretLine) {
        // Within one line Tab types a tab; several selections each take their own lines.
        QuietModifications quiet(view);
        if (forwards)
            calls.Tab();
        else
            calls.BackTab();
        return;
    }
    // The lines of the selection, without a last one that it only reaches the start of.
    const sptr_t first = std::min(anchorLine, caretLine);
    sptr_t last = std::max(anchorLine, caretLine);
    // The two lines differ here, so last cannot fall below first.
    if (view.PositionFromLine(last) == anchor || view.PositionFromLine(last) == caret)
        --last;
    // Both flags are read before the rewrite, which changes the indentation and with it the
    // columns.
    const bool anchorAtLineStart = anchor == view.PositionFromLine(anchorLine);
    const bool caretAtLineStart = caret == view.PositionFromLine(caretLine);
    // An indent width of 0 tells Scintilla to use the tab width, and the step follows that.
    const int step = calls.IndentWidth() > 0 ? calls.IndentWidth() : calls.TabWidth();
    const Block block = TextBlockEdit::LinesBlock(view, first, last);
    // Tab leaves an empty line empty.
    const LineTransforms::Indentation style{calls.TabWidth(), calls.UseTabs()};
    const std::string text = TextBlockEdit::MadeAside(view, block, [style, forwards, step](std::string_view bytes) {
        // Widths are in columns: with a step of 4, a line indented by 6 goes to 10 forwards and to
        // 2 backwards.
        return LineTransforms::Reindent(bytes, style, [forwards, step](long long, long long width, std::string_view line) {
            return forwards ? (line.empty() ? width : width + step) : width - step;
        });
    });
    TextBlockEdit::Replace(view, block, text);
    // Whole lines stay selected, the caret at the start of a line at its end.
    const auto lineStart = [&view](sptr_t line) {
        return line < view.GetLineCount() ? view.PositionFromLine(line) : view.GetLength();
    };
    if (anchorLine < caretLine)
        view.SetSel(lineStart(anchorLine), lineStart(caretAtLineStart ? caretLine : caretLine + 1));
    else
        view.SetSel(lineStart(anchorAtLineStart ? anchorLine : anchorLine + 1), lineStart(caretLine));
}

void AlignLines(CTextEditView& view, const QString& text)
{
    if (view.Calls().SelectionEmpty() || text.isEmpty())
        return;
    const LineRange lines = SelectedLines(view);
    const Block block = TextBlockEdit::LinesBlock(view, lines.first, lines.last);
    // The aligned lines, and where spaces went in: (offset in the block, count).
    struct Aligned {
        std::string text;
        std::vector<std::pair<sptr_t, sptr_t>> added;
    };
    const Aligned aligned = TextBlockEdit::MadeAside(view, block, [&text](std::string_view old) {
        // Where text starts on each line, in characters, and where that is in the line's bytes.
        struct Found {
            qsizetype column;
            std::size_t byteOffset;
        };
        std::vector<Found> found;
        qsizetype target = 0;
        LineTransforms::ForEachLine(old, [&](std::string_view line, std::string_view) {
            const QString chars = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
            // A line without the text gives -1, which becomes 0, so it is treated like a line that
            // starts with the text and gets no spaces.
            const qsizetype column = std::max<qsizetype>(chars.indexOf(text), 0);
            // The column counts UTF-16 units and the offset counts UTF-8 bytes: for "=" in "é=1"
            // they are 1 and 2.
            found.push_back({column, static_cast<std::size_t>(chars.left(column).toUtf8().size())});
            target = std::max(target, column);
        });
        Aligned made;
        made.text.reserve(old.size() + found.size());
        std::size_t index = 0;
        // This second pass needs the target from the first one, and it must meet the same lines in
        // the same order, since found is read by index.
        LineTransforms::ForEachLine(old, [&](std::string_view line, std::string_view eol) {
            const Found& at = found[index++];
            // Aligning "a=1" and "bcd=2" by "=" gives columns 1 and 3 and a target of 3, so the
            // first line gets 2 spaces and becomes "a  =1". The rightmost line already stands at
            // the target.
            if (at.column > 0 && at.column < target) {
                made.text.append(line.substr(0, at.byteOffset));
                // The line is a view into old, so the pointer difference is the offset in the
                // block before any spaces were added.
                made.added.emplace_back(&line[at.byteOffset] - old.data(), target - at.column);
                made.text.append(static_cast<std::size_t>(target - at.column), ' ');
                made.text.append(line.substr(at.byteOffset));
            } else {
                made.text.append(line);
            }
            made.text.append(eol);
        });
        return made;
    });
    // Positions after a line's added spaces move with them: the selection ends where it ended.
    const auto moved = [&aligned, &block](sptr_t pos) {
        sptr_t by = 0;
        // The offsets rise from line to line, so the loop can stop at the first one not before
        // pos. A position right at the insertion point stays in front of the new spaces. In the
        // example above, with the block at 0, a caret at 9 moves to 11.
        for (auto it = aligned.added.begin(); it != aligned.added.end() && block.start + it->first < pos; ++it)
            by += it->second;
        return pos + by;
    };
    // Both are worked out from the old positions, so this has to come before Replace.
    const sptr_t anchor = moved(view.GetAnchor());
    const sptr_t caret = moved(view.GetCaret());
    TextBlockEdit::Replace(view, block, aligned.text);
    view.SetSel(anchor, caret);
}

} // namespace BlockCommands
