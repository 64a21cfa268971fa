// Selection handling around the line rewrites: which lines, one undo step, where the selection ends up.
#include "editing/tools/BlockCommands.h"

#include "core/textview/TextEditView.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace BlockCommands {

namespace {

using TextBlockEdit::Block;

class UndoStep {
public:
    explicit UndoStep(CTextEditView& view) : m_view(view) { m_view.BeginUndoAction(); }
    ~UndoStep() { m_view.EndUndoAction(); }
    UndoStep(const UndoStep&) = delete;
    UndoStep& operator=(const UndoStep&) = delete;

private:
    CTextEditView& m_view;
};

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
    explicit KeptSelection(CTextEditView& view) : m_view(view)
    {
        m_anchor = Where(view.GetAnchor());
        m_caret = Where(view.GetCaret());
    }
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
    TextBlockEdit::Replace(view, block, fn(TextBlockEdit::Bytes(view, block.start, block.end)));
    kept.Restore(block, {});
}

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
    const QByteArray markerBytes = marker.toUtf8();
    const Block block = TextBlockEdit::LinesBlock(view, first, last);
    UndoStep step(view);
    const LineTransforms::CommentEdit edit = LineTransforms::ToggleLineComment(
        TextBlockEdit::Bytes(view, block.start, block.end), std::string_view(markerBytes.constData(), static_cast<std::size_t>(markerBytes.size())));
    TextBlockEdit::Replace(view, block, edit.text);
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
    const bool caretFirst = view.GetCaret() < view.GetAnchor();
    const Block block{start, end, view.LineFromPosition(start)};
    UndoStep step(view);
    const std::string_view text = TextBlockEdit::Bytes(view, start, end);
    const sptr_t delta = TextBlockEdit::Replace(
        view, block, toSpaces ? LineTransforms::TabsToSpaces(text, width) : LineTransforms::SpacesToTabs(text, width));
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
    const LineTransforms::BlockEdit edit =
        LineTransforms::DeleteBlankLines(TextBlockEdit::Bytes(view, block.start, block.end), merge);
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
    const sptr_t linesBefore = view.GetLineCount();
    {
        UndoStep step(view);
        TextBlockEdit::Replace(view, block, LineTransforms::AppendToLines(TextBlockEdit::Bytes(view, block.start, block.end), suffix));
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
    const LineTransforms::JoinEdit edit = LineTransforms::JoinLines(TextBlockEdit::Bytes(view, start, end));
    const sptr_t newEnd = start + static_cast<sptr_t>(edit.text.size()) - (edit.spaceAtEnd ? 1 : 0);
    TextBlockEdit::Replace(view, block, edit.text, edit.newLineOf);
    view.SetSel(anchor == end ? newEnd : anchor, caret == end ? newEnd : caret);
}

void ChangeCase(CTextEditView& view, bool upper)
{
    sptr_t start = 0;
    sptr_t end = 0;
    view.GetSelection(start, end);
    // A selection with nothing to change makes no undo step.
    const std::string_view bytes = TextBlockEdit::Bytes(view, start, end);
    const QString selected = QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    if (selected == (upper ? selected.toUpper() : selected.toLower()))
        return;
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
    if (view.PositionFromLine(last) == anchor || view.PositionFromLine(last) == caret)
        --last;
    const bool anchorAtLineStart = anchor == view.PositionFromLine(anchorLine);
    const bool caretAtLineStart = caret == view.PositionFromLine(caretLine);
    const int step = calls.IndentWidth() > 0 ? calls.IndentWidth() : calls.TabWidth();
    const Block block = TextBlockEdit::LinesBlock(view, first, last);
    // Tab leaves an empty line empty.
    const std::string text = LineTransforms::Reindent(
        TextBlockEdit::Bytes(view, block.start, block.end), {calls.TabWidth(), calls.UseTabs()},
        [forwards, step](long long, long long width, std::string_view line) {
            return forwards ? (line.empty() ? width : width + step) : width - step;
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
    const std::string_view old = TextBlockEdit::Bytes(view, block.start, block.end);
    // Where text starts on each line, in characters, and where that is in the line's bytes.
    struct Found {
        qsizetype column;
        std::size_t byteOffset;
    };
    std::vector<Found> found;
    qsizetype target = 0;
    LineTransforms::ForEachLine(old, [&](std::string_view line, std::string_view) {
        const QString chars = QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
        const qsizetype column = std::max<qsizetype>(chars.indexOf(text), 0);
        found.push_back({column, static_cast<std::size_t>(chars.left(column).toUtf8().size())});
        target = std::max(target, column);
    });
    std::string aligned;
    aligned.reserve(old.size() + found.size());
    // Positions after a line's added spaces move with them: the selection ends where it ended.
    std::vector<std::pair<sptr_t, sptr_t>> added;
    std::size_t index = 0;
    LineTransforms::ForEachLine(old, [&](std::string_view line, std::string_view eol) {
        const Found& at = found[index++];
        if (at.column > 0 && at.column < target) {
            aligned.append(line.substr(0, at.byteOffset));
            added.emplace_back(block.start + (&line[at.byteOffset] - old.data()),
                               target - at.column);
            aligned.append(static_cast<std::size_t>(target - at.column), ' ');
            aligned.append(line.substr(at.byteOffset));
        } else {
            aligned.append(line);
        }
        aligned.append(eol);
    });
    const auto moved = [&added](sptr_t pos) {
        sptr_t by = 0;
        for (auto it = added.begin(); it != added.end() && it->first < pos; ++it)
            by += it->second;
        return pos + by;
    };
    const sptr_t anchor = moved(view.GetAnchor());
    const sptr_t caret = moved(view.GetCaret());
    TextBlockEdit::Replace(view, block, aligned);
    view.SetSel(anchor, caret);
}

} // namespace BlockCommands
