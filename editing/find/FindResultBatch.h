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

// What one panel notification carries (code 50026 with a pointer to it): whole files, in search order.
struct FindResultBatch {
    std::vector<FileMatches> files;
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
    // Delivers what is still held back; called when the search ends.
    virtual void Flush() {}
};
