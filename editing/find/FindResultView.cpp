// The read-only view of a Find Result panel.
#include "editing/find/FindResultView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "editing/find/FindResultBatch.h"
#include "platform/FileNameBytes.h"

#include <algorithm>

namespace {

// Writes search results into a read-only text and keeps beside it the line each file's header
// stands on. A file's text is appended first, then its header is marked, then its margin numbers
// are set and its lines recorded under the header just marked. Opening a hit goes the other way:
// the line gives the path through the header list, and the margin gives the line number. Folding
// works from the header markers, and colouring is redone for the visible lines on UI updates. The
// header list, the line lists and the skipped section's line must stay in step with the text.
constexpr int kHitStyle = 23;
constexpr int kMarginStyle = 33; // STYLE_LINENUMBER

} // namespace

CFindResultView::CFindResultView(QWidget* parent) : CSimpleEditView(parent) {}

void CFindResultView::ApplyEditorOptions()
{
    Calls().StyleSetHotSpot(kHitStyle, true);
    Calls().SetReadOnly(true);
    // Turns off Scintilla's built-in menu, which would compete with ShowContextMenu.
    Calls().UsePopUp(0);
    // Results are written by the program, so no undo history is gathered for them.
    Calls().SetUndoCollection(false);
    Calls().SetCaretLineVisible(true);
    Calls().SetCaretWidth(0);
    Calls().SetWrapMode(SC_WRAP_NONE);
    Calls().SetEdgeMode(EDGE_NONE);
    Calls().SetMarginMaskN(TextViewIds::MarginBookmark, -1);
    Calls().SetMarginWidthN(TextViewIds::MarginBookmark, 12);
    Calls().MarkerDefine(TextViewIds::MarkerFindCollapsed, SC_MARK_ARROW);
    Calls().MarkerDefine(TextViewIds::MarkerFindExpanded, SC_MARK_ARROWDOWN);
    Calls().MarkerDefine(TextViewIds::MarkerFindHeader, SC_MARK_BACKGROUND);
    // Scintilla colours are 0xBBGGRR: this is red D0, green E0, blue F0, a pale blue.
    Calls().MarkerSetBack(TextViewIds::MarkerFindHeader, 0xF0E0D0);
    ShowMargin(TextViewIds::MarginBookmark, true);
    ShowMargin(TextViewIds::MarginLineNumber, true);
    ShowMargin(TextViewIds::MarginFold, false);
    // A text margin shows what MarginSetText stores per line, here the searched file's line
    // numbers, not the view's own.
    Calls().SetMarginTypeN(TextViewIds::MarginLineNumber, SC_MARGIN_RTEXT);
    // Without this Scintilla sends no margin click, and OnNotifyReflect could not fold a file.
    Calls().SetMarginSensitiveN(TextViewIds::MarginBookmark, true);
    Calls().SetVirtualSpaceOptions(SCVS_USERACCESSIBLE);
    UpdateLineNumberWidth();
}

void CFindResultView::ClearAll()
{
    // Scintilla ignores edits while read-only, even those made by the program, so each write here
    // lifts the flag and puts it back.
    Calls().SetReadOnly(false);
    Calls().ClearAll();
    Calls().SetReadOnly(true);
    Calls().GotoPos(0);
    // Called directly because clearing an already empty text deletes nothing and so sends no
    // deletion notice.
    ForgetFiles();
}

void CFindResultView::ForgetFiles()
{
    m_headers.clear();
    m_linesOfFile.clear();
    m_skippedSection = -1;
}

QByteArray CFindResultView::HeaderText(const QString& path)
{
    // The text must take up exactly one view line: AppendFiles counts one line per header.
    return ShownFileName(path).toUtf8() + "\r\n";
}

void CFindResultView::MarkHeader(sptr_t line, const QString& path)
{
    Calls().MarkerAdd(line, TextViewIds::MarkerFindHeader);
    Calls().MarkerAdd(line, TextViewIds::MarkerFindExpanded);
    Calls().MarginSetText(line, "File:");
    Calls().MarginSetStyle(line, kMarginStyle);
    // Inserting after the last header at or above this line keeps the list sorted, which the
    // binary search in FileOfLine relies on.
    const auto after = std::upper_bound(m_headers.begin(), m_headers.end(), line,
                                        [](sptr_t l, const Header& h) { return l < h.line; });
    m_headers.insert(after, {line, path});
}

void CFindResultView::KeepMatchedLines(sptr_t first, const std::vector<int>& numbers)
{
    // The header must already be marked, or these lines would go to the file above. Lines under
    // the skipped section have an empty path and are not kept.
    const QString path = FileOfLine(first);
    if (path.isEmpty() || numbers.empty())
        return;
    // A fresh list is filled and swapped in, so a list already handed out by MatchedLinesOf does
    // not change under its holder. A path listed twice gathers its lines in one list.
    auto lines = std::make_shared<std::vector<int>>();
    if (const auto kept = m_linesOfFile.value(path))
        *lines = *kept;
    lines->insert(lines->end(), numbers.begin(), numbers.end());
    m_linesOfFile.insert(path, std::move(lines));
}

sptr_t CFindResultView::InsertHeader(sptr_t position, const QString& path)
{
    const QByteArray text = HeaderText(path);
    Calls().SetReadOnly(false);
    Calls().InsertText(position, text);
    Calls().SetReadOnly(true);
    const sptr_t line = LineFromPosition(position);
    for (Header& header : m_headers)
        header.line += header.line >= line ? 1 : 0;
    MarkHeader(line, path);
    return position + text.size();
}

sptr_t CFindResultView::AppendText(const QByteArray& text)
{
    // Appending leaves the caret alone: an insertion at the end costs a pass over every line.
    const sptr_t first = GetLineCount() - 1;
    Calls().SetReadOnly(false);
    Calls().AppendText(text);
    Calls().SetReadOnly(true);
    return first;
}

void CFindResultView::SetLineNumbers(sptr_t first, const std::vector<int>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const sptr_t line = first + static_cast<sptr_t>(i);
        Calls().MarginSetText(line, QByteArray::number(numbers[i] + 1).constData());
        Calls().MarginSetStyle(line, kMarginStyle);
    }
}

void CFindResultView::AppendLines(const std::vector<int>& numbers, const QByteArray& text)
{
    // The text must hold one line per number and belongs to the last header written. With no
    // numbers, the text is not written either.
    if (numbers.empty())
        return;
    const sptr_t first = AppendText(text);
    SetLineNumbers(first, numbers);
    KeepMatchedLines(first, numbers);
}

void CFindResultView::AppendFiles(const std::vector<const FileMatches*>& files)
{
    // One append for all the files: each append costs a pass over the view's lines.
    QByteArray text;
    std::vector<int> numbers;
    for (const FileMatches* file : files) {
        text += HeaderText(file->path);
        for (const MatchedLine& line : file->lines) {
            text += line.text;
            // Each matched line must end its own view line, or the line counting below would put
            // later headers and numbers on the wrong lines.
            if (!line.text.endsWith('\n') && !line.text.endsWith('\r'))
                text += "\r\n";
        }
    }
    sptr_t header = AppendText(text);
    for (const FileMatches* file : files) {
        // The header comes first because KeepMatchedLines looks up the path through it.
        MarkHeader(header, file->path);
        numbers.clear();
        for (const MatchedLine& line : file->lines)
            numbers.push_back(line.line);
        SetLineNumbers(header + 1, numbers);
        KeepMatchedLines(header + 1, numbers);
        header += 1 + static_cast<sptr_t>(file->lines.size());
    }
}

void CFindResultView::AppendSkipped(const std::vector<SkippedFile>& files)
{
    if (files.empty())
        return;
    QByteArray text = QStringLiteral("%1 files not searched:\r\n").arg(files.size()).toUtf8();
    // Both values go into one arg call, so a "%2" inside a path is not taken for the reason's
    // place.
    for (const SkippedFile& file : files)
        text += QStringLiteral("%1 (%2)\r\n").arg(ShownFileName(file.path), file.reason).toUtf8();
    m_skippedSection = AppendText(text);
    // The empty path makes FileOfLine return nothing for this section, so OpenHitAt refuses its
    // lines.
    MarkHeader(m_skippedSection, QString());
    // Must follow MarkHeader, which has just written "File:" there.
    Calls().MarginSetText(m_skippedSection, "Skipped:");
}

void CFindResultView::AppendFile(const FileMatches& file)
{
    AppendFiles({&file});
}

QString CFindResultView::FileOfLine(sptr_t line) const
{
    const auto after = std::upper_bound(m_headers.begin(), m_headers.end(), line,
                                        [](sptr_t l, const Header& h) { return l < h.line; });
    return after == m_headers.begin() ? QString() : std::prev(after)->path;
}

QStringList CFindResultView::HeaderPaths() const
{
    QStringList paths;
    for (const Header& header : m_headers) {
        if (header.line != m_skippedSection)
            paths.append(header.path);
    }
    return paths;
}

bool CFindResultView::OpenHitAt(sptr_t position)
{
    const sptr_t caretLine = position < 0 ? GetCurrentLine() : LineFromPosition(position);
    if (position < 0)
        position = LineEndPosition(caretLine);
    // The first search indicator covering the position decides the hit; a position outside all of
    // them opens nothing.
    for (int indicator = TextViewIds::IndicatorFirstSearch; indicator <= TextViewIds::IndicatorLastSearch; ++indicator) {
        if (!HasIndicatorAt(position, indicator))
            continue;
        const sptr_t start = Calls().IndicatorStart(indicator, position);
        const sptr_t end = Calls().IndicatorEnd(indicator, position);
        const QString path = FileOfLine(caretLine);
        const QByteArray number = Calls().MarginGetText(caretLine);
        bool ok = false;
        const int line = number.trimmed().toInt(&ok) - 1;
        if (path.isEmpty() || !ok || line < 0 || LineLength(caretLine) < 3)
            return false;
        const sptr_t lineStart = PositionFromLine(caretLine);
        if (m_openHit)
            m_openHit(path, line, static_cast<int>(start - lineStart), static_cast<int>(end - lineStart));
        return true;
    }
    return false;
}

sptr_t CFindResultView::OnNotifyReflect(SCNotification& scn)
{
    if (GetDocument() == nullptr)
        return 0;
    switch (scn.nmhdr.code) {
    case SCN_MODIFIED_CODE:
        // Clear All empties the view through the text alone.
        if ((scn.modificationType & SC_MOD_DELETETEXT) != 0 && GetLength() == 0) {
            ForgetFiles();
            emit Emptied();
        }
        return CSimpleEditView::OnNotifyReflect(scn);
    case SCN_MARGINCLICK_CODE:
        if (scn.margin == TextViewIds::MarginBookmark && scn.modifiers == 0)
            ToggleFold(LineFromPosition(scn.position));
        return 0;
    case SCN_DOUBLECLICK_CODE:
        if (!OpenHitAt(scn.position))
            return CSimpleEditView::OnNotifyReflect(scn);
        return 1;
    default:
        return CSimpleEditView::OnNotifyReflect(scn);
    }
}

sptr_t CFindResultView::LastLineOfFile(sptr_t headerLine)
{
    const sptr_t next = Calls().MarkerNext(headerLine + 1, kHeaderMask);
    return next >= 0 ? next - 1 : GetLineCount() - 1;
}

void CFindResultView::SetFolded(sptr_t headerLine, bool folded)
{
    Calls().MarkerDelete(headerLine, folded ? TextViewIds::MarkerFindExpanded : TextViewIds::MarkerFindCollapsed);
    Calls().MarkerAdd(headerLine, folded ? TextViewIds::MarkerFindCollapsed : TextViewIds::MarkerFindExpanded);
    const sptr_t last = LastLineOfFile(headerLine);
    // A header directly followed by another has no lines of its own, so there is nothing to hide
    // or show.
    if (last > headerLine && folded)
        Calls().HideLines(headerLine + 1, last);
    else if (last > headerLine)
        Calls().ShowLines(headerLine + 1, last);
}

void CFindResultView::ToggleFold(sptr_t headerLine)
{
    if (HasMarker(headerLine, TextViewIds::MarkerFindExpanded))
        SetFolded(headerLine, true);
    else if (HasMarker(headerLine, TextViewIds::MarkerFindCollapsed))
        SetFolded(headerLine, false);
}

void CFindResultView::ExpandAll()
{
    for (sptr_t line = Calls().MarkerNext(0, kHeaderMask); line >= 0;
         line = Calls().MarkerNext(line + 1, kHeaderMask))
        SetFolded(line, false);
}

void CFindResultView::FoldAll()
{
    for (sptr_t line = Calls().MarkerNext(0, kHeaderMask); line >= 0;
         line = Calls().MarkerNext(line + 1, kHeaderMask))
        SetFolded(line, true);
}

void CFindResultView::RefreshIndicators()
{
    if (m_searches != nullptr) {
        sptr_t start = 0;
        sptr_t end = 0;
        // Colouring is limited to the visible range, so its cost does not grow with the number of
        // results; OnUpdateUI repeats it as the view scrolls.
        GetVisibleRange(start, end);
        for (const FindOptions& search : *m_searches) {
            QString text = search.findText;
            // A multi-line text is coloured by its first line.
            const qsizetype cut = std::max(text.indexOf(u'\r'), text.indexOf(u'\n'));
            if (cut > 0)
                text.truncate(cut);
            if (text.isEmpty())
                continue;
            MarkOptions options;
            options.matchCase = search.matchCase;
            options.wholeWord = search.wholeWord;
            options.regExp = search.regex;
            ClearIndicator(search.hitIndicator, 0);
            sptr_t last = LineFromPosition(end);
            // Stops above the skipped section, whose paths and reasons are not matches.
            if (m_skippedSection >= 0)
                last = std::min(last, m_skippedSection - 1);
            for (sptr_t line = LineFromPosition(start); line <= last; ++line) {
                // Searching line by line leaves out the headers, so a path containing the search
                // text is not coloured as a hit.
                if (!HasMarker(line, TextViewIds::MarkerFindHeader))
                    MarkAll(text, options, search.hitIndicator, PositionFromLine(line), LineEndPosition(line));
            }
        }
    }
    RefreshHighlights();
}

sptr_t CFindResultView::OnUpdateUI()
{
    RefreshIndicators();
    return 1;
}

void CFindResultView::ShowContextMenu(const QPoint& globalPos)
{
    const std::vector<TextViewMenuItem> items = {
        {CommandId::Copy, QStringLiteral("Copy"), -1, {}},
        {CommandId::SelectAll, QStringLiteral("Select All"), -1, {}},
        {CommandId::OutputClearAll, QStringLiteral("Clear All"), -1, {}},
        {CommandId::LineWrap, QStringLiteral("Wrap Line"), -1, {}},
        {0, QString(), -1, {}},
        {CommandId::ResultExpandAll, QStringLiteral("Expand All"), -1, {}},
        {CommandId::ResultFoldAll, QStringLiteral("Fold All"), -1, {}},
        {0, QString(), -1, {}},
        {CommandId::NewFindResultWindow, QStringLiteral("New Window"), -1, {}},
    };
    Services::Frame().ShowContextMenu(this, globalPos, items);
}
