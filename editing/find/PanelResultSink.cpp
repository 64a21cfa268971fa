// Hands a search's file results to the Find Result panel in batches.
#include "editing/find/PanelResultSink.h"

#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

void PanelResultSink::AddFile(FileMatches&& file)
{
    m_lines += static_cast<int>(file.lines.size());
    m_batch.files.push_back(std::move(file));
    if (m_lines >= kBatchLines)
        Flush();
}

void PanelResultSink::Flush()
{
    if (m_batch.files.empty())
        return;
    // The panel has taken the batch when the call returns.
    Services::Frame().NotifyPanel(PanelFindResult, NotifyAddMatch, reinterpret_cast<CDocument*>(&m_batch), 0);
    m_batch.files.clear();
    m_lines = 0;
}
