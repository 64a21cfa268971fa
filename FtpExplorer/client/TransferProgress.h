// The size and percent of the one running transfer, written by its client and read by the task list.
#pragma once

#include <atomic>
#include <cstdint>

struct TransferProgress {
    std::atomic<uint64_t> totalSize{0};   // 0: not known
    std::atomic<int> percent{0};          // 0 to 100
    // The transfer has held the transfer slot: it waits no more, also while its result is being shown.
    std::atomic<bool> started{false};
    // The transfer is over: its row tells how it ended while its result is being shown.
    std::atomic<bool> ended{false};

    // Bytes done against the total, at most 99: the bytes handed over are not yet the server's reply.
    // Stays 0 while the total is unknown.
    void SetDone(uint64_t done);
    // The transfer succeeded: 100.
    void SetComplete() { percent.store(100); }
};

// The progress record of the transfer that holds the transfer semaphore; null when none runs. Only
// that transfer's thread sets and clears it, around the client call.
extern std::atomic<TransferProgress*> m_pActiveTransTask;

// What a client writes: the total and the percent into the active transfer, when there is one.
void ReportTransferTotal(uint64_t total);
void ReportTransferDone(uint64_t done);
