// The size and percent of the one running transfer.
#include "FtpExplorer/client/TransferProgress.h"

std::atomic<TransferProgress*> m_pActiveTransTask{nullptr};

void TransferProgress::SetDone(uint64_t done)
{
    // Read once, so the zero check and the division use the same value even if another thread
    // stores a new total.
    const uint64_t total = totalSize.load();
    if (total == 0)
        return;
    const double share = static_cast<double>(done) * 100.0 / static_cast<double>(total);
    // 995 of 1000 bytes is 99.5 and is stored as 99; 339 of 1000 is cut to 33.
    percent.store(share >= 99.0 ? 99 : static_cast<int>(share));
}

void ReportTransferTotal(uint64_t total)
{
    if (TransferProgress* task = m_pActiveTransTask.load())
        task->totalSize.store(total);
}

void ReportTransferDone(uint64_t done)
{
    if (TransferProgress* task = m_pActiveTransTask.load())
        task->SetDone(done);
}
