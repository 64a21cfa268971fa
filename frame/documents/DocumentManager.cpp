// The document road: open, new, save, save as, reload, close, the outside-change check, compare, snippets.
#include "frame/documents/DocumentManager.h"

#include "controls/ProgressDlg.h"
#include "controls/UserInputHold.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/document/HeldDocument.h"
#include "core/fileaccess/FileAccess.h"
#include "core/fileaccess/IFileAccess.h"
#include "core/ids/MessageKinds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/IChangeBar.h"
#include "core/services/ISnippetStore.h"
#include "core/services/ILocatorBar.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "core/search/FindOptions.h"
#include "editing/find/TextFinder.h"
#include "editing/hex/HexEditView.h"
#include "frame/documents/DocumentPath.h"
#include "frame/documents/FileHistory.h"
#include "frame/documents/IDocumentHost.h"
#include "frame/panels/PanelTable.h"
#include "frame/splitview/SplitView.h"
#include "panels/CodeLibrary/CodeLibSearchText.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"
#include "platform/ProcessStarter.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"
#include "panels/Tags/TagsManager.h"
#include "platform/FileNameBytes.h"
#include "platform/LongWriteTurn.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopedValueRollback>
#include <algorithm>

namespace {

constexpr int kCheckIntervalMs = 1000;
constexpr int kMarkerUnsaved = 23;
constexpr int kMarkerSaved = 22;

// Counts a save for as long as it runs.
class SavingScope {
public:
    explicit SavingScope(int& saving) : m_saving(saving) { ++m_saving; }
    ~SavingScope() { --m_saving; }
    SavingScope(const SavingScope&) = delete;
    SavingScope& operator=(const SavingScope&) = delete;

private:
    int& m_saving;
};

bool GivesViewState(const ViewState& state)
{
    return state.line > 0 || state.caret > 0 || state.caretColumn > 0;
}

} // namespace

DocumentManager::DocumentManager(IDocumentHost& host) : m_host(host) {}

DocumentManager::~DocumentManager()
{
    ReleaseAll();
}

void DocumentManager::ReleaseAll()
{
    // Views go before their documents.
    for (CDocument* doc : Documents())
        m_host.RemovePage(*doc);
    m_keptMissing.clear();
    m_snippetDoc = nullptr;
    for (const auto& owned : m_documents)
        m_index.Remove(owned.get());
    m_documents.clear();
}

std::vector<CDocument*> DocumentManager::Documents() const
{
    std::vector<CDocument*> docs;
    for (const auto& owned : m_documents)
        docs.push_back(owned.get());
    return docs;
}

bool DocumentManager::IsOpen(const CDocument* doc) const
{
    return doc != nullptr
        && std::any_of(m_documents.begin(), m_documents.end(), [doc](const auto& owned) { return owned.get() == doc; });
}

CDocument* DocumentManager::Adopt(std::unique_ptr<CDocument> doc)
{
    m_documents.push_back(std::move(doc));
    m_index.Add(m_documents.back().get());
    return m_documents.back().get();
}

void DocumentManager::Delete(CDocument* doc)
{
    m_keptMissing.erase(doc);
    if (doc == m_snippetDoc)
        m_snippetDoc = nullptr;
    m_index.Remove(doc);
    std::erase_if(m_documents, [doc](const auto& owned) { return owned.get() == doc; });
}

CTextEditView* DocumentManager::TextViewOf(const CDocument* doc) const
{
    const CSplitView* split = doc != nullptr ? CSplitView::Of(doc, 0) : nullptr;
    return split != nullptr ? split->CurrentTextView() : nullptr;
}

CHexEditView* DocumentManager::HexViewOf(const CDocument* doc) const
{
    const CSplitView* split = doc != nullptr ? CSplitView::Of(doc, 0) : nullptr;
    return split != nullptr ? split->FindHexView() : nullptr;
}

CDocument* DocumentManager::FindDocumentByPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    const QString key = DocumentKeyPath(path);
    for (const auto& owned : m_documents) {
        // An untitled document made at a path (NewFile) owns that file too; a bare "Untitled_<n>" owns none.
        // A detached document's path is only the name its file had.
        const bool ownsFile = (!owned->IsUntitled() || QFileInfo(owned->GetPathName()).isAbsolute())
            && !owned->IsDetachedFromFile();
        if (ownsFile && owned.get() != m_snippetDoc && DocumentKeyPath(owned->GetPathName()) == key)
            return owned.get();
    }
    return nullptr;
}

void DocumentManager::ActivateDocument(CDocument* doc)
{
    if (doc != nullptr && doc != m_host.ActiveDocument())
        m_host.SelectPage(*doc);
}

void DocumentManager::NotifyPanels(int code, CDocument* doc)
{
    for (int id : NotificationReceivers(code))
        Services::Frame().NotifyPanel(id, code, doc, 0);
}

// --- opening ---------------------------------------------------------------------------------------

void DocumentManager::ShowText(CDocument& doc)
{
    CSplitView* split = m_host.SplitViewOf(doc);
    split->SetView(CSplitView::TextKind);
    split->InitTextView(doc, 0);
    if (CSplitView* second = split->GetSecond())
        second->InitTextView(doc, 1);
}

bool DocumentManager::LoadTextView(CDocument& doc, const QString& charset)
{
    // A box of the load can be open while the document closes: nothing more is done then.
    const HeldDocument held(&doc);
    if (!doc.LoadWithFallbacks(charset) || held.Get() == nullptr)
        return false;
    ShowText(doc);
    // A reload brings new text with no caret move: the locator strip must not keep the old marks.
    Services::LocatorBar().Repaint();
    if (doc.IsHexMode())
        m_host.SplitViewOf(doc)->DestroyHexView();
    doc.SetHexMode(false);
    doc.SetState(DocSaved);
    doc.SetModified(false);
    return true;
}

CHexEditView* DocumentManager::LoadHexView(CDocument& doc)
{
    CSplitView* split = m_host.SplitViewOf(doc);
    CHexEditView* view = split->GetHexView();
    bool opened = view->OpenFile(doc.GetPathName(), doc.IsReadOnly());
    if (!opened && !doc.IsReadOnly()) {
        opened = view->OpenFile(doc.GetPathName(), true);
        if (opened)
            doc.SetReadOnly(true);
    }
    if (!opened) {
        // The hex view goes before the box: the document can close while the box is open.
        const int error = static_cast<int>(view->GetLastError());
        split->DestroyHexView();
        ShowHexViewError(error);
        return nullptr;
    }
    split->SetView(CSplitView::HexKind);
    split->DestroyTextView();
    doc.SetHexMode(true);
    doc.SetState(DocSaved);
    return view;
}

int DocumentManager::OpenFile(const OpenFileRequest& request)
{
    const bool copy = request.untitledCopy;
    const bool given = !copy && GivesViewState(request.viewState);
    if (CDocument* open = copy ? nullptr : FindDocumentByPath(request.path)) {
        if (given) {
            open->SetViewState(request.viewState);
            open->RestoreViewState(true);
        }
        ActivateDocument(open);
        return 1;
    }
    const QString refusal = RefuseToOpen(request.path);
    if (!refusal.isEmpty()) {
        ShowMessageText(MessageError, refusal);
        return 0;
    }
    const QString path = QFileInfo(request.path).absoluteFilePath();
    CDocument* doc = Adopt(std::make_unique<CDocument>(DocSaved, path, false));
    // A site's cache copy, however it was reached (the FTP Explorer, the open dialog), is that site's file.
    const std::optional<DocumentLocation> remote = copy ? std::nullopt : RemoteFileOfCopy(path);
    const QString reference = remote ? remote->Reference() : path;

    bool restore = given;
    if (given) {
        doc->SetViewState(request.viewState);
    } else if (Settings->restoreLastPosition && !copy) {
        // An older run kept a site's file by its cache copy.
        const HistoryFile* entry = FindHistoryFile(Settings->historyFiles, reference);
        if (entry == nullptr && remote)
            entry = FindHistoryFile(Settings->historyFiles, path);
        if (entry != nullptr) {
            doc->SetViewState(entry->viewState);
            restore = true;
        }
    }
    doc->CheckFileOnDisk();

    HexDecision decision;
    // A hex view edits its file in place: a copy is always text.
    decision.mode = copy ? OpenAsText : request.mode;
    decision.hasLanguage = doc->GetLexer() != nullptr;
    decision.suffix = QFileInfo(path).suffix();
    decision.size = doc->GetFileSize();
    decision.nulInHead = request.mode == OpenDecide && decision.suffix.isEmpty() && HeadHoldsNul(path);
    decision.hexModeForUnknown = Settings->hexModeForUnknown;
    decision.hexModeExceptExt = Settings->hexModeExceptExt;
    decision.hexModeForLarge = Settings->hexModeForLarge;
    decision.hexFileSize = Settings->hexFileSize;
    const bool loaded = ShouldOpenInHex(decision) ? LoadHexView(*doc) != nullptr : LoadTextView(*doc, request.charset);
    // The document can close while a box of the load is open (a close of every document meanwhile).
    if (!IsOpen(doc))
        return 0;
    if (!loaded) {
        m_host.RemovePage(*doc);
        Delete(doc);
        return 0;
    }

    if (remote)
        doc->SetLocation(*remote);
    if (copy) {
        const QString suffix = QFileInfo(path).suffix();
        doc->SetPathName(QStringLiteral("Untitled_%1").arg(m_untitledCounter++) +
                         (suffix.isEmpty() ? QString() : u'.' + suffix));
        doc->SetState(DocUntitled);
        // A copy has no file of its own: it is written as a new document is.
        doc->UseNewDocumentEncoding();
        doc->SetReadOnly(false);
        doc->SetModified(true);
    }
    m_host.AddPage(*doc);
    if (restore)
        doc->RestoreViewState(true);
    if (!copy)
        Settings->SetLastFolder(QFileInfo(path).absolutePath());
    NotifyPanels(NotifyFileOpened, doc);
    if (!copy)
        m_recentFiles.AddToTop(reference);
    return 1;
}

int DocumentManager::NewFile(const QString& path)
{
    QString name = QStringLiteral("Untitled_%1.txt").arg(m_untitledCounter++);
    if (!path.isEmpty()) {
        // Through the write door: a FIFO or device at the path is left as it is.
        if (const Platform::AtomicWriteResult made = Platform::WriteFileAtomically(path, QByteArray()); !made.Ok()) {
            LogW(1, "Cannot make %ls: %ls", qUtf16Printable(ShownFileName(path)), qUtf16Printable(made.reason));
            return 0;
        }
        name = QFileInfo(path).absoluteFilePath();
    }
    CDocument* doc = Adopt(std::make_unique<CDocument>(DocUntitled, name, false));
    doc->CreateEditorDocument();
    ShowText(*doc);
    m_host.AddPage(*doc);
    return 1;
}

void DocumentManager::GoToPosition(CDocument& doc, const CmdLinePos& pos)
{
    CTextEditView* view = TextViewOf(&doc);
    if (pos.line == -1 || view == nullptr)
        return;
    // Lines and columns from outside (the command line, tags, search hits) are the file's.
    const sptr_t line = view->ViewLineOfFileLine(std::max(pos.line, 1) - 1);
    view->ShowLineWithContext(line);
    if (pos.column == -1)
        view->Calls().GotoLine(line);
    else
        view->GotoPos(view->PositionOfFileColumn(line, std::max(pos.column, 1) - 1));
}

CDocument* DocumentManager::OpenAt(const QString& path, const CmdLinePos& pos)
{
    OpenFileRequest request;
    request.path = path;
    request.mode = OpenDecide;
    if (OpenFile(request) == 0)
        return nullptr;
    // The position goes to the file just opened, not to the document that stays active in a batch.
    CDocument* doc = FindDocumentByPath(path);
    if (doc != nullptr)
        GoToPosition(*doc, pos);
    return doc;
}

void DocumentManager::OpenFileList(const QStringList& paths, const CmdLinePos& pos)
{
    OpenEach(paths, [this, &pos](const QString& path) { return OpenAt(path, pos) != nullptr; });
}

void DocumentManager::OpenAllRecentFiles()
{
    // Each open moves its file to the top and a failed one leaves the list: open from a copy.
    const QStringList entries = m_recentFiles.Paths();
    OpenEach(entries, [this](const QString& entry) { return OpenStored(entry, CmdLinePos()); });
}

void DocumentManager::OpenEach(const QStringList& entries, const std::function<bool(const QString&)>& open)
{
    m_batch = entries.size() > 1;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (i + 1 == entries.size()) {
            m_batch = false;
            m_host.RaiseWindow();
        }
        // As from the menu, a recent file that cannot be opened leaves the list.
        if (!open(entries[i]))
            m_recentFiles.Remove(entries[i]);
    }
    m_batch = false;
}

int DocumentManager::OnFileOpen()
{
    CFileDialog dialog(true, m_host.Window());
    dialog.SetupFilters();
    const std::optional<QStringList> chosen = dialog.DoOpen(true);
    if (!chosen)
        return 1;
    m_batch = chosen->size() > 1;
    for (qsizetype i = 0; i < chosen->size(); ++i) {
        if (i + 1 == chosen->size())
            m_batch = false;
        OpenFileRequest request;
        request.path = chosen->at(i);
        request.mode = dialog.IsOpenInHex() ? OpenAsHex : OpenDecide;
        request.charset = dialog.GetEncoding();
        OpenFile(request);
    }
    m_batch = false;
    return 1;
}

int DocumentManager::OnRecentFile(int index)
{
    const QString entry = m_recentFiles.Path(index);
    if (entry.isEmpty())
        return 0;
    if (OpenStored(entry, CmdLinePos()))
        return 1;
    m_recentFiles.Remove(entry);
    return 0;
}

bool DocumentManager::OpenStored(const QString& entry, const CmdLinePos& pos)
{
    DocumentLocation file = StoredDocument(entry);
    if (file.IsLocal())
        return OpenAt(file.path, pos) != nullptr;
    // A site's file: its open document, else what the FTP Explorer downloads (which opens later, as there).
    for (CDocument* doc : Documents()) {
        if (doc != m_snippetDoc && !doc->IsDetachedFromFile() && doc->Location() == file) {
            ActivateDocument(doc);
            GoToPosition(*doc, pos);
            return true;
        }
    }
    if (!OpenRemoteFile(file))
        return false;
    // Kept under the name its site had then: the entry names the site as it is now, as the document will.
    if (file.Reference() != entry && m_recentFiles.Paths().contains(entry)) {
        m_recentFiles.Remove(entry);
        m_recentFiles.AddToTop(file.Reference());
    }
    return true;
}

// --- saving ----------------------------------------------------------------------------------------

void DocumentManager::AfterSave(CDocument& doc, int result)
{
    // The panels that hear of saved documents hear only of a file that was written completely (the
    // remote-files panel uploads it).
    if (result != 0) {
        m_keptMissing.erase(&doc);
        for (int panel : NotificationReceivers(NotifyDocumentSaved))
            Services::Frame().NotifyPanel(panel, NotifyDocumentSaved, &doc, 0);
    }
    if (!m_host.PanelExists(PanelFunctionList))
        UpdateActiveFileTags();
}

int DocumentManager::SaveDocument(CDocument* doc)
{
    if (doc == nullptr)
        doc = m_host.ActiveDocument();
    if (doc == nullptr)
        return 0;
    if (doc == m_snippetDoc)
        return SaveSnippet(doc);
    if (doc->IsReadOnly()) {
        if (doc->IsModified())
            ShowMessage(MessageError, "\"%ls\" is read-only. Save it under another name with Save As.",
                        qUtf16Printable(doc->IsUntitled() ? doc->ShownTabName() : doc->ShownLocation()));
        return 0;
    }
    if (!doc->IsModified() && !doc->IsUntitled())
        return 0;
    // A site's file deleted by the program: it is put back on the site only when the user says so. The
    // answer is for the file the question named: moved meanwhile (a folder renamed on its site), it is
    // asked again; back on its site meanwhile, nothing is written over it unasked.
    for (bool asking = doc->GetState() == DocMissing && !doc->Location().IsLocal(); asking;) {
        const DocumentLocation asked = doc->Location();
        const int answer = ShowMessageText(MessageQuestion,
                                           QStringLiteral("\"%1\" is no longer on its site.\nDo you want to upload it there again?\n\n"
                                                          "No saves it under another name.")
                                               .arg(ShownFileName(asked.Describe())),
                                           Platform::IdCancel);
        if (!IsOpen(doc))
            return 0;
        const bool stillGone = doc->GetState() == DocMissing && !doc->Location().IsLocal();
        if (stillGone && doc->Location() != asked)
            continue;
        if (answer == Platform::IdNo)
            return SaveDocumentAs(doc);
        if (answer != Platform::IdYes)
            return 0;
        if (!stillGone) {
            ShowMessageText(MessageInformation, QStringLiteral("\"%1\" is on its site again: it was not saved over it. Save again to do so.")
                                                    .arg(ShownFileName(asked.Describe())));
            return 0;
        }
        asking = false;
    }
    CSplitView::CloseCompletionLists(doc);
    // A document whose file the program deleted writes it back; one whose file was replaced by another asks
    // for a name: it never writes over the file that took its place.
    if (doc->IsUntitled() || (doc->IsDetachedFromFile() && !doc->IsPathFree()))
        return SaveDocumentAs(doc);
    int result = 0;
    {
        // A save may wait (a remote document's is committed by its upload): the windows take no clicks
        // meanwhile, and the keys typed reach the text after it has been marked saved, so they count as changes.
        const UserInputHold hold;
        const SavingScope saving(m_saving);
        result = doc->IsHexMode() ? SaveHexDocument(doc) : SaveTextDocument(doc, QString());
        // The document can close while a box of the save is open (or its upload is waited for).
        if (!IsOpen(doc))
            return result;
        if (result != 0 && doc->IsDetachedFromFile()) {
            doc->AttachToFile();
            m_host.UpdatePageTitle(*doc);
            NotifyPanels(NotifyRefresh, doc);
        }
        AfterSave(*doc, result);
    }
    if (result == 0)
        AskIfStoppedByOutsideWrite(doc);
    return result;
}

void DocumentManager::AskIfStoppedByOutsideWrite(CDocument* doc)
{
    // Asked once the save has ended and the keys held during it have reached the text. While the question is
    // open the idle check asks nothing: it would ask about the same change again. Within the check's own
    // question, the change stays marked for the check's next pass.
    if (!IsOpen(doc) || m_closing || m_checking || doc->GetState() != DocChanged)
        return;
    const QScopedValueRollback<bool> checking(m_checking, true);
    AskAboutChangedFile(*doc, true);
}

int DocumentManager::SaveTextDocument(CDocument* doc, const QString& charset)
{
    if (doc == nullptr)
        return 0;
    int result = 0;
    if (!charset.isEmpty() && charset != doc->GetEncoding()) {
        doc->SetEncoding(charset);
        doc->SetHasBom(true);
        result = doc->Save(charset);
    } else {
        result = doc->Save();
    }
    // The change bar shows changes as saved only when they reached the file.
    if (result != 0)
        if (CTextEditView* view = TextViewOf(doc))
            Services::ChangeBar().MarkAllSaved(view);
    return result;
}

int DocumentManager::HexFileWritten(CDocument& doc, const CHexEditView& view, bool ok)
{
    if (!ok) {
        // A file that is not a regular file is named with what it is.
        if (const QString refused = WriteRefusal(doc.GetPathName()); !refused.isEmpty())
            ShowMessageText(MessageError, QStringLiteral("The file could not be written.\n%1").arg(refused));
        else
            ShowHexViewError(static_cast<int>(view.GetLastError()));
        return 0;
    }
    doc.UpdateFileTime();
    doc.SetState(DocSaved);
    doc.SetModified(false);
    return 1;
}

int DocumentManager::SaveHexDocument(CDocument* doc)
{
    CHexEditView* view = HexViewOf(doc);
    if (view == nullptr)
        return 0;
    // Asked the moment before the file is replaced, as a text save asks it.
    bool stopped = false;
    const auto mayReplace = [doc, &stopped] {
        stopped = doc->HasUnseenOutsideWrite();
        return !stopped;
    };
    const DocumentLocation location = doc->Location();
    if (location.IsLocal()) {
        const bool saved = view->SaveFile(mayReplace);
        return stopped ? 0 : HexFileWritten(*doc, *view, saved);
    }
    // A site's document: its file access commits the save by the upload, as for a text document.
    QString reason;
    std::unique_ptr<IAtomicWrite> save = FileAccessFor(location).OpenWrite(location.path, reason);
    bool readFailed = false;
    const bool saved = save != nullptr && view->SaveThrough(
        [&save, &reason](const char* data, qint64 size) {
            if (save->Device().write(data, size) == size)
                return true;
            reason = save->Device().errorString();
            return false;
        },
        [&save, &reason, &mayReplace] { return mayReplace() && save->Commit(reason); }, readFailed);
    if (stopped)
        return 0;
    if (saved || readFailed)
        return HexFileWritten(*doc, *view, saved);
    // The server's file and the copy are as they were; the document stays modified.
    ShowMessage(MessageError, "Cannot write file:\n%ls\n%ls", qUtf16Printable(doc->ShownLocation()), qUtf16Printable(reason));
    return 0;
}

QString DocumentManager::ChooseSavePath(CDocument& doc, QString& charset)
{
    if (m_chooseSavePath)
        return m_chooseSavePath(doc, charset);
    CFileDialog dialog(false, m_host.Window());
    dialog.SetupFilters();
    dialog.SetFileName(doc.GetFileName());
    // A document whose file the program deleted or replaced starts where its file was.
    const QString folder = doc.IsDetachedFromFile() ? QFileInfo(doc.GetPathName()).absolutePath() : QString();
    const QString path = dialog.DoSave(IsFolderPath(folder) ? folder : QString());
    charset = dialog.GetEncoding();
    return path;
}

int DocumentManager::SaveDocumentAs(CDocument* doc)
{
    if (doc == nullptr)
        doc = m_host.ActiveDocument();
    if (doc == nullptr)
        return 0;
    QString charset;
    // The document can close while the name is chosen (a command that reaches the window meanwhile, an
    // accessibility action or a script): there is nothing to save then.
    const HeldDocument held(doc);
    const QString path = ChooseSavePath(*doc, charset);
    if (path.isEmpty() || held.Get() == nullptr)
        return 0;
    const CDocument* other = FindDocumentByPath(path);
    if (other != nullptr && other != doc) {
        // Two documents of one file would overwrite each other's saves.
        ShowMessage(MessageError, "\"%ls\" is open in another tab. Close that tab first, or choose another name.",
                    qUtf16Printable(ShownFileName(path)));
        return 0;
    }
    int result = 0;
    {
        // Saved as its own name, a remote document is committed by its upload: input is held as for Save.
        const UserInputHold hold;
        const SavingScope saving(m_saving);
        result = SaveUnderName(*doc, path, charset, other == doc);
    }
    if (held.Get() == nullptr)
        return result;
    if (result == 0) {
        AskIfStoppedByOutsideWrite(doc);
        return 0;
    }
    m_keptMissing.erase(doc);
    doc->AttachToFile();
    doc->SetLexer(doc->GetLexer(true));
    m_host.UpdatePageTitle(*doc);
    // The File List names the document by its file too.
    NotifyPanels(NotifyRefresh, doc);
    // A remote save may have followed a rename of its file that was under way.
    m_recentFiles.AddToTop(doc->Location().Reference());
    return result;
}

int DocumentManager::SaveUnderName(CDocument& doc, const QString& path, const QString& charset, bool ownFile)
{
    const QString previousPath = doc.GetPathName();
    const int previousState = doc.GetState();
    const FileStatus previousFile = doc.RecordedFileStatus();
    // The document can close while a box of the save is open (or its upload is waited for).
    const HeldDocument held(&doc);
    // Its own file, however the name was written (a link to it, "./"), is the file the text was read from:
    // a write by another program since then is asked about as on Save.
    if (!ownFile)
        doc.SetPathName(path);
    int result = 0;
    if (doc.IsHexMode()) {
        CHexEditView* view = HexViewOf(&doc);
        bool stopped = false;
        const bool saved = view != nullptr && view->SaveFileAs(doc.GetPathName(), [&doc, &stopped] {
            stopped = doc.HasUnseenOutsideWrite();
            return !stopped;
        });
        result = view != nullptr && !stopped ? HexFileWritten(doc, *view, saved) : 0;
    } else {
        if (doc.GetState() != DocChanged)
            doc.SetState(DocSaved);
        result = SaveTextDocument(&doc, charset);
    }
    if (result != 0 || held.Get() == nullptr)
        return result;
    // Its own file written by another program: the document stays marked changed on disk, for the question.
    if (ownFile && doc.GetState() == DocChanged)
        return 0;
    // Nothing was written: the document keeps its name, its state, what it knew of its file and its changes.
    if (!ownFile) {
        if (doc.GetState() == DocChanged && previousState != DocChanged) {
            ShowMessage(MessageError, "\"%ls\" was written by another program while it was being saved: it was left as it is.",
                        qUtf16Printable(ShownFileName(path)));
            if (held.Get() == nullptr)
                return 0;
        }
        doc.RestorePathName(previousPath, previousFile);
    }
    doc.SetState(previousState);
    return 0;
}

std::vector<CDocument*> DocumentManager::DocumentsOfFile(const QString& path) const
{
    std::vector<CDocument*> found;
    if (path.isEmpty())
        return found;
    const QString fileKey = DocumentKeyPath(path);
    for (CDocument* doc : Documents()) {
        const QString docPath = doc->GetPathName();
        if (doc == m_snippetDoc || doc->IsDetachedFromFile() || !doc->Location().IsLocal()
            || !QFileInfo(docPath).isAbsolute())
            continue;
        const QString key = DocumentKeyPath(docPath);
        if (key == fileKey || key.startsWith(fileKey + u'/'))
            found.push_back(doc);
    }
    return found;
}

void DocumentManager::DocumentFileGone(CDocument* doc)
{
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, doc] { DocumentFileGone(doc); });
        return;
    }
    if (!IsOpen(doc) || doc == m_snippetDoc || !QFileInfo(doc->GetPathName()).isAbsolute())
        return;
    doc->DetachFromFile();
    m_keptMissing.erase(doc);
    m_host.UpdatePageTitle(*doc);
    NotifyPanels(NotifyRefresh, doc);
}

void DocumentManager::KeepGoneFile(CDocument* doc)
{
    // Gone from disk whoever removed it: the same state, and the same name, as a file the program deleted.
    // A site's copy that went is not the site's file: that one is asked about no more, as it stands.
    // Looked at again after the question: a file put back at the path meanwhile is no file gone, and the
    // next check asks about it as a file changed outside.
    if (doc->Location().IsLocal()) {
        doc->CheckFileOnDisk();
        if (doc->GetState() == DocMissing)
            DocumentFileGone(doc);
    }
    if (!doc->IsDetachedFromFile())
        m_keptMissing.insert(doc);
}

bool DocumentManager::HasUnsavedEdits(const CDocument& doc) const
{
    if (doc.IsHexMode()) {
        CHexEditView* hex = HexViewOf(&doc);
        return hex != nullptr ? hex->GetModifiedStatus() : doc.IsModified();
    }
    CTextEditView* view = TextViewOf(&doc);
    return view != nullptr ? view->Calls().Modify() : doc.IsModified();
}

void DocumentManager::FollowMovedFile(const QString& from, const QString& to)
{
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, from, to] { FollowMovedFile(from, to); });
        return;
    }
    const QString movedKey = DocumentKeyPath(from);
    const QString target = QDir::cleanPath(to);
    const std::vector<CDocument*> moving = DocumentsOfFile(from);
    // Documents still named by a place the move takes (their file gone before) lose it: one path, one document.
    for (CDocument* doc : DocumentsOfFile(to)) {
        if (std::find(moving.begin(), moving.end(), doc) == moving.end())
            DocumentFileGone(doc);
    }
    for (CDocument* doc : moving) {
        const QString path = doc->GetPathName();
        const QString key = DocumentKeyPath(path);
        const QString newPath = target + key.mid(movedKey.size());
        TakeMovedName(*doc, newPath, DocumentLocation::Local(newPath));
    }
}

void DocumentManager::FollowMovedRemoteFile(CDocument* doc, const QString& newCopyPath, const DocumentLocation& location)
{
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, doc, newCopyPath, location] { FollowMovedRemoteFile(doc, newCopyPath, location); });
        return;
    }
    if (IsOpen(doc) && !doc->Location().IsLocal() && !location.IsLocal())
        TakeMovedName(*doc, newCopyPath, location);
}

void DocumentManager::TakeMovedName(CDocument& doc, const QString& newPath, const DocumentLocation& location)
{
    const QString oldEntry = doc.Location().Reference();
    doc.SetPathName(newPath);
    if (!location.IsLocal())
        doc.SetLocation(location);
    m_keptMissing.erase(&doc);
    doc.SetLexer(doc.GetLexer(true));
    m_host.UpdatePageTitle(doc);
    NotifyPanels(NotifyRefresh, &doc);
    m_recentFiles.Remove(oldEntry);
    m_recentFiles.AddToTop(doc.Location().Reference());
}

bool DocumentManager::SaveAllDocuments(const std::vector<CDocument*>* list)
{
    const std::vector<CDocument*> docs = list != nullptr ? *list : Documents();
    bool allSaved = true;
    for (CDocument* doc : docs) {
        if (IsOpen(doc) && doc->IsModified() && SaveDocument(doc) == 0)
            allSaved = false;
    }
    return allSaved;
}

bool DocumentManager::HasModifiedDocuments() const
{
    return std::any_of(m_documents.begin(), m_documents.end(), [](const auto& doc) { return doc->IsModified(); });
}

// --- reloading and closing -------------------------------------------------------------------------

bool DocumentManager::NowOrAfterLongWrite(std::function<void()> work)
{
    return Platform::RunOrHoldForLongWrite([alive = std::weak_ptr<int>(m_alive), work = std::move(work)] {
        if (!alive.expired())
            work();
    });
}

int DocumentManager::ReloadDocument(CDocument* doc, const QString& charset)
{
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, doc, charset] {
            if (IsOpen(doc))
                ReloadDocument(doc, charset);
        });
        return 0;
    }
    // A detached document's path holds another file now, or none.
    if (doc == nullptr || doc->IsUntitled() || doc->IsDetachedFromFile())
        return 0;
    // Enter keeps the edits: Yes throws them away with no undo. A document closed, or detached from its file,
    // while the question was open is not read again.
    if (doc->IsModified()) {
        const HeldDocument held(doc);
        if (ShowMessageText(MessageQuestion, QStringLiteral("Do you want to reload the file and discard the changes?"),
                            Platform::IdNo) != Platform::IdYes
            || held.Get() == nullptr || doc->IsDetachedFromFile())
            return 0;
    }
    return ReadAgain(*doc, charset);
}

bool DocumentManager::ReloadRefused(const CDocument& doc) const
{
    if (!doc.IsDetachedFromFile())
        return false;
    ShowMessage(MessageError, "%ls: there is no file to reload; save it to keep its text.",
                qUtf16Printable(doc.ShownTabName()));
    return true;
}

int DocumentManager::ReadAgain(CDocument& doc, const QString& charset)
{
    if (doc.IsHexMode()) {
        CHexEditView* view = HexViewOf(&doc);
        if (view == nullptr)
            return 0;
        // Opening starts the view over; a file that cannot be opened leaves the bytes shown as they are.
        // The document's own flag: a writable file stays editable after a reload.
        return HexFileWritten(doc, *view, view->OpenFile(doc.GetPathName(), doc.IsReadOnly()));
    }
    // The text is replaced only when the new one loaded; a failed load keeps what is shown.
    if (!LoadTextView(doc, charset))
        return 0;
    // The bookmarks went with the old text: none is counted, and no row of the Bookmark List stands for them.
    doc.SetBookmarkCount(0);
    Services::Frame().NotifyPanel(PanelBookmarkList, NotifyForgetBookmarks, &doc, 0);
    // The split goes with the old text: its second view and its flag together.
    CSplitView::SplitDocument(doc, CSplitView::NotSplit);
    return 1;
}

int DocumentManager::ShowReplacedFile(CDocument* doc, bool editsDropped)
{
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, doc, editsDropped] { ShowReplacedFile(doc, editsDropped); });
        return 0;
    }
    if (!IsOpen(doc) || doc->IsUntitled())
        return 0;
    ActivateDocument(doc);
    const HeldDocument held(doc);
    if ((editsDropped ? ReadAgain(*doc, QString()) : ReloadDocument(doc)) == 1)
        return 1;
    // Closed while the reload's question was open.
    if (held.Get() == nullptr)
        return 0;
    // The user kept the edits (or the new file did not load): the change was answered already.
    doc->CheckFileOnDisk();
    if (doc->GetState() == DocChanged)
        doc->SetState(DocSaved);
    return 0;
}

int DocumentManager::CloseDocument(CDocument* doc)
{
    if (m_documents.empty())
        return 1;
    if (doc == nullptr)
        doc = m_host.ActiveDocument();
    if (!IsOpen(doc))
        return 1;
    if (Platform::InLongWriteTurn()) {
        NowOrAfterLongWrite([this, doc] { CloseDocument(doc); });
        return 0;
    }
    if (doc->IsModified() && !m_closing) {
        int answer = 0;
        // The answer is for the file the question named: renamed on its site meanwhile, it is asked again.
        QString asked;
        do {
            asked = doc->ShownLocation();
            answer = ShowMessage(MessageQuestion, "Save file \"%ls\" ?", qUtf16Printable(asked));
            if (!IsOpen(doc))
                return 1;
        } while (doc->ShownLocation() != asked);
        if (answer == Platform::IdCancel)
            return 0;
        // Closed while a box or dialog of the save was open, the document is closed all the same.
        if (answer == Platform::IdYes && SaveDocument(doc) == 0)
            return IsOpen(doc) ? 0 : 1;
        if (!IsOpen(doc))
            return 1;
    }
    doc->SaveViewState();
    if (!doc->IsUntitled() && doc != m_snippetDoc)
        RecordClosedFile(Settings->historyFiles, doc->Location().Reference(), doc->GetViewState(), Settings->mruSize);
    m_host.DocumentClosing(*doc);
    if (!doc->IsHexMode())
        Services::Frame().NotifyPanel(PanelBookmarkList, NotifyForgetBookmarks, doc, 0);
    if (m_closing)
        return 1;
    LogA(0, "m_pActiveDoc is set to NULL!");
    m_host.RemovePage(*doc);
    Delete(doc);
    NotifyPanels(NotifyDocumentClosed, nullptr);
    return 1;
}

int DocumentManager::CloseAllDocuments()
{
    const std::vector<CDocument*> docs = Documents();
    m_batch = docs.size() > 1;
    for (std::size_t i = 0; i < docs.size(); ++i) {
        if (i + 1 == docs.size())
            m_batch = false;
        CloseDocument(docs[i]);
    }
    m_batch = false;
    return 1;
}

int DocumentManager::CloseAllButActive()
{
    const CDocument* active = m_host.ActiveDocument();
    const std::vector<CDocument*> docs = Documents();
    m_batch = docs.size() > 2;
    for (CDocument* doc : docs) {
        if (doc != active)
            CloseDocument(doc);
    }
    m_batch = false;
    return 1;
}

void DocumentManager::OnIdleCheck()
{
    // A question about a file changed outside waits until a long rewrite of a document is written; one pass
    // is held for it.
    if (Platform::InLongWriteTurn()) {
        if (!m_idleCheckHeld) {
            m_idleCheckHeld = true;
            NowOrAfterLongWrite([this] {
                m_idleCheckHeld = false;
                if (m_closing)
                    return;
                m_lastCheck.start();
                CheckFilesChangedOutside();
            });
        }
        return;
    }
    // A dialog, question or progress window open keeps a view or document it acts on when it ends (a progress
    // window's work may read it meanwhile): a question now could close that document, or read it again, under
    // it. The check runs once the window has closed.
    if (QApplication::activeModalWidget() != nullptr || CProgressDlg::IsAnyRunning())
        return;
    if (m_checking || m_closing || (m_lastCheck.isValid() && m_lastCheck.elapsed() < kCheckIntervalMs))
        return;
    m_lastCheck.start();
    CheckFilesChangedOutside();
}

void DocumentManager::CheckFilesChangedOutside()
{
    // A save waiting for its upload (or for a rename or delete of its file before it) is asked about
    // once it has ended: a question now could close the document under its own save.
    if (m_checking || m_saving > 0)
        return;
    m_checking = true;
    // Answering a question may close documents: the walk goes over a snapshot and skips those gone.
    for (CDocument* doc : Documents()) {
        if (!IsOpen(doc) || m_closing)
            continue;
        // A document detached from its file has none to check: its tab says so, and the question before
        // the change that detached it said it too. Once its file is back (and no other document took the
        // path), it is that file's document again, and the file is asked about as one changed outside.
        if (doc->IsDetachedFromFile()) {
            if (!doc->IsFileBack() || FindDocumentByPath(doc->GetPathName()) != nullptr)
                continue;
            doc->AttachToFile();
            m_host.UpdatePageTitle(*doc);
            NotifyPanels(NotifyRefresh, doc);
        }
        doc->CheckFileOnDisk();
        if (doc->GetState() == DocMissing) {
            if (m_keptMissing.count(doc) != 0)
                continue;
            ActivateDocument(doc);
            const HeldDocument held(doc);
            const int answer = ShowMessage(MessageQuestion,
                                           "The file \"%ls\" doesn't exist anymore.\nDo you want to keep the file opened?",
                                           qUtf16Printable(doc->ShownLocation()));
            // Closed meanwhile by a command that reached the window: nothing is left to keep or close.
            if (held.Get() == nullptr)
                continue;
            if (answer == Platform::IdNo) {
                // Unsaved edits are never dropped unasked: closing asks whether to save them.
                if (!HasUnsavedEdits(*doc))
                    doc->SetModified(false);
                if (CloseDocument(doc) == 0)
                    KeepGoneFile(doc);
            } else {
                KeepGoneFile(doc);
            }
        } else if (doc->GetState() == DocChanged) {
            AskAboutChangedFile(*doc, false);
        }
    }
    m_checking = false;
}

void DocumentManager::AskAboutChangedFile(CDocument& doc, bool saveStopped)
{
    m_keptMissing.erase(&doc);
    QString question = QStringLiteral("The following file is modified from outside,do you want to reload it?\n") + doc.ShownLocation();
    // A save stopped by the change asks whatever the reload setting says: a reload would drop its text. The
    // user sees which document it speaks of, and what No does.
    if (saveStopped) {
        ActivateDocument(&doc);
        question += QStringLiteral("\n\nThe text was not saved. No keeps it here unsaved; the next save writes it over the file.");
    }
    // With unsaved edits Enter keeps them; the reload would ask again before dropping them. The document can
    // close while a question is open (a command that reaches the window meanwhile): then nothing is left to do.
    const HeldDocument held(&doc);
    const bool reload = (Settings->autoReload && !saveStopped)
        || ShowMessageText(MessageQuestion, question, doc.IsModified() ? Platform::IdNo : 0) == Platform::IdYes;
    if (held.Get() == nullptr)
        return;
    if (!reload) {
        doc.SetState(DocSaved);
        return;
    }
    const int reloaded = ReloadDocument(&doc);
    if (held.Get() == nullptr)
        return;
    if (reloaded == 0)
        doc.SetState(DocSaved);
    ActivateDocument(&doc);
}

// --- tools -----------------------------------------------------------------------------------------

void DocumentManager::CompareWithFile(int index)
{
    const QString tool = Settings->diffToolPath;
    // Asked with the name's own bytes: QFileInfo would look for another name when they are not UTF-8.
    if (tool.isEmpty() || !ReadPathDetails(tool).isFile) {
        ShowMessageText(MessageError, QStringLiteral("Can not find external compare application!"));
        return;
    }
    const CDocument* active = m_host.ActiveDocument();
    // The list may have changed since the menu was built.
    const CDocument* other = index >= 0 ? m_index.At(static_cast<std::size_t>(index)) : nullptr;
    if (active == nullptr || other == nullptr)
        return;
    // The path a detached document left names another file now, or none: the tool would compare that.
    for (const CDocument* doc : {active, other}) {
        if (doc->IsDetachedFromFile()) {
            ShowMessage(MessageError, "%ls: save it to compare it.", qUtf16Printable(doc->ShownTabName()));
            return;
        }
    }
    // An argument list: names with blanks, quotes or ";" arrive as they are.
    if (!StartDetachedProcess(tool, {active->GetPathName(), other->GetPathName()}))
        ShowMessage(MessageError, "Cannot start the compare application:\n%ls", qUtf16Printable(ShownFileName(tool)));
}

void DocumentManager::UpdateActiveFileTags()
{
    if (m_host.PanelExists(PanelFunctionList))
        return;
    const CDocument* doc = m_host.ActiveDocument();
    CTagsManager& tags = DocumentTagsManager();
    if (doc != nullptr && !doc->IsUntitled() && !doc->IsHexMode() && doc != m_snippetDoc) {
        // The tags of the active file while no Function List keeps them, made in the background.
        tags.sourcePath = doc->GetPathName();
        tags.shownPath.clear();
        tags.tagsFilePath = QDir(CTagsManager::PrivateTagsFolder()).filePath(QStringLiteral("tags"));
        tags.RunInBackground();
    } else if (doc != nullptr) {
        // A document without a file of its own: no other file's tags stand for it.
        tags.Clear();
    }
}

void DocumentManager::OnDocumentActivated(CDocument* doc)
{
    if (doc != nullptr && !m_closing)
        UpdateActiveFileTags();
}

// --- the code-library snippet ----------------------------------------------------------------------

void DocumentManager::OpenSnippet(const SnippetRow& row)
{
    if (m_snippetDoc != nullptr && m_snippetDoc->IsModified()) {
        const int answer = ShowMessage(MessageQuestion, "Save current snippet?");
        // Cancel, and a save that failed, keep the current snippet as it is.
        if (answer == Platform::IdCancel || (answer == Platform::IdYes && SaveDocument(m_snippetDoc) == 0))
            return;
    }
    if (m_snippetDoc != nullptr) {
        ActivateDocument(m_snippetDoc);
    } else {
        m_snippetDoc = Adopt(std::make_unique<CDocument>(DocSaved, row.title, false));
        m_snippetDoc->CreateEditorDocument();
        ShowText(*m_snippetDoc);
        m_host.AddPage(*m_snippetDoc);
    }
    CTextEditView* view = TextViewOf(m_snippetDoc);
    if (view == nullptr)
        return;
    view->Calls().SetReadOnly(false);
    view->Calls().ClearAll();
    view->AddText(QString::fromUtf8(row.text));
    m_snippetDoc->SetPathName(row.title);
    m_snippetId = row.id;
    view->Calls().EmptyUndoBuffer();
    view->Calls().SetSavePoint();
    m_snippetDoc->SetModified(false);
    MarkSnippetSearchText(*view);
    view->Calls().MarkerDeleteAll(kMarkerUnsaved);
    m_host.UpdatePageTitle(*m_snippetDoc);
}

void DocumentManager::MarkSnippetSearchText(CTextEditView& view)
{
    FindOptions options;
    options.findText = QString::fromUtf8(CodeLibrary::SearchText());
    if (options.findText.isEmpty())
        return;
    // The library found the snippet by a plain, case-blind containment test; the marks show the same.
    options.matchCase = false;
    options.wholeWord = false;
    options.regex = false;
    view.ClearIndicator(TextViewIds::IndicatorFirstSearch, 2);
    CTextFinder(&options, &view).MarkAll(TextViewIds::IndicatorFirstSearch, false);
}

int DocumentManager::SaveSnippet(CDocument* doc)
{
    CTextEditView* view = TextViewOf(doc);
    if (view == nullptr || doc != m_snippetDoc)
        return 0;
    QString error = QStringLiteral("No code library is open.");
    const QByteArray text = view->GetTextRangeA(0, view->Calls().Length());
    if (m_snippetStore == nullptr || !m_snippetStore->UpdateSnippetText(m_snippetId, text, error)) {
        // Marked saved only when the store took it.
        ShowMessage(MessageError, "The snippet was not saved:\n%ls", qUtf16Printable(error));
        return 0;
    }
    doc->SetModified(false);
    doc->SetState(DocSaved);
    view->Calls().SetSavePoint();
    const sptr_t unsavedMask = sptr_t{1} << kMarkerUnsaved;
    for (sptr_t line = view->Calls().MarkerNext(0, unsavedMask); line >= 0;
         line = view->Calls().MarkerNext(line + 1, unsavedMask)) {
        view->Calls().MarkerDelete(line, kMarkerUnsaved);
        view->Calls().MarkerAdd(line, kMarkerSaved);
    }
    return 1;
}
