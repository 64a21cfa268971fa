// Matches on their way to the Find Result panel: each file's matched lines, many files per delivery.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

// One matched line: its 0-based number and its UTF-8 text with its line end (none on a last line).
struct MatchedLine {
    int line = 0;
    QByteArray text;
};

// The matches of one file or document.
struct FileMatches {
    QString path;
    int matchCount = 0;
    std::vector<MatchedLine> lines;
};

// A file a folder search left out, and why ("binary", "too large", "unreadable").
struct SkippedFile {
    QString path;
    QString reason;
};

// What one panel notification carries (code 50026 with a pointer to it): whole files, in search order, and
// the files left out since the last batch.
struct FindResultBatch {
    std::vector<FileMatches> files;
    std::vector<SkippedFile> skipped;
    int LineCount() const
    {
        int lines = 0;
        for (const FileMatches& file : files)
            lines += static_cast<int>(file.lines.size());
        return lines;
    }
};

// Where a search hands each file's matches.
class FileResultSink {
public:
    virtual ~FileResultSink() = default;
    virtual void AddFile(FileMatches&& file) = 0;
    virtual void AddSkipped(SkippedFile&& file) { (void)file; }
    // Delivers what is still held back; called when the search ends.
    virtual void Flush() {}
};
