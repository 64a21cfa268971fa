// The Find Result panel.
#include "editing/find/FindResultDocker.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/ILocatorBar.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "editing/find/FindResultBatch.h"

// Turns the notifications of a running search into the panel's text, totals and caption. Start
// clears the view and stops its repainting, headers and batches then add results, and End writes
// what was held back, turns repainting on again and shows the totals. Matches arrive either as
// whole files, written at once, or as deferred line numbers, whose text is fetched in End. The
// list of searches is shared with the view by pointer.
CFindResultDockContainer::CFindResultDockContainer()
{
    m_view.Create();
    SetView(&m_view);
}

CFindResultDocker::CFindResultDocker(const QString& tabText, const QString& caption, int icon)
    : m_caption(caption), m_emptyTabText(tabText), m_emptyCaption(caption)
{
    m_container.SetTabText(tabText);
    m_container.SetDockCaption(caption);
    m_container.SetTabIcon(icon);
    GetView().SetSearches(&m_searches);
    connect(&GetView(), &CFindResultView::Emptied, this, &CFindResultDocker::ShowNoResults);
    SetView(m_container);
    Create();
}

CFindResultDocker::~CFindResultDocker()
{
    // The view holds a pointer to m_searches, so it is taken back before the members are
    // destroyed.
    GetView().SetSearches(nullptr);
}

// The code decides what first holds: a flag, a number or the address of an object. Nothing checks
// the object's type, so sender and case must agree on it; a zero address is ignored.
void CFindResultDocker::OnPanelNotify(const PanelNotification& record)
{
    switch (record.code) {
    case NotifyClearResults:
        Start(record.first != 0, record.second != 0);
        break;
    case NotifySearchEnded:
        End(static_cast<int>(record.first));
        break;
    case NotifyAddResultText:
        if (record.first != 0)
            AddHeader(*reinterpret_cast<const QString*>(record.first), static_cast<int>(record.second));
        break;
    case NotifySetResultCodePage:
        GetView().Calls().SetCodePage(static_cast<int>(record.first));
        break;
    case NotifySearchFinished:
        if (record.first != 0) {
            const auto& options = *reinterpret_cast<const FindOptions*>(record.first);
            // A repeated search is stored once. AddHeader goes by the size of this list, so a
            // duplicate would make one search look like merged results.
            if (std::find(m_searches.begin(), m_searches.end(), options) == m_searches.end())
                m_searches.push_back(options);
        }
        break;
    case NotifyAddMatch:
        if (record.first != 0)
            AddBatch(*reinterpret_cast<const FindResultBatch*>(record.first), record.second != 0);
        break;
    default:
        break;
    }
}

// With keep, the earlier searches and matched lines stay, so that End writes them together with
// the new ones. The text and the totals are reset either way. Painting stays off until End, so a
// Start needs its End.
void CFindResultDocker::Start(bool keep, bool multiFile)
{
    CFindResultView& view = GetView();
    view.setUpdatesEnabled(false);
    if (!keep) {
        m_searches.clear();
        m_matchedLines.clear();
        if (CDocument* doc = view.GetDocument())
            doc->ClearHighlights();
    }
    view.ClearAll();
    m_skipped.clear();
    m_headerPosition = 0;
    m_lastLine = -1;
    m_done = false;
    m_multiFile = multiFile;
    m_totalMatches = 0;
    m_filesWithMatches = 0;
}

void CFindResultDocker::AddHeader(const QString& path, int count)
{
    CFindResultView& view = GetView();
    // A single search without matches gets no header. With several searches a zero count goes on,
    // since lines kept from the earlier ones may still be written.
    if (count == 0 && m_searches.size() == 1)
        return;
    if (m_searches.size() > 1 && view.HasMarker(0, TextViewIds::MarkerFindHeader))
        return; // merged results of one document keep one header
    m_lastLine = -1;
    m_totalMatches += count;
    if (m_multiFile)
        ++m_filesWithMatches;
    m_headerPosition = view.InsertHeader(m_headerPosition, path);
}

// Deferred files only leave their line numbers; their matches are not added to the totals here, as
// AddHeader does that. Other files are counted and written at once: two files with 3 and 2 matches
// add 5 to the matches and 2 to the files.
void CFindResultDocker::AddBatch(const FindResultBatch& batch, bool deferred)
{
    CFindResultView& view = GetView();
    m_skipped.insert(m_skipped.end(), batch.skipped.begin(), batch.skipped.end());
    // Points into the batch, which must outlive the AppendFiles call; this avoids copying the
    // matched text.
    std::vector<const FileMatches*> shown;
    for (const FileMatches& file : batch.files) {
        if (deferred) {
            for (const MatchedLine& line : file.lines)
                m_matchedLines.insert(line.line);
            continue;
        }
        if (file.path.isEmpty())
            continue;
        m_totalMatches += file.matchCount;
        ++m_filesWithMatches;
        shown.push_back(&file);
    }
    if (!shown.empty())
        view.AppendFiles(shown);
    m_headerPosition = view.GetLength();
}

// Fetches the text of the deferred lines from the text view active when the search ends, so that
// view must still be the one searched.
void CFindResultDocker::WriteMatchedLines()
{
    CTextEditView* source = Services::Frame().GetActiveTextView();
    if (m_matchedLines.empty() || source == nullptr)
        return;
    std::vector<int> numbers;
    QByteArray text;
    for (const int line : m_matchedLines) {
        if (static_cast<int>(numbers.size()) >= m_maxWrittenLines)
            break;
        QByteArray lineText = source->FileLine(line);
        // A document's last line may have no line end. Without one added, the next text would join
        // it and the numbers would no longer match the lines.
        if (!lineText.endsWith('\n') && !lineText.endsWith('\r'))
            lineText += "\r\n";
        text += lineText;
        numbers.push_back(line);
    }
    GetView().AppendLines(numbers, text);
}

// The remaining text is appended while painting is still off, so it appears in one go.
void CFindResultDocker::End(int skipped)
{
    CFindResultView& view = GetView();
    WriteMatchedLines();
    view.AppendSkipped(m_skipped);
    view.setUpdatesEnabled(true);
    view.SetSel(0, 0);
    view.UpdateLineNumberWidth();
    m_done = true;
    // A search of one document that counted no files gives "Search Result: 7 matches"; a
    // multi-file search names the files even when there are none, as in "0 matches in 0 files".
    m_caption = m_filesWithMatches == 0 && !m_multiFile
        ? QStringLiteral("Search Result: %1 matches").arg(m_totalMatches)
        : QStringLiteral("Search Result: %1 matches in %2 files").arg(m_totalMatches).arg(m_filesWithMatches);
    if (skipped > 0)
        m_caption += QStringLiteral(" (%1 skipped: binary, too large or unreadable)").arg(skipped);
    ShowCaption(m_caption, m_caption);
    view.RefreshIndicators();
    Services::LocatorBar().Repaint();
    Services::Frame().SendCommand(CommandId::ShowFindResult);
}

// Runs when the view reports that it was emptied, and puts back the tab text and caption given to
// the constructor.
void CFindResultDocker::ShowNoResults()
{
    m_totalMatches = 0;
    m_filesWithMatches = 0;
    m_caption = m_emptyCaption;
    ShowCaption(m_emptyTabText, m_emptyCaption);
    Services::LocatorBar().Repaint();
}

void CFindResultDocker::ShowCaption(const QString& tabText, const QString& caption)
{
    m_container.SetTabText(tabText);
    m_container.SetDockCaption(caption);
    SetCaption(caption);
    if (isFloating())
        setWindowTitle(caption);
}
