// The document road: opening, saving, reloading and closing documents, the check for files changed
// by other programs, the compare tool and the code-library snippet document. It owns the documents.
#pragma once

#include "core/document/DocumentList.h"
#include "core/fileaccess/DocumentLocation.h"
#include "core/types/ViewState.h"
#include "core/startup/CommandLine.h"
#include "frame/documents/HexOrText.h"
#include "frame/documents/RecentFileList.h"

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <set>
#include <vector>

class CDocument;
class CHexEditView;
class CTextEditView;
class IDocumentHost;
class ISnippetStore;
class QWidget;
struct SnippetRow;

struct OpenFileRequest {
    QString path;
    int mode = OpenAsText;
    QString charset;          // empty: detected
    ViewState viewState;      // given when its line, caret or caret column is above 0
    // A new untitled document "Untitled_<n>.<the file's extension>" with the file's text, language,
    // character set and line ends, even when the file is open already; the file itself stays as it is.
    bool untitledCopy = false;
};

class DocumentManager {
public:
    explicit DocumentManager(IDocumentHost& host);
    ~DocumentManager();
    DocumentManager(const DocumentManager&) = delete;
    DocumentManager& operator=(const DocumentManager&) = delete;

    // Opening.
    // 1 when the document is open and active (also when it was open already), 0 on failure; the user
    // has been told why.
    int OpenFile(const OpenFileRequest& request);
    // An untitled document "Untitled_<n>.txt", or an empty file created at the path; 0 when the file
    // cannot be created.
    int NewFile(const QString& path = QString());
    // Opens each path in order (mode 2); only the last one's tab is selected. With a line, each file
    // just opened goes to the position. A path that cannot be opened leaves the recent files.
    void OpenFileList(const QStringList& paths, const CmdLinePos& pos = CmdLinePos());
    // Opens the file (mode 2) and, with a line, moves the caret of its text view there; the document or null.
    CDocument* OpenAt(const QString& path, const CmdLinePos& pos);
    // The open dialog for several files; returns 1.
    int OnFileOpen();
    // Opens recent-files entry index; an entry that fails to open leaves the list. 1 opened, 0 not.
    int OnRecentFile(int index);
    // Every recent file, as OpenFileList opens paths.
    void OpenAllRecentFiles();
    // Opens the document an entry of a kept list stands for (StoredDocument): a local file with the
    // position as OpenAt; a site's file activates its open document, or is downloaded and opened by the
    // FTP Explorer, connecting first (it opens once downloaded). False, the user told why, when it cannot.
    bool OpenStored(const QString& entry, const CmdLinePos& pos);
    RecentFileList& RecentFiles() { return m_recentFiles; }
    // A document became the active one: its tags are brought up to date.
    void OnDocumentActivated(CDocument* doc);
    // The open document of the file, found by its canonical path, or null.
    CDocument* FindDocumentByPath(const QString& path) const;
    void ActivateDocument(CDocument* doc);
    // The text view of the half of the document's page that has, or last had, the focus: a jump to a place in
    // the file (a search hit, a definition, a function) moves the half the user works in.
    CTextEditView* TextViewOf(const CDocument* doc) const;
    CHexEditView* HexViewOf(const CDocument* doc) const;

    // Saving.
    int SaveDocument(CDocument* doc);
    // The save dialog; 0 when cancelled or not written.
    int SaveDocumentAs(CDocument* doc);
    // A file or folder the program renamed or moved: the documents open from it, or from below the folder,
    // take the new name as after Save As (tab, title, File List, recent files), modified or not.
    void FollowMovedFile(const QString& from, const QString& to);
    // The same for a site's copy: the document takes the new cache copy's path and the file's new place.
    void FollowMovedRemoteFile(CDocument* doc, const QString& newCopyPath, const DocumentLocation& location);
    // The local documents whose file is the path or lies below it (detached ones have none).
    std::vector<CDocument*> DocumentsOfFile(const QString& path) const;
    // Its file deleted or replaced by the program (or kept open after another did): see CDocument::DetachFromFile. The question before the
    // change said the tab keeps its text as a file no longer on disk, so no check asks again; the tab and
    // the title say so until it is saved or its file comes back.
    void DocumentFileGone(CDocument* doc);
    // Whether the text differs from what was last saved or loaded (a missing file alone is no edit).
    bool HasUnsavedEdits(const CDocument& doc) const;
    int SaveTextDocument(CDocument* doc, const QString& charset);
    // 1 only when the hex view wrote the file; a failure keeps the document modified and says why.
    int SaveHexDocument(CDocument* doc);
    // Saves every modified document of the list (all documents when null); true when all were saved.
    bool SaveAllDocuments(const std::vector<CDocument*>* list = nullptr);
    bool HasModifiedDocuments() const;

    // Reloading and closing.
    int ReloadDocument(CDocument* doc, const QString& charset = QString());
    // The user's reloads (Reload, Change Charset): true, with a message naming the document, when its file
    // is gone, as a reload then has nothing to read.
    bool ReloadRefused(const CDocument& doc) const;
    // Reloads a document whose file the user had replaced (asking first when it holds unsaved edits the
    // user did not agree to drop already); edits kept, the new file counts as seen, so no outside-change
    // question follows. 1 when reloaded.
    int ShowReplacedFile(CDocument* doc, bool editsDropped = false);
    // 1 closed (or nothing to close), 0 cancelled or not saved.
    int CloseDocument(CDocument* doc);
    int CloseAllDocuments();
    int CloseAllButActive();
    // The main window is closing: documents are only recorded in the file history from now on.
    void SetClosing() { m_closing = true; }
    bool IsClosing() const { return m_closing; }
    // Removes every page and deletes every document, without asking (the window is gone).
    void ReleaseAll();
    bool IsBatch() const { return m_batch; }
    std::vector<CDocument*> Documents() const;
    // The open documents in the order they were made; installed as the current index while the
    // manager lives.
    const DocumentList& Index() const { return m_index; }

    // The idle pass: at most once a second, and never inside itself (its questions run nested loops).
    void OnIdleCheck();
    // Asks about every document whose file was deleted or changed by another program.
    void CheckFilesChangedOutside();

    // Starts "diffToolPath" with the active document's path and that of the document with the index.
    void CompareWithFile(int index);

    // The code-library snippet document.
    void SetSnippetStore(ISnippetStore* store) { m_snippetStore = store; }
    void OpenSnippet(const SnippetRow& row);
    int SaveSnippet(CDocument* doc);
    bool IsSnippetDocument(const CDocument* doc) const { return doc != nullptr && doc == m_snippetDoc; }

    // Where the open dialog was asked to start; tests of the dialog-free road set a chooser instead.
    using SavePathChooser = std::function<QString(CDocument& doc, QString& charset)>;
    void SetSavePathChooser(SavePathChooser chooser) { m_chooseSavePath = std::move(chooser); }

private:
    // Opens each entry in order, only the last one's tab selected; an entry that fails leaves the recent files.
    void OpenEach(const QStringList& entries, const std::function<bool(const QString&)>& open);
    // The user kept open a document whose file another program removed or replaced by something that is no
    // file (a folder, a FIFO): it is no longer on disk, as after DocumentFileGone.
    void KeepGoneFile(CDocument* doc);
    CDocument* Adopt(std::unique_ptr<CDocument> doc);
    void Delete(CDocument* doc);
    bool IsOpen(const CDocument* doc) const;
    // Loads the text and gives the document its text view; false when every character set failed.
    bool LoadTextView(CDocument& doc, const QString& charset);
    CHexEditView* LoadHexView(CDocument& doc);
    // Reads the file again into the document's view, dropping its edits; a failure changes nothing shown.
    int ReadAgain(CDocument& doc, const QString& charset);
    // The document takes the name the program gave its file, as after Save As: tab, title, language, File
    // List and recent files; a remote location makes the new path that file's copy.
    void TakeMovedName(CDocument& doc, const QString& newPath, const DocumentLocation& location);
    // The document's text in the text view of its split views.
    void ShowText(CDocument& doc);
    void GoToPosition(CDocument& doc, const CmdLinePos& pos);
    void NotifyPanels(int code, CDocument* doc);
    void AfterSave(CDocument& doc, int result);
    // Writes the document under the path chosen for Save As (its own file's when ownFile); a save that wrote
    // nothing leaves its name, its state and what it knew of its file as they were. 1 or 0.
    int SaveUnderName(CDocument& doc, const QString& path, const QString& charset, bool ownFile);
    // Asks the outside-change question about a document whose file was written by another program since the
    // text was read or saved; after a save that stopped for it, says so and that No keeps the text unsaved.
    // Yes reloads (asking first before dropping edits); any other answer takes the change as seen.
    void AskAboutChangedFile(CDocument& doc, bool saveStopped);
    // After a save that wrote nothing: the question, when a write by another program stopped it.
    void AskIfStoppedByOutsideWrite(CDocument* doc);
    // After the hex view wrote or read the whole file: in step with it, or the view's error shown. 1 or 0.
    int HexFileWritten(CDocument& doc, const CHexEditView& view, bool ok);
    void UpdateActiveFileTags();
    // Marks the code library's search text in the lines the snippet's view shows.
    void MarkSnippetSearchText(CTextEditView& view);
    QString ChooseSavePath(CDocument& doc, QString& charset);
    // Runs work now, or once a long rewrite of a document that lets the event loop turn is written: a reload,
    // close or move reached meanwhile (from a finished download, a timer, a posted call) would write over the
    // half-written text or take its view away. False when held; held work is dropped if the manager goes first.
    bool NowOrAfterLongWrite(std::function<void()> work);

    IDocumentHost& m_host;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
    std::vector<std::unique_ptr<CDocument>> m_documents;
    DocumentList m_index;
    DocumentListScope m_indexScope{m_index};
    RecentFileList m_recentFiles;
    CDocument* m_snippetDoc = nullptr;
    int m_snippetId = 0;
    ISnippetStore* m_snippetStore = nullptr;
    // Documents whose vanished file the user chose to keep: not asked again until it is back.
    std::set<const CDocument*> m_keptMissing;
    SavePathChooser m_chooseSavePath;
    QElapsedTimer m_lastCheck;
    bool m_idleCheckHeld = false;
    int m_untitledCounter = 0;
    bool m_closing = false;
    bool m_batch = false;
    bool m_checking = false;
    // Saves under way: a remote one waits in the event loop, where no check may close its document.
    int m_saving = 0;
};
