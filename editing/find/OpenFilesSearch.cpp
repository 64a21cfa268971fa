// Search in every open document.
#include "editing/find/OpenFilesSearch.h"

#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "editing/find/ByteMatcher.h"
#include "editing/find/FindProgress.h"
#include "editing/find/FindResultBatch.h"
#include "editing/find/FolderSearch.h"
#include "editing/find/TextFinder.h"
#include "platform/FileNameBytes.h"
#include "platform/UiThread.h"


#include <utility>

namespace {

// Runs one find operation over a list of open documents. Snapshot gathers the entries on the UI
// thread, the constructor takes them with the options and an optional progress, and one of the
// public operations then walks the list. List and Count go through SearchTexts with one compiled
// matcher over bytes, while Mark, Select and Replace go through FindAllIn with a finder on each
// view. Cancelling is checked between documents and leaves the results so far in place. The file
// count and the error gather in members that are not reset, so an object serves one operation.
constexpr int kTotalBar = 0;

} // namespace

QString OpenFilesSearch::ResultName(const CDocument& doc)
{
    if (doc.IsDetachedFromFile())
        return doc.ShownTabName();
    return doc.GetPathName().isEmpty() ? doc.GetFileName() : doc.GetPathName();
}

std::vector<OpenFilesSearch::Entry> OpenFilesSearch::Snapshot(bool withTexts)
{
    // The entries are built wholly inside the UI call and returned by value, so a worker can go on
    // with them without touching the document list again.
    return Platform::CallOnUi([withTexts] {
        std::vector<Entry> entries;
        for (CDocument* doc : CurrentDocuments()) {
            if (doc == nullptr)
                continue;
            Entry entry;
            entry.doc = doc;
            // Null when the view is of another type; the operations on views skip such an entry.
            // As a QPointer it also turns null once the view is destroyed, unlike the plain doc
            // pointer.
            entry.view = dynamic_cast<CTextEditView*>(doc->GetTextView(0));
            entry.path = ResultName(*doc);
            entry.hexMode = doc->IsHexMode();
            entry.readOnly = doc->IsReadOnly();
            // The file's text, lines and line numbers: a text broken for reading shows more lines.
            if (withTexts && !entry.hexMode && entry.view != nullptr)
                entry.text = entry.view->FileText();
            entries.push_back(std::move(entry));
        }
        return entries;
    });
}

OpenFilesSearch::OpenFilesSearch(FindOptions& options, std::vector<Entry> documents,
                                 std::shared_ptr<ProgressOperation> progress)
    : m_options(options), m_documents(std::move(documents)), m_progress(std::move(progress))
{
    // The total bar counts documents, so its end is the size of the list.
    if (m_progress)
        m_progress->SetRange(kTotalBar, 0, static_cast<int>(m_documents.size()));
}

bool OpenFilesSearch::Cancelled() const
{
    return m_progress != nullptr && m_progress->IsCancelled();
}

void OpenFilesSearch::Step(const QString& format, const Entry& entry, int index)
{
    if (!m_progress)
        return;
    // An empty format leaves the status text alone and moves only the bar, which is how the loops
    // finish with an empty Entry.
    if (!format.isEmpty())
        m_progress->SetStatusText(format.arg(ShownFileName(entry.path)));
    m_progress->SetPos(kTotalBar, index);
}

bool OpenFilesSearch::TextOf(const Entry& entry, QByteArray& text) const
{
    if (!entry.hexMode) {
        // Only entries from Snapshot(true) carry text here. With Snapshot(false) the text is empty
        // and the search runs over nothing, without an error.
        text = entry.text;
        return entry.view != nullptr;
    }
    // A document in hex mode may show no text: its file's bytes are what is searched.
    return !entry.path.isEmpty() && FolderSearch::ReadBytes(entry.path, 0, text) == FolderSearch::FileText::Text;
}

int OpenFilesSearch::SearchTexts(const TextSearch& search)
{
    ByteMatcher matcher;
    if (!matcher.Compile(m_options)) {
        // The 0 returned here looks like a search without matches; the caller tells them apart by
        // Error().
        m_error = matcher.Error();
        return 0;
    }
    int total = 0;
    for (std::size_t i = 0; i < m_documents.size() && !Cancelled(); ++i) {
        const Entry& entry = m_documents[i];
        Step(QStringLiteral("Searching file: \"%1\""), entry, static_cast<int>(i));
        QByteArray text;
        if (!TextOf(entry, text))
            continue;
        const int count = search(matcher, entry, text);
        if (count > 0)
            ++m_filesWithMatches;
        total += count;
    }
    // Reached after a cancel as well, so the bar goes to its end either way.
    Step(QString(), Entry(), static_cast<int>(m_documents.size()));
    return total;
}

int OpenFilesSearch::ListAll(FileResultSink& sink)
{
    const int total = SearchTexts([&sink](const ByteMatcher& matcher, const Entry& entry, const QByteArray& text) {
        FileMatches file;
        file.path = entry.path;
        const auto count = static_cast<int>(matcher.ListLines(text.constData(), static_cast<std::size_t>(text.size()), file));
        if (count > 0)
            sink.AddFile(std::move(file));
        return count;
    });
    // Delivers the last partial batch, also when the search was cancelled.
    sink.Flush();
    return total;
}

int OpenFilesSearch::CountAll()
{
    return SearchTexts([](const ByteMatcher& matcher, const Entry&, const QByteArray& text) {
        // The count is what ForEach returns; the callback keeps nothing and only answers true for
        // each match.
        return static_cast<int>(matcher.ForEach(text.constData(), static_cast<std::size_t>(text.size()),
                                                [](std::size_t, std::size_t) { return true; }));
    });
}

int OpenFilesSearch::FindAllIn(const Entry& entry, int operation, int marker)
{
    CTextFinder finder(&m_options, entry.view);
    // The finder reports on the current-file bar and stops inside a large document when cancelled.
    std::unique_ptr<OperationFindProgress> progress;
    if (m_progress) {
        // The finder gets a plain pointer, so the wrapper has to live until FindAll below has
        // returned.
        progress = std::make_unique<OperationFindProgress>(m_progress);
        finder.SetProgress(progress.get());
    }
    const int found = finder.FindAll(false, operation, marker);
    // The first error stays; later documents do not overwrite it.
    if (m_error.isEmpty())
        m_error = finder.Error();
    return found;
}

int OpenFilesSearch::MarkOrSelectAll(int operation, int marker)
{
    int total = 0;
    for (std::size_t i = 0; i < m_documents.size() && !Cancelled(); ++i) {
        const Entry& entry = m_documents[i];
        Step(QStringLiteral("Searching file: \"%1\""), entry, static_cast<int>(i));
        // Tested after Step, so the bar and the status text also pass over the documents left out.
        if (entry.hexMode || entry.view == nullptr)
            continue;
        const int count = FindAllIn(entry, operation, marker);
        if (count > 0)
            ++m_filesWithMatches;
        total += count;
    }
    Step(QString(), Entry(), static_cast<int>(m_documents.size()));
    return total;
}

int OpenFilesSearch::ReplaceAll()
{
    int total = 0;
    for (std::size_t i = 0; i < m_documents.size() && !Cancelled(); ++i) {
        const Entry& entry = m_documents[i];
        // Read-only and hex mode are as they were at the snapshot, while the view pointer shows
        // whether the view still exists. The test comes before Step, so the status names only
        // files that are worked on.
        if (entry.readOnly || entry.hexMode || entry.view == nullptr)
            continue;
        Step(QStringLiteral("Processing file: \"%1\""), entry, static_cast<int>(i));
        const int count = FindAllIn(entry, CTextFinder::OpReplace, 0);
        if (count > 0)
            ++m_filesWithMatches;
        total += count;
    }
    Step(QString(), Entry(), static_cast<int>(m_documents.size()));
    return total;
}

// Gives -1 for an empty list or text, a bad expression, a cancel and no match alike; Error() is
// set only for the bad expression.
int OpenFilesSearch::FindNext(const CDocument* active)
{
    const auto count = static_cast<int>(m_documents.size());
    if (count == 0 || m_options.findText.isEmpty())
        return -1;
    // An expression the matcher does not take is said once by the caller, not by each document's search.
    if (ByteMatcher matcher; !matcher.Compile(m_options)) {
        m_error = matcher.Error();
        return -1;
    }
    // Stays 0 when the active document is not in the list, so the round then begins at the first
    // entry.
    int start = 0;
    for (int i = 0; i < count; ++i) {
        if (m_documents[static_cast<std::size_t>(i)].doc == active)
            start = i;
    }
    const bool forward = m_options.forward;
    bool activeListed = false;
    for (const Entry& entry : m_documents)
        activeListed = activeListed || entry.doc == active;
    int index = start;
    // With three documents and the active one at index 1, going forward visits 1 from the caret,
    // 2, 0 and then 1 whole; going backward visits 1, 0, 2, 1.
    for (int step = 0; !Cancelled(); ++step) {
        if (step > 0) {
            index += forward ? 1 : -1;
            if (index >= count)
                index = 0;
            else if (index < 0)
                index = count - 1;
        }
        // Back at the active document after going round: the whole of it is searched, then the search ends.
        const bool backHome = step > 0 && index == start;
        // Without the active document in the list, the first visit already searched the whole of
        // the start entry, so a second would find nothing new.
        if (backHome && !activeListed)
            break;
        const Entry& entry = m_documents[static_cast<std::size_t>(index)];
        if (!entry.hexMode && entry.view != nullptr) {
            // The bar takes step, not index, so it also advances when the list wraps or runs
            // backward; the return to the start gives the list's size, the bar's end.
            Step(QStringLiteral("Searching file: \"%1\""), entry, step);
            const bool fromCaret = step == 0 && entry.doc == active;
            const int found = Platform::CallOnUi([this, &entry, fromCaret]() -> int {
                // Tested again on the UI thread, because the view can be destroyed between the
                // test above and this call.
                if (entry.view == nullptr)
                    return -1;
                // Written through the reference, so the caller's own options lose their range.
                m_options.rangeStart = -1;
                m_options.rangeEnd = -1;
                CTextFinder finder(&m_options, entry.view);
                const auto matchStart = static_cast<int>(finder.FindNext(fromCaret, true));
                if (matchStart >= 0) {
                    Services::Frame().ActivateDocument(entry.doc);
                    entry.view->EnsureLineVisibleCentered(entry.view->LineFromPosition(matchStart));
                }
                return matchStart;
            });
            // A match at position 0 counts as found; only negative values go on to the next
            // document.
            if (found >= 0)
                return found;
        }
        if (backHome)
            break;
    }
    return -1;
}
