// Hands a search's file results to the Find Result panel in batches of thousands of lines, one synchronous
// panel notification per batch.
#pragma once

#include "editing/find/FindResultBatch.h"

class PanelResultSink : public FileResultSink {
public:
    static constexpr int kBatchLines = 4096;

    void AddFile(FileMatches&& file) override;
    void Flush() override;

private:
    FindResultBatch m_batch;
    int m_lines = 0;
};
