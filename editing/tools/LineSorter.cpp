// The line sort engine.
#include "editing/tools/LineSorter.h"

#include "controls/ProgressDlg.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "editing/tools/TextBlockEdit.h"
#include "platform/UiThread.h"

#include <QPointer>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

bool IsAsciiDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

int CompareStandard(QStringView a, QStringView b)
{
    return Sign(QString::localeAwareCompare(a, b));
}

sptr_t ColumnOf(CTextEditView& view, sptr_t position)
{
    return view.Calls().Column(position);
}

sptr_t FindColumn(CTextEditView& view, sptr_t line, sptr_t column)
{
    return view.Calls().FindColumn(line, column);
}

bool IsRectangular(CTextEditView& view)
{
    return view.Calls().SelectionMode() == Sci::SC_SEL_RECTANGLE;
}

void SetRectangle(CTextEditView& view, sptr_t caret, sptr_t anchor)
{
    view.Calls().SetRectangularSelectionCaret(caret);
    view.Calls().SetRectangularSelectionAnchor(anchor);
}

// The lines of a stream selection: the last one left out when the selection ends at its start; the whole
// document when asked for a selection inside one line.
std::pair<sptr_t, sptr_t> StreamLines(CTextEditView& view, bool wholeForOneLine)
{
    const sptr_t selStart = view.Calls().SelectionStart();
    const sptr_t selEnd = view.Calls().SelectionEnd();
    sptr_t first = view.LineFromPosition(selStart);
    sptr_t last = view.LineFromPosition(selEnd);
    if (first == last && wholeForOneLine)
        return {0, view.GetLineCount() - 1};
    if (last > first && view.PositionFromLine(last) >= selEnd)
        --last;
    return {first, last};
}

// The caret and anchor of the selection (of a rectangle, its corners) with their lines and display columns.
struct SelectionCorners {
    bool rectangular = false;
    sptr_t caret = 0;
    sptr_t anchor = 0;
    sptr_t caretLine = 0;
    sptr_t anchorLine = 0;
    sptr_t caretColumn = 0;
    sptr_t anchorColumn = 0;
};

SelectionCorners ReadCorners(CTextEditView& view)
{
    SelectionCorners c;
    c.rectangular = IsRectangular(view);
    c.caret = c.rectangular ? view.Calls().RectangularSelectionCaret() : view.GetCaret();
    c.anchor = c.rectangular ? view.Calls().RectangularSelectionAnchor() : view.GetAnchor();
    c.caretLine = view.LineFromPosition(c.caret);
    c.anchorLine = view.LineFromPosition(c.anchor);
    c.caretColumn = ColumnOf(view, c.caret) +
        (c.rectangular ? view.Calls().RectangularSelectionCaretVirtualSpace() : 0);
    c.anchorColumn = ColumnOf(view, c.anchor) +
        (c.rectangular ? view.Calls().RectangularSelectionAnchorVirtualSpace() : 0);
    return c;
}

// The lines of a text, each without its line end (CR LF, LF or CR, as the view splits lines).
template <typename Text, typename Unit>
auto SplitLines(Text text, Unit cr, Unit lf)
{
    using Index = decltype(text.size());
    std::vector<std::pair<Index, Index>> lines;
    Index start = 0;
    const Index size = text.size();
    for (Index i = 0; i < size; ++i) {
        if (text[i] != cr && text[i] != lf)
            continue;
        lines.emplace_back(start, i - start);
        if (text[i] == cr && i + 1 < size && text[i + 1] == lf)
            ++i;
        start = i + 1;
    }
    lines.emplace_back(start, size - start);
    return lines;
}

QByteArray EolText(CTextEditView& view)
{
    switch (view.Calls().EOLMode()) {
    case Sci::SC_EOL_CRLF: return "\r\n";
    case Sci::SC_EOL_CR: return "\r";
    default: return "\n";
    }
}

// From this many lines on, a sort runs on a worker under the progress dialog, which shows after 200 ms.
constexpr std::size_t kLinesForProgress = 100'000;

// A sort of a block of lines from its bytes to the text that replaces them. It touches no view, so the
// whole of it (the text made of the bytes, the entries, the sort, the output) runs on a worker.
struct BlockSort {
    std::string bytes;  // the block as the document held it, without the last line's end
    LineSortOptions options;
    qsizetype column = 0;
    int tabWidth = 8;
    QByteArray eol;
    std::string output;  // the sorted lines, each with its line end
    std::vector<long long> newLineOf;  // for each line of the block, its line in the output (-1: none)
};

struct Stopped {};

// Sorts the block into its output; tick, called every 65,536 comparisons with the share of the expected
// comparisons made, stops the sort by returning false (false then, the output empty).
bool RunSort(BlockSort& job, const std::function<bool(double)>& tick)
{
    const LineSortOptions& options = job.options;
    // The block as its bytes and as one text: the lines are views into the two, no string made for each.
    const std::string_view blockBytes = job.bytes;
    const QString blockText = QString::fromUtf8(blockBytes.data(), static_cast<qsizetype>(blockBytes.size()));
    std::vector<LineSortEntry> entries;
    {
        const auto byteLines = SplitLines(blockBytes, '\r', '\n');
        const auto textLines = SplitLines(QStringView(blockText), QChar(u'\r'), QChar(u'\n'));
        entries.reserve(byteLines.size());
        for (std::size_t i = 0; i < byteLines.size() && i < textLines.size(); ++i) {
            LineSortEntry entry;
            entry.bytes = blockBytes.substr(byteLines[i].first, byteLines[i].second);
            entry.text = QStringView(blockText).mid(textLines[i].first, textLines[i].second);
            entry.line = static_cast<long long>(i);
            if (options.byColumn)
                entry.keyStart = SortKeyStart(entry.text, static_cast<int>(job.column), job.tabWidth);
            entries.push_back(entry);
        }
    }
    // About n log n comparisons.
    const double expected = std::max(1.0, double(entries.size()) * std::log2(std::max(2.0, double(entries.size()))));
    std::size_t compared = 0;
    try {
        std::stable_sort(entries.begin(), entries.end(), [&](const LineSortEntry& a, const LineSortEntry& b) {
            if (tick && (++compared & 0xFFFF) == 0 && !tick(double(compared) / expected))
                throw Stopped{};
            return CompareSortEntries(a, b, options) < 0;
        });
    } catch (const Stopped&) {
        return false;
    }
    const auto same = [&options](const LineSortEntry& a, const LineSortEntry& b) {
        return options.caseSensitive ? a.bytes == b.bytes : a.text.compare(b.text, Qt::CaseInsensitive) == 0;
    };
    // Each line's markers go with it; a duplicate's to the copy kept (the last of its run), an empty line's nowhere.
    job.newLineOf.assign(entries.size() + 1, -1);
    job.output.reserve(blockBytes.size() + static_cast<std::size_t>(job.eol.size()));
    long long written = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].bytes.empty())
            continue;
        if (options.mergeDuplicates && i + 1 < entries.size() && same(entries[i], entries[i + 1])) {
            job.newLineOf[static_cast<std::size_t>(entries[i].line)] = written;
            continue;
        }
        job.output.append(entries[i].bytes);
        job.output.append(job.eol.constData(), static_cast<std::size_t>(job.eol.size()));
        job.newLineOf[static_cast<std::size_t>(entries[i].line)] = written++;
    }
    job.newLineOf.back() = written;  // the line after the block
    return true;
}

// The sort on a worker under the progress dialog, the window answering, its Cancel stopping it: false then.
bool RunSortUnderProgress(BlockSort& job)
{
    bool sorted = false;
    auto* dialog = new CProgressDlg(CProgressDlg::kSingleBarDialog, MainWindowHandle);
    // DoModal returns only once the routine has returned, also after Cancel.
    dialog->SetWorkRoutine([&](const std::shared_ptr<ProgressOperation>& operation) {
        operation->SetStatusText(QStringLiteral("Sorting..."));
        operation->SetRange(0, 0, 100);
        int shown = 0;
        sorted = RunSort(job, [&](double share) {
            if (operation->IsCancelled())
                return false;
            const int percent = std::min(99, static_cast<int>(100.0 * share));
            if (percent != shown) {
                shown = percent;
                operation->SetPos(0, percent);
            }
            return true;
        }) && !operation->WasCancelled();
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
    return sorted;
}

} // namespace

int CompareLogical(QStringView a, QStringView b)
{
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (IsAsciiDigit(a[i]) && IsAsciiDigit(b[j])) {
            // Leading zeros do not change the value; a longer run is a larger value.
            while (i < a.size() && a[i] == QLatin1Char('0'))
                ++i;
            while (j < b.size() && b[j] == QLatin1Char('0'))
                ++j;
            qsizetype endA = i;
            qsizetype endB = j;
            while (endA < a.size() && IsAsciiDigit(a[endA]))
                ++endA;
            while (endB < b.size() && IsAsciiDigit(b[endB]))
                ++endB;
            if (endA - i != endB - j)
                return endA - i < endB - j ? -1 : 1;
            const int digits = Sign(a.mid(i, endA - i).compare(b.mid(j, endB - j)));
            if (digits != 0)
                return digits;
            i = endA;
            j = endB;
            continue;
        }
        const int chars = Sign(a.mid(i, 1).compare(b.mid(j, 1), Qt::CaseInsensitive));
        if (chars != 0)
            return chars;
        ++i;
        ++j;
    }
    return Sign(static_cast<int>(a.size() - i) - static_cast<int>(b.size() - j));
}

int CompareSortEntries(const LineSortEntry& a, const LineSortEntry& b, const LineSortOptions& options)
{
    int result = 0;
    if (options.logical) {
        result = CompareLogical(a.Key(), b.Key());
        if (result == 0)
            result = CompareLogical(a.text, b.text);
    }
    if (result == 0) {
        result = CompareStandard(a.Key(), b.Key());
        if (result == 0)
            result = CompareStandard(a.text, b.text);
    }
    return options.ascending ? result : -result;
}

qsizetype SortKeyStart(QStringView text, int column, int tabWidth)
{
    tabWidth = std::max(1, tabWidth);
    int at = 0;
    int toTabStop = tabWidth;
    qsizetype i = 0;
    for (; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('\t')) {
            if (column < at + toTabStop)
                break;
            at += toTabStop;
            toTabStop = tabWidth;
        } else {
            if (at >= column)
                break;
            ++at;
            toTabStop = toTabStop == 1 ? tabWidth : toTabStop - 1;
        }
    }
    return i;
}

void SortSelectedLines(CTextEditView& view, const LineSortOptions& options)
{
    const SelectionCorners corners = ReadCorners(view);
    const auto& [rectangular, caret, anchor, caretLine, anchorLine, caretColumn, anchorColumn] = corners;
    if (caret == anchor)
        return;
    sptr_t first = std::min(caretLine, anchorLine);
    sptr_t last = std::max(caretLine, anchorLine);
    sptr_t sortColumn = std::min(caretColumn, anchorColumn);
    if (!rectangular) {
        std::tie(first, last) = StreamLines(view, false);
        sortColumn = caretColumn;
    }
    if (last - first + 1 < 2)
        return;
    const QByteArray eol = EolText(view);
    const int tabWidth = view.Calls().TabWidth();

    // A rectangle's short lines are padded in the same undo action as the sort; a stream's lines are written in one.
    if (rectangular) {
        view.BeginUndoAction();
        PadLinesWithSpaces(view, true, true);
    }
    // The block read once in one call; the copy is the worker's: the document may change while the progress
    // dialog shows.
    const sptr_t rangeStart = view.PositionFromLine(first);
    BlockSort job;
    job.bytes = std::string(TextBlockEdit::Bytes(view, rangeStart, view.LineEndPosition(last)));
    job.options = options;
    job.column = sortColumn;
    job.tabWidth = tabWidth;
    job.eol = eol;
    // A rectangle's padding is already written: its sort is not offered a Cancel.
    const bool underProgress = !rectangular && static_cast<std::size_t>(last - first + 1) >= kLinesForProgress &&
                               Platform::IsUiThread();
    const QPointer<CTextEditView> alive(&view);
    const bool sorted = underProgress ? RunSortUnderProgress(job) : RunSort(job, {});
    // The view can close while the progress dialog shows (a split remade, the document closed).
    if (alive == nullptr)
        return;
    // Cancelled, or the lines changed meanwhile: the text stays as it is.
    if (!sorted || TextBlockEdit::Bytes(view, rangeStart, view.LineEndPosition(last)) != job.bytes) {
        if (rectangular)
            view.EndUndoAction();
        return;
    }
    const std::string& output = job.output;
    const sptr_t rangeEnd = last + 1 < view.GetLineCount() ? view.PositionFromLine(last + 1) : view.GetLength();
    TextBlockEdit::Replace(view, TextBlockEdit::Block{rangeStart, rangeEnd, first}, output, job.newLineOf);
    if (rectangular)
        view.EndUndoAction();

    if (!rectangular) {
        const sptr_t end = rangeStart + static_cast<sptr_t>(output.size());
        if (caret < anchor)
            view.SetSel(end, rangeStart);
        else
            view.SetSel(rangeStart, end);
        return;
    }
    const sptr_t targetStart = rangeStart;
    sptr_t targetEnd = rangeStart + static_cast<sptr_t>(output.size());
    view.Calls().ClearSelections();
    if (targetEnd > targetStart)
        targetEnd -= eol.size();
    const sptr_t firstLine = view.LineFromPosition(targetStart);
    const sptr_t lastLine = view.LineFromPosition(targetEnd);
    const sptr_t newCaret = FindColumn(view, caretLine < anchorLine ? firstLine : lastLine, caretColumn);
    const sptr_t newAnchor = FindColumn(view, anchorLine <= caretLine ? firstLine : lastLine, anchorColumn);
    if (newCaret != newAnchor)
        SetRectangle(view, newCaret, newAnchor);
    else
        view.GotoPos(targetStart);
}

void PadLinesWithSpaces(CTextEditView& view, bool skipEmpty, bool noUndoGroup)
{
    const SelectionCorners corners = ReadCorners(view);
    const auto& [rectangular, caret, anchor, caretLine, anchorLine, caretColumn, anchorColumn] = corners;
    const bool endedAtLineStart = !rectangular && view.Calls().SelectionEnd() ==
        view.PositionFromLine(view.LineFromPosition(view.Calls().SelectionEnd()));

    std::vector<sptr_t> lines;
    sptr_t target = 0;
    if (rectangular) {
        // The rectangle ends on each line at its right column, or at the end of a shorter line. (Scintilla's
        // own answer for a line searches the selection of every line: the square of the lines.)
        const sptr_t rightColumn = std::max(caretColumn, anchorColumn);
        for (sptr_t line = std::min(caretLine, anchorLine); line <= std::max(caretLine, anchorLine); ++line) {
            const sptr_t selEnd = FindColumn(view, line, rightColumn);
            target = std::max(target, ColumnOf(view, selEnd));
            if (selEnd == view.LineEndPosition(line))
                lines.push_back(line);
        }
    } else {
        const auto [first, last] = StreamLines(view, true);
        for (sptr_t line = first; line <= last; ++line) {
            target = std::max(target, ColumnOf(view, view.LineEndPosition(line)));
            lines.push_back(line);
        }
    }
    if (!noUndoGroup)
        view.BeginUndoAction();
    if (!lines.empty()) {
        // The spaces of every short line written at once, the lines between them copied.
        const TextBlockEdit::Block block = TextBlockEdit::LinesBlock(view, lines.front(), lines.back());
        const std::string_view old = TextBlockEdit::Bytes(view, block.start, block.end);
        std::string padded;
        padded.reserve(old.size() + lines.size());
        sptr_t copied = block.start;
        for (const sptr_t line : lines) {
            const sptr_t lineEnd = view.LineEndPosition(line);
            if (skipEmpty && lineEnd == view.PositionFromLine(line))
                continue;
            const sptr_t missing = target - ColumnOf(view, lineEnd);
            if (missing <= 0)
                continue;
            padded.append(old.substr(static_cast<std::size_t>(copied - block.start), static_cast<std::size_t>(lineEnd - copied)));
            padded.append(static_cast<std::size_t>(missing), ' ');
            copied = lineEnd;
        }
        padded.append(old.substr(static_cast<std::size_t>(copied - block.start)));
        TextBlockEdit::Replace(view, block, padded);
    }
    if (!noUndoGroup)
        view.EndUndoAction();

    if (rectangular) {
        SetRectangle(view, FindColumn(view, caretLine, caretColumn), FindColumn(view, anchorLine, anchorColumn));
    } else if (caretLine != anchorLine) {
        const sptr_t firstLine = std::min(caretLine, anchorLine);
        const sptr_t lastLine = std::max(caretLine, anchorLine);
        const sptr_t start = view.PositionFromLine(firstLine);
        const sptr_t end = endedAtLineStart ? view.PositionFromLine(lastLine) : view.LineEndPosition(lastLine);
        if (caret < anchor)
            view.SetSel(end, start);
        else
            view.SetSel(start, end);
    }
}
