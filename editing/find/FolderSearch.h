// Search in the files of a folder tree: each file is read and searched on the worker itself, open documents
// from a snapshot of their text, and every file's matched lines go to a result sink.
#pragma once

#include "core/search/FindOptions.h"

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

class FileResultSink;
class ProgressOperation;

class FolderSearch {
public:
    // Files larger than this are skipped unless the limit is changed ("findInFilesMaxSize", in MiB).
    static constexpr qint64 kDefaultMaxFileSize = 64LL * 1024 * 1024;

    // Fills text with the unsaved text (UTF-8) of a document open in text mode at the path and returns true;
    // false for a path that is not open (or open in hex mode), which is then read from disk.
    using OpenDocumentText = std::function<bool(const QString& path, QByteArray& text)>;

    // What reading one file gave.
    enum class FileText { Text, Binary, TooLarge, Unreadable };

    FolderSearch(const FindOptions& options, FileResultSink& sink);

    void SetOpenDocumentText(OpenDocumentText source) { m_openText = std::move(source); }
    void SetMaxFileSize(qint64 bytes) { m_maxFileSize = bytes; }
    // The two-bar progress: bar 0 counts files, the status line names each file. Its cancel stops the search.
    void SetProgress(std::shared_ptr<ProgressOperation> operation) { m_progress = std::move(operation); }
    void SetCancel(const std::atomic<bool>* cancel) { m_cancel = cancel; }

    // Walks the options' folder with their file filter (sub-folders when asked) and searches every file;
    // returns the number of matches. False in Valid() when the find text cannot be searched.
    int Run();
    bool Valid() const { return m_valid; }
    QString Error() const { return m_error; }

    int FilesSearched() const { return m_filesSearched; }
    int FilesWithMatches() const { return m_filesWithMatches; }
    // Binary, too large or unreadable files and folders that cannot be listed, left out; each also goes to the
    // sink with its reason.
    int FilesSkipped() const { return m_filesSkipped; }
    int TotalMatches() const { return m_totalMatches; }

    // Reads a file as UTF-8 text the way opening it reads it (its character set detected, a byte-order mark
    // left out); a NUL among the first KiB of that text makes it binary. Why a file is unreadable goes to
    // `why` when given.
    static FileText ReadText(const QString& path, qint64 maxSize, QByteArray& text, QString* why = nullptr);
    // Reads a file's bytes as they are (Text when they could be read).
    static FileText ReadBytes(const QString& path, qint64 maxSize, QByteArray& bytes, QString* why = nullptr);

private:
    bool Cancelled() const;
    // Counts the file as left out and tells the sink why, with the detail when there is one.
    void Skip(QString path, FileText why, const QString& detail = QString());

    FindOptions m_options;
    FileResultSink& m_sink;
    OpenDocumentText m_openText;
    qint64 m_maxFileSize = kDefaultMaxFileSize;
    std::shared_ptr<ProgressOperation> m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    bool m_valid = true;
    QString m_error;
    int m_filesSearched = 0;
    int m_filesWithMatches = 0;
    int m_filesSkipped = 0;
    int m_totalMatches = 0;
};
