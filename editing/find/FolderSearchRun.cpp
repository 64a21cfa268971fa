// Runs a folder search under the two-bar progress dialog.
#include "editing/find/FolderSearchRun.h"

#include "controls/DualProgressDlg.h"
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "editing/find/FolderSearch.h"
#include "editing/find/PanelResultSink.h"

#include <QDir>

// Runs a folder search behind a modal progress dialog and reports its start and end to the Find
// Result panel. The open documents' texts are copied before the search starts, so the work routine
// reads this map and not the views. Keys are cleaned paths, and if two documents share one, the
// first stays.
std::map<QString, QByteArray> SnapshotOpenDocuments()
{
    std::map<QString, QByteArray> texts;
    for (CDocument* doc : CurrentDocuments()) {
        // A document detached from its file is no longer the text at its path: that is read from disk.
        if (doc == nullptr || doc->IsHexMode() || doc->IsDetachedFromFile() || doc->GetPathName().isEmpty())
            continue;
        auto* view = dynamic_cast<CTextEditView*>(doc->GetTextView(0));
        // The file's text and lines: a text broken for reading shows line feeds the file does not hold.
        if (view != nullptr)
            texts.emplace(QDir::cleanPath(doc->GetPathName()), view->FileText());
    }
    return texts;
}

int RunFolderSearch(const FindOptions& options)
{
    // Returns before the panel is told anything, so earlier results stay listed.
    if (options.folder.isEmpty() || options.findText.isEmpty())
        return 0;
    IMainFrame& frame = Services::Frame();
    frame.NotifyPanel(PanelFindResult, NotifyClearResults, nullptr, 1);
    // The options travel in the document argument, so the receiver must cast them back and not
    // treat them as a document.
    frame.NotifyPanel(PanelFindResult, NotifySearchFinished, reinterpret_cast<CDocument*>(const_cast<FindOptions*>(&options)), 0);
    const std::map<QString, QByteArray> open = SnapshotOpenDocuments();
    const long long maxSize = Settings->folderSearch.MaxFileSizeBytes();
    int total = 0;
    int skipped = 0;
    QString error;
    auto* dialog = new CDualProgressDlg(CProgressDlg::kDualBarDialog, MainWindowHandle);
    // The routine captures locals by reference, so they must outlive it; they are read again after
    // DoModal returns.
    dialog->SetWorkRoutine([&](const std::shared_ptr<ProgressOperation>& operation) {
        PanelResultSink sink;
        FolderSearch search(options, sink);
        search.SetProgress(operation);
        search.SetMaxFileSize(maxSize);
        search.SetOpenDocumentText([&open](const QString& path, QByteArray& text) {
            // Both sides are cleaned so spellings of one path meet: "/a//b/../c.txt" is looked up
            // as "/a/c.txt". A miss makes the search read the file from disk.
            const auto found = open.find(QDir::cleanPath(path));
            if (found == open.end())
                return false;
            text = found->second;
            return true;
        });
        total = search.Run();
        skipped = search.FilesSkipped();
        error = search.Error();
        operation->Finish();
    });
    dialog->DoModal(MainWindowHandle);
    // The skipped count itself is carried as the pointer's value, 3 files as address 3, so it must
    // not be dereferenced.
    frame.NotifyPanel(PanelFindResult, NotifySearchEnded, reinterpret_cast<CDocument*>(static_cast<sptr_t>(skipped)), 0);
    // Set when the find text could not be compiled; the total is then 0.
    if (!error.isEmpty())
        ShowMessageText(MessageError, error);
    return total;
}
