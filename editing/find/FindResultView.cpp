// The read-only view of a Find Result panel.
#include "editing/find/FindResultView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "editing/find/FindResultBatch.h"
#include "platform/FileNameBytes.h"

#include <algorithm>

namespace {

using Sci = QsciScintillaBase;
constexpr int kHitStyle = 23;
constexpr int kMarginStyle = 33; // STYLE_LINENUMBER

} // namespace

CFindResultView::CFindResultView(QWidget* parent) : CSimpleEditView(parent) {}

void CFindResultView::ApplyEditorOptions()
{
    SendEditor(SCI_STYLESETHOTSPOT, kHitStyle, 1);
    SendEditor(SCI_SETREADONLY, 1);
    SendEditor(SCI_USEPOPUP, 0);
    SendEditor(SCI_SETUNDOCOLLECTION, 0);
    SendEditor(SCI_SETCARETLINEVISIBLE, 1);
    SendEditor(SCI_SETCARETWIDTH, 0);
    SendEditor(SCI_SETWRAPMODE, SC_WRAP_NONE);
    SendEditor(SCI_SETEDGEMODE, EDGE_NONE);
    SendEditor(SCI_SETMARGINMASKN, TextViewIds::MarginBookmark, -1);
    SendEditor(SCI_SETMARGINWIDTHN, TextViewIds::MarginBookmark, 12);
    SendEditor(SCI_MARKERDEFINE, TextViewIds::MarkerFindCollapsed, SC_MARK_ARROW);
    SendEditor(SCI_MARKERDEFINE, TextViewIds::MarkerFindExpanded, SC_MARK_ARROWDOWN);
    SendEditor(SCI_MARKERDEFINE, TextViewIds::MarkerFindHeader, SC_MARK_BACKGROUND);
    SendEditor(SCI_MARKERSETBACK, TextViewIds::MarkerFindHeader, 0xF0E0D0);
    ShowMargin(TextViewIds::MarginBookmark, true);
    ShowMargin(TextViewIds::MarginLineNumber, true);
    ShowMargin(TextViewIds::MarginFold, false);
    SendEditor(SCI_SETMARGINTYPEN, TextViewIds::MarginLineNumber, SC_MARGIN_RTEXT);
    SendEditor(SCI_SETMARGINSENSITIVEN, TextViewIds::MarginBookmark, 1);
    SendEditor(SCI_SETVIRTUALSPACEOPTIONS, SCVS_USERACCESSIBLE);
    UpdateLineNumberWidth();
}

void CFindResultView::ClearAll()
{
    SendEditor(SCI_SETREADONLY, 0);
    SendEditor(SCI_CLEARALL);
    SendEditor(SCI_SETREADONLY, 1);
    SendEditor(SCI_GOTOPOS, 0);
    m_headers.clear();
    m_skippedSection = -1;
}

QByteArray CFindResultView::HeaderText(const QString& path)
{
    return ShownFileName(path).toUtf8() + "\r\n";
}

void CFindResultView::MarkHeader(sptr_t line, const QString& path)
{
    const auto handle = static_cast<int>(SendEditor(SCI_MARKERADD, static_cast<uptr_t>(line), TextViewIds::MarkerFindHeader));
    SendEditor(SCI_MARKERADD, static_cast<uptr_t>(line), TextViewIds::MarkerFindExpanded);
    SendEditor(SCI_MARGINSETTEXT, static_cast<uptr_t>(line), "File:");
    SendEditor(SCI_MARGINSETSTYLE, static_cast<uptr_t>(line), kMarginStyle);
    m_headers.push_back({handle, path});
}

sptr_t CFindResultView::InsertHeader(sptr_t position, const QString& path)
{
    const QByteArray text = HeaderText(path);
    SendEditor(SCI_SETREADONLY, 0);
    SendEditor(SCI_INSERTTEXT, static_cast<uptr_t>(position), text.constData());
    SendEditor(SCI_SETREADONLY, 1);
    MarkHeader(LineFromPosition(position), path);
    return position + text.size();
}

sptr_t CFindResultView::AppendText(const QByteArray& text)
{
    // Appending leaves the caret alone: an insertion at the end costs a pass over every line.
    const sptr_t first = GetLineCount() - 1;
    SendEditor(SCI_SETREADONLY, 0);
    SendEditor(SCI_APPENDTEXT, static_cast<uptr_t>(text.size()), text.constData());
    SendEditor(SCI_SETREADONLY, 1);
    return first;
}

void CFindResultView::SetLineNumbers(sptr_t first, const std::vector<int>& numbers)
{
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        const auto line = static_cast<uptr_t>(first) + i;
        SendEditor(SCI_MARGINSETTEXT, line, QByteArray::number(numbers[i] + 1).constData());
        SendEditor(SCI_MARGINSETSTYLE, line, kMarginStyle);
    }
}

void CFindResultView::AppendLines(const std::vector<int>& numbers, const QByteArray& text)
{
    if (!numbers.empty())
        SetLineNumbers(AppendText(text), numbers);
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
            if (!line.text.endsWith('\n') && !line.text.endsWith('\r'))
                text += "\r\n";
        }
    }
    sptr_t header = AppendText(text);
    for (const FileMatches* file : files) {
        MarkHeader(header, file->path);
        numbers.clear();
        for (const MatchedLine& line : file->lines)
            numbers.push_back(line.line);
        SetLineNumbers(header + 1, numbers);
        header += 1 + static_cast<sptr_t>(file->lines.size());
    }
}

void CFindResultView::AppendSkipped(const std::vector<SkippedFile>& files)
{
    if (files.empty())
        return;
    QByteArray text = QStringLiteral("%1 files not searched:\r\n").arg(files.size()).toUtf8();
    for (const SkippedFile& file : files)
        text += QStringLiteral("%1 (%2)\r\n").arg(ShownFileName(file.path), file.reason).toUtf8();
    m_skippedSection = AppendText(text);
    MarkHeader(m_skippedSection, QString());
    SendEditor(SCI_MARGINSETTEXT, static_cast<uptr_t>(m_skippedSection), "Skipped:");
}

void CFindResultView::AppendFile(const FileMatches& file)
{
    AppendFiles({&file});
}

QString CFindResultView::FileOfLine(sptr_t line)
{
    const sptr_t header = SendEditor(SCI_MARKERPREVIOUS, static_cast<uptr_t>(line), kHeaderMask);
    if (header < 0)
        return QString();
    for (const Header& h : m_headers) {
        if (SendEditor(SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(h.handle)) == header)
            return h.path;
    }
    return QString();
}

QStringList CFindResultView::HeaderPaths()
{
    QStringList paths;
    for (sptr_t line = SendEditor(SCI_MARKERNEXT, 0, kHeaderMask); line >= 0;
         line = SendEditor(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), kHeaderMask)) {
        if (line != m_skippedSection)
            paths.append(FileOfLine(line));
    }
    return paths;
}

bool CFindResultView::OpenHitAt(sptr_t position)
{
    const sptr_t caretLine = position < 0 ? GetCurrentLine() : LineFromPosition(position);
    if (position < 0)
        position = LineEndPosition(caretLine);
    for (int indicator = TextViewIds::IndicatorFirstSearch; indicator <= TextViewIds::IndicatorLastSearch; ++indicator) {
        if (!HasIndicatorAt(position, indicator))
            continue;
        const sptr_t start = SendEditor(SCI_INDICATORSTART, static_cast<uptr_t>(indicator), position);
        const sptr_t end = SendEditor(SCI_INDICATOREND, static_cast<uptr_t>(indicator), position);
        const QString path = FileOfLine(caretLine);
        QByteArray number(16, '\0');
        const sptr_t length = SendEditor(SCI_MARGINGETTEXT, static_cast<uptr_t>(caretLine), number.data());
        number.truncate(static_cast<qsizetype>(std::clamp<sptr_t>(length, 0, 15)));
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
    const sptr_t next = SendEditor(SCI_MARKERNEXT, static_cast<uptr_t>(headerLine + 1), kHeaderMask);
    return next >= 0 ? next - 1 : GetLineCount() - 1;
}

void CFindResultView::SetFolded(sptr_t headerLine, bool folded)
{
    SendEditor(SCI_MARKERDELETE, static_cast<uptr_t>(headerLine), folded ? TextViewIds::MarkerFindExpanded : TextViewIds::MarkerFindCollapsed);
    SendEditor(SCI_MARKERADD, static_cast<uptr_t>(headerLine), folded ? TextViewIds::MarkerFindCollapsed : TextViewIds::MarkerFindExpanded);
    const sptr_t last = LastLineOfFile(headerLine);
    if (last > headerLine)
        SendEditor(folded ? SCI_HIDELINES : SCI_SHOWLINES, static_cast<uptr_t>(headerLine + 1), last);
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
    for (sptr_t line = SendEditor(SCI_MARKERNEXT, 0, kHeaderMask); line >= 0;
         line = SendEditor(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), kHeaderMask))
        SetFolded(line, false);
}

void CFindResultView::FoldAll()
{
    for (sptr_t line = SendEditor(SCI_MARKERNEXT, 0, kHeaderMask); line >= 0;
         line = SendEditor(SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), kHeaderMask))
        SetFolded(line, true);
}

void CFindResultView::RefreshIndicators()
{
    if (m_searches != nullptr) {
        sptr_t start = 0;
        sptr_t end = 0;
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
            if (m_skippedSection >= 0)
                last = std::min(last, m_skippedSection - 1);
            for (sptr_t line = LineFromPosition(start); line <= last; ++line) {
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
