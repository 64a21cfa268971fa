// Search in every open document, in the order of the list of open documents: List and Count read a byte
// snapshot of each document taken on the UI thread (a document in hex mode: its file on disk); Mark, Select
// and Replace All work in each text view; Find Next moves from document to document with wrap-around.
#pragma once

#include <QByteArray>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class ByteMatcher;
class CDocument;
class CTextEditView;
class FileResultSink;
class ProgressOperation;
struct FindOptions;

class OpenFilesSearch {
public:
    struct Entry {
        CDocument* doc = nullptr;
        QPointer<CTextEditView> view; // the document's primary text view
        QString path;
        bool hexMode = false;
        bool readOnly = false;
        QByteArray text; // UTF-8, with unsaved edits; taken only when asked
    };

    // Every open document, taken on the UI thread; with texts, a snapshot of each text-mode document.
    static std::vector<Entry> Snapshot(bool withTexts);
    // The name a document's matches are listed under: its path, or for a document whose file the program
    // deleted or replaced its tab's name, since the path it left names another file now, or none.
    static QString ResultName(const CDocument& doc);

    OpenFilesSearch(FindOptions& options, std::vector<Entry> documents,
                    std::shared_ptr<ProgressOperation> progress = nullptr);

    // Each document's matched lines as one file of results; returns the number of matches.
    int ListAll(FileResultSink& sink);
    int CountAll();
    // Mark (operation 4, with the marker) or Select All (6) in each text-mode document.
    int MarkOrSelectAll(int operation, int marker);
    // Replaces in every document that is neither read-only nor in hex mode, one undo action each.
    int ReplaceAll();
    // Finds the next match from the active document on, going round the list once; activates the
    // document of the match. Returns the match start, or -1.
    int FindNext(const CDocument* active);

    int FilesWithMatches() const { return m_filesWithMatches; }
    // Why the find text cannot be searched, when it cannot.
    QString Error() const { return m_error; }

private:
    using TextSearch = std::function<int(const ByteMatcher& matcher, const Entry& entry, const QByteArray& text)>;
    // Runs the search over each document's text; returns the sum of its counts.
    int SearchTexts(const TextSearch& search);
    bool Cancelled() const;
    void Step(const QString& format, const Entry& entry, int index);
    // Mark, Select or Replace All in one document's text view.
    int FindAllIn(const Entry& entry, int operation, int marker);
    // The document's text: its snapshot, or its file read from disk in hex mode; false when unreadable.
    bool TextOf(const Entry& entry, QByteArray& text) const;

    FindOptions& m_options;
    std::vector<Entry> m_documents;
    std::shared_ptr<ProgressOperation> m_progress;
    int m_filesWithMatches = 0;
    QString m_error;
};
