// Hands a search's file results to the Find Result panel in batches of thousands of lines, one synchronous
// panel notification per batch.
#pragma once

#include "editing/find/FindProgress.h"
#include "editing/find/FindResultBatch.h"

class PanelResultSink : public FileResultSink {
public:
    static constexpr int kBatchLines = 4096;

    void AddFile(FileMatches&& file) override;
    void AddSkipped(SkippedFile&& file) override;
    void Flush() override;

private:
    FindResultBatch m_batch;
    int m_lines = 0;
};

// Hands the matched line numbers of a List All in one document to the panel, which writes the lines when the
// search ends; thousands of numbers per notification.
class PanelLineSink : public FindResultSink {
public:
    void AddMatch(int line, const QString& lineText, bool textOmitted) override;
    // Delivers what is still held back.
    void Flush();

private:
    FindResultBatch m_batch;
};
