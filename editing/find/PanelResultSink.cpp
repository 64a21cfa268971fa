// Hands a search's file results to the Find Result panel in batches.
#include "editing/find/PanelResultSink.h"

#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

// Gathers search results and passes them to the Find Result panel, sending the address of the
// batch member through NotifyPanel's document parameter. PanelResultSink adds up the lines of
// whole files and flushes at kBatchLines, so a batch can exceed that number; PanelLineSink keeps
// bare line numbers in one file entry without a path. A search has to end with Flush, or the last
// partial batch stays behind.
void PanelResultSink::AddFile(FileMatches&& file)
{
    m_lines += static_cast<int>(file.lines.size());
    m_batch.files.push_back(std::move(file));
    if (m_lines >= kBatchLines)
        Flush();
}

void PanelResultSink::AddSkipped(SkippedFile&& file)
{
    // Skipped files do not count toward the limit; they leave with the next flush.
    m_batch.skipped.push_back(std::move(file));
}

void PanelResultSink::Flush()
{
    if (m_batch.files.empty() && m_batch.skipped.empty())
        return;
    // The panel has taken the batch when the call returns.
    Services::Frame().NotifyPanel(PanelFindResult, NotifyAddMatch, reinterpret_cast<CDocument*>(&m_batch), 0);
    m_batch.files.clear();
    m_batch.skipped.clear();
    m_lines = 0;
}

void PanelLineSink::AddMatch(int line, const QString&, bool)
{
    if (m_batch.files.empty())
        m_batch.files.emplace_back();
    std::vector<MatchedLine>& lines = m_batch.files.front().lines;
    if (!lines.empty() && lines.back().line == line)
        return;
    lines.push_back(MatchedLine{line, {}});
    if (static_cast<int>(lines.size()) >= PanelResultSink::kBatchLines)
        Flush();
}

void PanelLineSink::Flush()
{
    if (m_batch.files.empty())
        return;
    Services::Frame().NotifyPanel(PanelFindResult, NotifyAddMatch, reinterpret_cast<CDocument*>(&m_batch), 1);
    m_batch.files.clear();
}
