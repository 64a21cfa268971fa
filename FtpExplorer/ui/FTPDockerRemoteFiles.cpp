// The FTP Explorer's remote file operations: downloads into the cache and opening, uploads on save,
// new folder, rename, delete, and what the user sees when each task ends.
#include "FtpExplorer/ui/FTPDocker.h"

#include "FtpExplorer/client/FTPClient.h"
#include "FtpExplorer/client/FtpPathUtils.h"
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/model/RemotePathOrder.h"
#include "FtpExplorer/sites/FtpSite.h"
#include "FtpExplorer/tasks/FtpState.h"
#include "FtpExplorer/tasks/FtpTasks.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "FtpExplorer/ui/UploadWaitDialog.h"
#include "controls/InputDialog.h"
#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/MessageKinds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"

#include <QCursor>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QPointer>
#include <QScopeGuard>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <map>

#include <cstdio>

namespace {

// A status-bar message about a remote file (the file named between the two texts), within what the
// status bar shows: a long path gives up characters from its middle, never its site nor the rest.
QString FileStatusText(const QString& before, const DocumentLocation& file, const QString& after = QString())
{
    const QString whole = before + ShownFileName(file.Describe()) + after;
    const qsizetype over = whole.size() - IMainFrame::MaxStatusMessageChars;
    QString path = ShownFileName(file.path);
    if (over <= 0 || path.size() - over - 1 < 2)
        return whole;
    const qsizetype keep = path.size() - over - 1;   // one for the ellipsis
    qsizetype head = keep / 2;
    qsizetype tail = keep - head;
    // Whole characters on both sides of the cut.
    if (head > 0 && path[head - 1].isHighSurrogate())
        --head;
    if (tail > 0 && path[path.size() - tail].isLowSurrogate())
        --tail;
    path = path.left(head) + QChar(0x2026) + path.right(tail);
    return before + path + QStringLiteral(" on ") + ShownFileName(file.site) + after;
}

// The status bar (while the document is the active one) and the log both say why a saved document did
// not reach its server, naming the file on its site.
void TellNotUploaded(const DocumentLocation& file, const QString& why)
{
    LogW(1, "[FTP] %ls was not uploaded: %ls", qUtf16Printable(ShownFileName(file.Describe())), qUtf16Printable(why));
    Services::Frame().SetFileStatusText(file, FileStatusText(QString(), file, QStringLiteral(" was not uploaded: ") + why));
}

// The folder a remote path is in, listed again after an operation on the path.
QString FolderOf(const QString& remotePath)
{
    const qsizetype slash = remotePath.lastIndexOf('/');
    return slash <= 0 ? QStringLiteral("/") : remotePath.left(slash);
}

// The open document whose file is the local path, or null.
CDocument* OpenDocumentAt(const QString& localPath)
{
    const QString absolute = QFileInfo(localPath).absoluteFilePath();
    for (CDocument* doc : CurrentDocuments())
        if (!doc->IsUntitled() && QFileInfo(doc->GetPathName()).absoluteFilePath() == absolute)
            return doc;
    return nullptr;
}

// Moves a cache copy to the new place of its file; a copy that is not there has nothing to move.
bool MoveCacheCopy(const QString& from, const QString& to, QString& why)
{
    if (!QFileInfo::exists(from))
        return true;
    if (FtpCreateParentDirectory(to) != 0) {
        why = QStringLiteral("its folder cannot be made");
        return false;
    }
    // A FIFO, socket or device in the new place (or a link to one) stays as it is.
    if (QString refused = WriteRefusal(to); !refused.isEmpty()) {
        why = refused;
        return false;
    }
    if (::rename(FileNameToBytes(from).constData(), FileNameToBytes(to).constData()) != 0) {
        why = GetLastErrorText();
        return false;
    }
    return true;
}

bool WasStopped(const CFtpTaskThread& task)
{
    return task.IsCancelled() || (task.Client() && task.Client()->IsAborted());
}

// The box of a failed operation: the text with the path for its "%ls", then why (the reason itself is
// logged by the client).
void ShowFailure(const CFtpTaskThread& task, const char* text, const QString& argument)
{
    const QString what = QString::fromUtf8(text).replace(QStringLiteral("%ls"), argument);
    const QString why = task.Failure();
    ShowUnaskedMessageText(MessageError, why.isEmpty() ? what : what + QStringLiteral("\n\n") + why);
}

// Logs an aborted transfer, or logs and shows a failed one, the box naming the file with its site; false
// when it worked.
bool ReportFailedTransfer(const CFtpTaskThread& task, const char* abortText, const char* failureText, const QString& failureArg,
                          const QString& shownArg)
{
    if (task.Result() != -1)
        return false;
    if (WasStopped(task)) {
        LogW(2, abortText, qUtf16Printable(shownArg));
        return true;
    }
    LogW(1, failureText, qUtf16Printable(failureArg));
    ShowFailure(task, failureText, ShownFileName(shownArg));
    return true;
}

// Why an upload did not go through, in words for the user, and what became of the server's file.
QString UploadOutcome(const CFtpTaskThread& task)
{
    QString text;
    if (task.StoppedByUser())
        text = QStringLiteral("the upload was stopped");
    else if (WasStopped(task))
        text = QStringLiteral("the upload was stopped (the session was disconnected)");
    else if (QString why = task.Failure(); !why.isEmpty()) {
        // The reason is one clause of the sentence: its own full stop goes.
        while (why.endsWith(u'.'))
            why.chop(1);
        text = QStringLiteral("the upload failed: %1").arg(why);
    }
    else
        text = QStringLiteral("the server did not take the file (the connection was lost, or it refused the write)");
    if (task.WroteInPlace())
        return text + QStringLiteral("; the file on the server was written in place (the account may not rename) and may be incomplete");
    if (task.MayHaveReplaced())
        return text + QStringLiteral("; the file on the server may have been replaced (the final rename got no answer); its folder is listed again");
    return text + QStringLiteral("; the file on the server is unchanged");
}

// An upload's temporary copy still on the server, named on its site so the user can find it; empty
// when none is left.
QString LeftTemporaryText(const CFtpTaskThread& task, const QString& site)
{
    if (task.LeftTemporary().isEmpty())
        return QString();
    const QString name = ShownFileName(DocumentLocation::Remote(site, task.LeftTemporary()).Describe());
    return task.LeftTemporaryGoesWithNextConnection()
               ? QStringLiteral("the upload's temporary copy %1 is still on the server: the next connection to the site while the program runs deletes it").arg(name)
               : QStringLiteral("the upload's temporary copy %1 is still on the server, which would not delete it: delete it there").arg(name);
}

// Why an upload did not go through, in words for the user, what became of the server's file and of a
// temporary copy left there.
QString UploadFailure(const CFtpTaskThread& task, const QString& site)
{
    const QString left = LeftTemporaryText(task, site);
    return UploadOutcome(task) + (left.isEmpty() ? QString() : QStringLiteral("; ") + left);
}

// The remote path of the document being saved as it is now on the site (a wait or a question may have
// moved it); a document closed or taken elsewhere meanwhile leaves the path as it was followed.
void FollowSavedDocument(CDocument*& saved, const QString& site, QString& remotePath)
{
    if (!saved)
        return;
    const DocumentList& docs = CurrentDocuments();
    if (std::find(docs.begin(), docs.end(), saved) == docs.end()) {
        saved = nullptr;
        return;
    }
    const DocumentLocation now = saved->Location();
    if (!now.IsLocal() && now.site == site)
        remotePath = now.path;
}

// The saved file as a save's question names it: the answer holds only while the file is still so.
struct SavedFileState {
    enum class Kind { OnSite, Unanswered, Deleted };
    Kind kind = Kind::OnSite;
    QString path;
    UnansweredChanges::Change change{};   // the change the server did not answer (Unanswered)
    friend bool operator==(const SavedFileState&, const SavedFileState&) = default;
};

// "renamed to ..." or "deleted": what the server was asked and did not answer.
QString UnansweredWords(const CFTPDocker& docker, const UnansweredChanges::Change& change)
{
    return change.kind == UnansweredChanges::Kind::Rename ? QStringLiteral("renamed to %1").arg(ShownFileName(docker.SiteFile(change.newPath)))
                                                          : QStringLiteral("deleted");
}

// The question before a save's upload for the file as it is now; earlier: the state the last question
// named, when the file has changed since.
QString SaveQuestion(const CFTPDocker& docker, const SavedFileState& now, const SavedFileState* earlier)
{
    const QString file = ShownFileName(docker.SiteFile(now.path));
    switch (now.kind) {
    case SavedFileState::Kind::Unanswered:
        return QStringLiteral("\"%1\" may no longer be on its site: the server did not answer when it was %2.\n"
                              "Do you want to upload it there again?")
            .arg(file, UnansweredWords(docker, now.change));
    case SavedFileState::Kind::Deleted:
        return QStringLiteral("\"%1\" is no longer on its site: it was deleted while the save waited.\n"
                              "Do you want to upload it there again?")
            .arg(file);
    case SavedFileState::Kind::OnSite: break;
    }
    QString how = QStringLiteral("it changed on its site");
    if (earlier && earlier->kind == SavedFileState::Kind::Unanswered && earlier->change.kind == UnansweredChanges::Kind::Rename) {
        const QString renamed = earlier->change.newPath + earlier->path.mid(earlier->change.path.size());
        how = now.path == renamed        ? QStringLiteral("the listing showed that it was renamed to this name")
              : now.path == earlier->path ? QStringLiteral("the listing showed that it was not renamed")
                                          : QStringLiteral("it was moved to this name");
    } else if (earlier && now.path != earlier->path) {
        how = QStringLiteral("it was moved to this name");
    } else if (earlier && earlier->kind == SavedFileState::Kind::Unanswered) {
        how = QStringLiteral("the listing showed that it was not deleted");
    }
    return QStringLiteral("\"%1\" is on its site: %2 while the last question was open.\nDo you want to upload it there?").arg(file, how);
}

// Why a save did not upload when its question was answered No or Cancel.
QString DeclinedSaveReason(const CFTPDocker& docker, const SavedFileState& now)
{
    switch (now.kind) {
    case SavedFileState::Kind::Unanswered:
        return QStringLiteral("it may have been %1 on the server (no answer came)").arg(UnansweredWords(docker, now.change));
    case SavedFileState::Kind::Deleted: return QStringLiteral("it was deleted from its site while the save waited");
    case SavedFileState::Kind::OnSite: break;
    }
    return QStringLiteral("the upload was declined when the save asked again after the file changed on its site");
}

} // namespace

QString CFTPDocker::SiteKey() const
{
    if (!m_site)
        return QString();
    return FtpSite::KeyOf(m_site->Info());
}

QString CFTPDocker::SiteFile(const QString& remotePath) const
{
    return DocumentLocation::Remote(SiteKey(), remotePath).Describe();
}

bool CFTPDocker::DownloadFile(const QString& remotePath, const QString& folder, bool pickName)
{
    if (!m_site || !m_transClient || remotePath.isEmpty())
        return false;
    // A download into the cache waits for a save of its file to end: it is asked about then, and gets what
    // the save left on the server.
    if (folder.isEmpty() && IsBeingSaved(remotePath)) {
        LogW(2, "[FTP] The download of %ls waits for the save of its document.", qUtf16Printable(SiteFile(remotePath)));
        m_downloadsAfterSaves.emplace_back(SiteKey(), remotePath);
        return true;
    }
    TransferFlags flags;
    QString target = folder;
    if (folder.isEmpty()) {
        const std::optional<QString> cached = m_site->RemoteToLocalPath(remotePath);
        if (!cached) {
            LogW(1, "[FTP] Cannot get local cache path for file: %ls", qUtf16Printable(remotePath));
            return false;
        }
        target = *cached;
        flags.openAsRemoteCopy = true;
    } else {
        flags.manual = true;
        if (pickName) {
            // The server's name becomes one name in the chosen folder, never a path out of it.
            const std::optional<QString> name = FtpGetFileName(remotePath);
            const std::optional<QString> inside = name ? FtpCombineLocalPath(folder, *name) : std::nullopt;
            if (!name || !IsSafeListingName(*name) || !inside) {
                LogW(1, "[FTP] Cannot get local cache path for file: %ls", qUtf16Printable(remotePath));
                return false;
            }
            target = *inside;
        }
    }
    QFileInfo existing(target);
    if (existing.exists() && !existing.isFile()) {
        ShowMessageText(MessageError, QStringLiteral("%1 exists and is not a file: it is not replaced.").arg(ShownFileName(target)));
        return false;
    }
    if (flags.openAsRemoteCopy && !MayOpenAsCopyOf(target, remotePath))
        return false;
    // One question: a document open at the file is asked about with it. Enter keeps the copy: it may hold
    // edits that never reached the server, and the document its unsaved edits. The answer holds for what it
    // named: a document opened, closed, edited or saved while it was open is asked about again.
    const CDocument* open = nullptr;
    bool dropsEdits = false;
    for (;;) {
        open = existing.exists() ? OpenDocumentAt(target) : nullptr;
        dropsEdits = open && open->IsModified();
        if (!existing.exists())
            break;
        const int answer = ShowMessageText(
            MessageQuestion,
            dropsEdits ? QStringLiteral("%1 is open with unsaved changes.\nDo you want to download it again and discard the changes?")
                             .arg(open->ShownLocation())
                       : QStringLiteral("The cache copy of %1 exists, do you want to overwrite it?").arg(ShownFileName(SiteFile(remotePath))),
            Platform::IdNo);
        existing.refresh();
        const CDocument* now = existing.exists() ? OpenDocumentAt(target) : nullptr;
        if (now != open || (now && now->IsModified() != dropsEdits))
            continue;
        if (answer != Platform::IdYes)
            return false;
        break;
    }
    if (FtpCreateParentDirectory(target) != 0)
        return false;
    QString localPath = target;
    if (open) {
        StagedDownload staged{std::make_unique<QTemporaryDir>(existing.path() + QStringLiteral("/.quilldex-download-XXXXXX")), target,
                              dropsEdits ? open->GetTextLength() : -1};
        if (!staged.folder->isValid()) {
            ShowMessageText(MessageError, QStringLiteral("%1 cannot be downloaded again: no staging folder can be made beside it (%2).")
                                              .arg(open->ShownLocation(), staged.folder->errorString()));
            return false;
        }
        localPath = staged.folder->filePath(existing.fileName());
        m_stagedDownloads[localPath] = std::move(staged);
    }
    Services::Frame().SendCommand(CommandId::ShowFtpTaskList);
    CDownloadThread::Create(m_state, m_transClient, remotePath, localPath, flags)->Start();
    return true;
}

bool CFTPDocker::UploadFile(const QString& localPath, const QString& remotePath, bool pickName)
{
    if (!m_transClient || localPath.isEmpty() || remotePath.isEmpty())
        return false;
    // A pipe or a device would hold the transfer queue for as long as it gives bytes.
    const QFileInfo local(localPath);
    if (!local.isFile() || !local.isReadable()) {
        ShowMessageText(MessageError, QStringLiteral("%1 is not a readable file.").arg(ShownFileName(localPath)));
        return false;
    }
    const QString name = QFileInfo(localPath).fileName();
    const QString target = pickName ? FtpJoinPath(remotePath, name) : remotePath;
    // A rename or delete of the folder it goes into (or of one above) still under way goes first, its
    // progress shown with a Stop: the file follows a renamed folder to its new name, as a save does, and
    // is not sent into a deleted one. (A rename of a file of the same name is no concern of this upload.)
    const qsizetype slash = target.lastIndexOf(u'/');
    QString folder = slash <= 0 ? QStringLiteral("/") : target.left(slash);
    QString reason;
    const auto refuseAfterDelete = [this, &folder](QString& why) {
        why = QStringLiteral("its folder %1 was deleted from the site while the upload waited").arg(ShownFileName(SiteFile(folder)));
        return false;
    };
    if (!AwaitChangesAbove(folder, reason, refuseAfterDelete)) {
        ShowMessageText(MessageError, QStringLiteral("%1 was not uploaded: %2.").arg(ShownFileName(localPath), reason));
        return false;
    }
    if (!m_transClient) {
        ShowMessageText(MessageError, QStringLiteral("%1 was not uploaded: the site is no longer connected.").arg(ShownFileName(localPath)));
        return false;
    }
    TransferFlags flags;
    flags.manual = true;
    StartUpload(localPath, FtpJoinPath(folder, target.mid(slash + 1)), flags);
    return true;
}

std::shared_ptr<CFtpTaskThread> CFTPDocker::StartUpload(const QString& localPath, const QString& remotePath,
                                                       const TransferFlags& flags)
{
    Services::Frame().SendCommand(CommandId::ShowFtpTaskList);
    auto task = CUploadThread::Create(m_state, m_transClient, remotePath, localPath, flags);
    task->Start();
    m_currentDir = remotePath.left(remotePath.lastIndexOf('/') + 1);
    return task;
}

std::vector<std::shared_ptr<CFtpTaskThread>> CFTPDocker::ChangesUnderWayAbove(const QString& remotePath) const
{
    using Kind = CFtpTaskThread::Kind;
    std::vector<std::shared_ptr<CFtpTaskThread>> changes;
    if (!m_ftpClient)
        return changes;
    // Handled tasks have left the list: what is in it has not been followed yet.
    for (const std::shared_ptr<CFtpTaskThread>& task : m_state->Tasks()) {
        const Kind kind = task->GetKind();
        if (task->Client() == m_ftpClient.get() && (kind == Kind::Rename || kind == Kind::DeleteFile || kind == Kind::RemoveDir)
            && RemotePathIsAtOrBelow(remotePath, task->RemotePath()))
            changes.push_back(task);
    }
    return changes;
}

bool CFTPDocker::AwaitEnds(const std::vector<std::shared_ptr<CFtpTaskThread>>& changes, const QString& saved, QString& reason)
{
    const CFtpTaskThread& first = *changes.front();
    CUploadWaitDialog progress(SiteFile(saved), nullptr, MainWindowHandle);
    const QString change = first.GetKind() == CFtpTaskThread::Kind::Rename ? QStringLiteral("rename") : QStringLiteral("deletion");
    // A save's file is named above what it waits for (in the progress, in the save's box): a change of that
    // very document's file is "its" change.
    progress.WaitFor(first.RemotePath() == saved && OpenCopyAt(saved)
                         ? QStringLiteral("its %1").arg(change)
                         : QStringLiteral("the %1 of %2").arg(change, ShownFileName(SiteFile(first.RemotePath()))));
    // Each change is handled (its documents followed) before this hears of its end.
    QEventLoop wait;
    std::size_t left = changes.size();
    connect(m_state.get(), &FtpState::TaskCompleted, &wait, [&](const std::shared_ptr<CFtpTaskThread>& done) {
        if (std::find(changes.begin(), changes.end(), done) != changes.end() && --left == 0)
            wait.quit();
    });
    connect(&progress, &CUploadWaitDialog::StopChosen, &wait, &QEventLoop::quit);
    wait.exec();
    if (!progress.Stopped())
        return true;
    reason = QStringLiteral("it was stopped while it waited for %1 to end; nothing was uploaded").arg(progress.WaitedFor());
    return false;
}

bool CFTPDocker::AwaitChangesAbove(QString& remotePath, QString& reason, const std::function<bool(QString& reason)>& goOnAfterDelete)
{
    for (;;) {
        const std::vector<std::shared_ptr<CFtpTaskThread>> changes = ChangesUnderWayAbove(remotePath);
        if (changes.empty())
            return true;
        if (!AwaitEnds(changes, remotePath, reason))
            return false;
        for (const std::shared_ptr<CFtpTaskThread>& change : changes) {
            // Refused, the file is where it was; unanswered, the save asks below. An earlier rename may
            // have taken the file from under this one.
            if (change->Result() == -1 || !RemotePathIsAtOrBelow(remotePath, change->RemotePath()))
                continue;
            if (change->GetKind() == CFtpTaskThread::Kind::Rename) {
                remotePath = change->NewPath() + remotePath.mid(change->RemotePath().size());
                continue;
            }
            if (!goOnAfterDelete(reason))
                return false;
        }
    }
}

bool CFTPDocker::UploadSavedCopy(const QString& localPath, QString& remotePath, QString& reason)
{
    const QString asked = remotePath;
    if (TryUploadSavedCopy(localPath, remotePath, reason))
        return true;
    // The save's box names the document's file as it is now, which is where a rename the save followed
    // took it; a file the save was to reach that no document shows is named here.
    if (remotePath != asked && !OpenCopyAt(remotePath))
        reason = QStringLiteral("it was to go to %1, where %2").arg(ShownFileName(SiteFile(remotePath)), reason);
    // The upload's end says it once the upload ran; a save that never started one says it here, so no
    // earlier "Uploaded" stays in the status bar.
    if (m_site && !m_pendingSaveReported)
        TellNotUploaded(DocumentLocation::Remote(SiteKey(), remotePath), reason);
    return false;
}

CDocument* CFTPDocker::OpenCopyAt(const QString& remotePath) const
{
    for (CDocument* doc : OpenCopiesUnder(remotePath))
        if (doc->Location().path == remotePath)
            return doc;
    return nullptr;
}

bool CFTPDocker::IsBeingSaved(const QString& remotePath) const
{
    return std::any_of(m_savesUnderWay.begin(), m_savesUnderWay.end(),
                       [&remotePath](const QString* saved) { return RemotePathsOverlap(*saved, remotePath); });
}

void CFTPDocker::StartDownloadsAfterSaves()
{
    // A save started since takes them along again.
    if (!m_savesUnderWay.empty())
        return;
    for (const auto& [site, remotePath] : std::exchange(m_downloadsAfterSaves, {}))
        if (SiteKey() == site)
            DownloadFile(remotePath);
}

bool CFTPDocker::SettleBeforeUpload(CDocument* saved, QString& remotePath, QString& reason)
{
    const QString site = SiteKey();
    // A document already gone from its site was asked about before its save began (the main window asks).
    const bool missingAtStart = saved && saved->GetState() == DocMissing;
    bool deletedWhileWaiting = false;
    const auto noteDelete = [&deletedWhileWaiting](QString&) {
        deletedWhileWaiting = true;
        return true;
    };
    // The state the last question named, and its answer: it holds only while the file is still so.
    std::optional<std::pair<SavedFileState, int>> answered;
    for (;;) {
        // One operation on a file at a time: a rename, move or delete of it still under way goes first.
        if (!AwaitChangesAbove(remotePath, reason, noteDelete))
            return false;
        FollowSavedDocument(saved, site, remotePath);
        if (!ChangesUnderWayAbove(remotePath).empty())
            continue;
        SavedFileState now;
        now.path = remotePath;
        if (const UnansweredChanges::Change* covering = m_unanswered.Covering(site, remotePath)) {
            // The server did not answer a rename or delete of the file: until a listing tells, the save asks
            // before it may put the old name back.
            now.kind = SavedFileState::Kind::Unanswered;
            now.change = *covering;
        } else if (deletedWhileWaiting || (saved && !missingAtStart && saved->GetState() == DocMissing)) {
            now.kind = SavedFileState::Kind::Deleted;
        }
        if (answered && answered->first == now) {
            if (answered->second == Platform::IdYes)
                return true;
            reason = DeclinedSaveReason(*this, now);
            return false;
        }
        // Nothing to ask, and nothing asked that the file has moved away from.
        if (!answered && now.kind == SavedFileState::Kind::OnSite)
            return true;
        // Asked again whenever the file changed while the last question was open (a listing settled the
        // change, a rename moved it): the answer was for the file as that question named it.
        const QString question = SaveQuestion(*this, now, answered ? &answered->first : nullptr);
        answered.emplace(now, ShowMessageText(MessageQuestion, question, Platform::IdCancel));
    }
}

bool CFTPDocker::TryUploadSavedCopy(const QString& localPath, QString& remotePath, QString& reason)
{
    m_pendingSaveReported = false;
    // The document saved names the file after every wait: the upload goes where it is when it starts.
    CDocument* saved = OpenCopyAt(remotePath);
    const QString site = SiteKey();
    // While the save runs, a download of its file into the cache waits for it (DownloadFile) and one
    // asked before it is not shown over its text (OnDownloadFinished).
    m_savesUnderWay.push_back(&remotePath);
    const auto saveOver = qScopeGuard([this, &remotePath] {
        m_savesUnderWay.erase(std::find(m_savesUnderWay.begin(), m_savesUnderWay.end(), &remotePath));
        if (m_savesUnderWay.empty() && !m_boxesAfterSaves.empty())
            QTimer::singleShot(0, this, &CFTPDocker::ShowBoxesAfterSaves);
        if (m_savesUnderWay.empty() && !m_downloadsAfterSaves.empty())
            QTimer::singleShot(0, this, &CFTPDocker::StartDownloadsAfterSaves);
    });
    if (!SettleBeforeUpload(saved, remotePath, reason))
        return false;
    if (!HasOpenSession() || SiteKey() != site) {
        reason = QStringLiteral("its site is not connected");
        return false;
    }
    // A download of the file asked before the save and not started yet is given up: the server keeps
    // what the save writes. (One already running ends first: the upload follows it.)
    for (const std::shared_ptr<CFtpTaskThread>& task : m_state->Tasks())
        if (task->GetKind() == CFtpTaskThread::Kind::Download && task->Client() == m_transClient.get()
            && static_cast<const CDownloadThread&>(*task).Flags().openAsRemoteCopy && RemotePathsOverlap(task->RemotePath(), remotePath))
            task->Cancel();
    TransferFlags flags;
    flags.savedCopy = true;
    flags.reportedBySave = true;
    // The save is done when the server has the file; its progress shows meanwhile, with a Stop. (The save
    // holds the user's input: the text stays as saved.) The prompts of a reconnect still work.
    QEventLoop wait;
    std::shared_ptr<CFtpTaskThread> task;
    bool ended = false;
    connect(m_state.get(), &FtpState::TaskCompleted, &wait, [&](const std::shared_ptr<CFtpTaskThread>& done) {
        if (done == task) {
            ended = true;
            wait.quit();
        }
    });
    const QString uploaded = remotePath;
    task = StartUpload(localPath, uploaded, flags);
    m_pendingSaveReported = true;
    CUploadWaitDialog progress(SiteFile(uploaded), task, MainWindowHandle);
    connect(&progress, &CUploadWaitDialog::StopChosen, &wait, [&] {
        // A stopped upload still waiting for its turn will be skipped: the save need not wait for that.
        if (!progress.Running())
            wait.quit();
    });
    if (!ended)
        wait.exec();
    if (!ended || task->Result() == -1) {
        reason = UploadFailure(*task, site);
        return false;
    }
    // Marked saved only as the file the upload reached: a listing that found the file renamed while the
    // upload ran has moved the document to a file that does not hold the edits.
    FollowSavedDocument(saved, site, remotePath);
    if (remotePath != uploaded) {
        reason = QStringLiteral("a listing showed it renamed to this name while the save uploaded it to %1, which holds the edits "
                                "now; save again to upload them here")
                     .arg(ShownFileName(SiteFile(uploaded)));
        return false;
    }
    return true;
}

QString CFTPDocker::AskChildPath(const FileObject& parent, const QString& title, const QString& prompt, const QString& text)
{
    CInputDialog dialog(title, prompt, text, false, CInputDialog::kResourceId, MainWindowHandle);
    if (dialog.DoModal(MainWindowHandle) != Win32xx::IDOK)
        return QString();
    const QString name = dialog.GetInputText();
    // One name below the folder: "a/b", ".." and the like would reach elsewhere.
    if (!IsSafeListingName(name)) {
        ShowMessageText(MessageError, QStringLiteral("\"%1\" is not a valid name.").arg(name));
        return QString();
    }
    return FtpJoinPath(parent.GetPath(), name);
}

void CFTPDocker::NewFolder(FileObject* parent)
{
    if (!parent || !m_ftpClient)
        return;
    const QString path = AskChildPath(parent->IsDirectory() ? *parent : *parent->GetParent(), QStringLiteral("New Folder"),
                                      QStringLiteral("Please enter a new folder name."), QStringLiteral("New folder"));
    if (path.isEmpty())
        return;
    m_currentDir = parent->GetPath();
    CMakeDirThread::Create(m_state, m_ftpClient, path)->Start();
}

void CFTPDocker::Rename(FileObject* object)
{
    // The root has no parent folder to rename it in.
    if (!object || !m_ftpClient || object->GetParent() == object || !object->GetParent())
        return;
    const bool folder = object->IsDirectory();
    const QString path = AskChildPath(*object->GetParent(), folder ? QStringLiteral("Rename Folder") : QStringLiteral("Rename File"),
                                      folder ? QStringLiteral("Please enter a new folder name.")
                                             : QStringLiteral("Please enter a new file name."),
                                      object->GetName());
    if (path.isEmpty() || path == object->GetPath())
        return;
    // Never two files, nor two documents, under one name.
    if (FindFileObject(path)) {
        ShowMessageText(MessageError, QStringLiteral("\"%1\" already exists.").arg(ShownFileName(SiteFile(path))));
        return;
    }
    if (!OpenCopiesUnder(path).empty()) {
        ShowMessageText(MessageError, QStringLiteral("%1 is open in the editor. Close it first, or choose another name.")
                                          .arg(ShownFileName(SiteFile(path))));
        return;
    }
    m_currentDir = object->GetParent()->GetPath();
    CRenameThread::Create(m_state, m_ftpClient, object->GetPath(), path)->Start();
}

bool CFTPDocker::AskToDelete(const FileObject* object, const char* question)
{
    if (!object || !m_ftpClient || object->GetParent() == object || !object->GetParent())
        return false;
    m_currentDir = object->GetParent()->GetPath();
    QString text = QString::fromUtf8(question).arg(ShownFileName(SiteFile(object->GetPath())));
    // The edits not yet on the server are named: they stay in the editor, and a save asks before it puts
    // the file back.
    QStringList edited;
    for (const CDocument* doc : OpenCopiesUnder(object->GetPath()))
        if (doc->IsModified())
            edited.append(doc->ShownLocation());
    if (!edited.isEmpty())
        text += QStringLiteral("\n\n%1 %2 open with unsaved changes. They stay in the editor; saving asks before putting the file back.")
                    .arg(edited.join(QStringLiteral(", ")), edited.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    return ShowMessageText(MessageQuestion, text) == Platform::IdYes;
}

void CFTPDocker::DeleteFile(FileObject* object)
{
    if (AskToDelete(object, "Are you sure you want to delete the file %1?"))
        CDeleteFileThread::Create(m_state, m_ftpClient, object->GetPath())->Start();
}

void CFTPDocker::DeleteDirectory(FileObject* object)
{
    if (AskToDelete(object, "Are you sure you want to delete the directory %1?"))
        CRemoveDirThread::Create(m_state, m_ftpClient, object->GetPath())->Start();
}

std::vector<CDocument*> CFTPDocker::OpenCopiesUnder(const QString& remotePath) const
{
    std::vector<CDocument*> docs;
    const QString site = SiteKey();
    for (CDocument* doc : CurrentDocuments()) {
        const DocumentLocation location = doc->Location();
        if (!location.IsLocal() && location.site == site && RemotePathIsAtOrBelow(location.path, remotePath))
            docs.push_back(doc);
    }
    return docs;
}

void CFTPDocker::FollowRenamed(const QString& from, const QString& to)
{
    for (auto& [site, remotePath] : m_downloadsAfterSaves)
        if (site == SiteKey() && RemotePathIsAtOrBelow(remotePath, from))
            remotePath = to + remotePath.mid(from.size());
    for (CDocument* doc : OpenCopiesUnder(from)) {
        const DocumentLocation moved = DocumentLocation::Remote(SiteKey(), to + doc->Location().path.mid(from.size()));
        const std::optional<QString> copy = m_site->RemoteToLocalPath(moved.path);
        if (!copy) {
            LogW(1, "[FTP] Cannot get local cache path for file: %ls", qUtf16Printable(moved.path));
            continue;
        }
        // Moved, not downloaded again: the copy keeps its status, so no change from outside is seen.
        QString why;
        if (!MoveCacheCopy(doc->GetPathName(), *copy, why))
            LogW(1, "[FTP] The cache copy %ls was not moved to %ls: %ls", qUtf16Printable(doc->GetPathName()),
                 qUtf16Printable(*copy), qUtf16Printable(why));
        Services::Frame().FollowMovedRemoteFile(doc, *copy, moved);
    }
}

void CFTPDocker::ForgetDeleted(const QString& remotePath)
{
    if (const std::optional<QString> copy = m_site->RemoteToLocalPath(remotePath); copy && QFileInfo(*copy).isFile())
        QFile::remove(*copy);
    // The delete's question said the open documents keep their text: they are detached from the file, as
    // after a delete in the file panel, so no check asks about the same change again. A save asks before
    // it puts the file back.
    for (CDocument* doc : OpenCopiesUnder(remotePath)) {
        QFile::remove(doc->GetPathName());
        Services::Frame().DocumentFileGone(doc);
    }
}

std::vector<std::pair<int, QString>> CFTPDocker::ContextMenuItems() const
{
    using namespace CommandId;
    const FileObject* selected = m_tree->SelectedObject();
    if (!selected)
        return {};
    if (selected->IsDirectory())
        return {{FtpNewFolder, QStringLiteral("New Folder...")},   {FtpRenameFolder, QStringLiteral("Rename...")},
                {FtpDeleteFolder, QStringLiteral("Delete")},       {0, QString()},
                {FtpUploadFile, QStringLiteral("Upload File...")}, {0, QString()},
                {FtpRefresh, QStringLiteral("Refresh")},           {0, QString()},
                {FtpAddToFavorites, QStringLiteral("Add To Favorites...")}};
    return {{FtpDownloadFile, QStringLiteral("Download...")}, {0, QString()},
            {FtpRenameFile, QStringLiteral("Rename...")},     {FtpDeleteFile, QStringLiteral("Delete")},
            {0, QString()},                                   {FtpAddToFavorites, QStringLiteral("Add To Favorites...")}};
}

void CFTPDocker::ShowContextMenu()
{
    const std::vector<std::pair<int, QString>> items = ContextMenuItems();
    if (items.empty())
        return;
    using namespace CommandId;
    const std::map<int, QStyle::StandardPixmap> icons{
        {FtpNewFolder, QStyle::SP_FileDialogNewFolder}, {FtpRenameFolder, QStyle::SP_FileDialogDetailedView},
        {FtpRenameFile, QStyle::SP_FileDialogDetailedView}, {FtpDeleteFolder, QStyle::SP_TrashIcon},
        {FtpDeleteFile, QStyle::SP_TrashIcon}, {FtpUploadFile, QStyle::SP_ArrowUp},
        {FtpDownloadFile, QStyle::SP_ArrowDown}, {FtpRefresh, QStyle::SP_BrowserReload},
        {FtpAddToFavorites, QStyle::SP_DirLinkIcon}};
    QMenu menu(this);
    for (const auto& [id, text] : items) {
        if (id == 0)
            menu.addSeparator();
        else if (const auto icon = icons.find(id); icon != icons.end())
            menu.addAction(style()->standardIcon(icon->second), text)->setData(id);
        else
            menu.addAction(text)->setData(id);
    }
    if (QAction* chosen = menu.exec(QCursor::pos()))
        OnCommand(chosen->data().toInt());
}

bool CFTPDocker::MayOpenAsCopyOf(const QString& localPath, const QString& remotePath) const
{
    const CDocument* open = OpenDocumentAt(localPath);
    const DocumentLocation wanted = DocumentLocation::Remote(SiteKey(), remotePath);
    if (!open || open->Location().IsLocal() || open->Location() == wanted)
        return true;
    // Its text and its saves belong to the other file: it is never rebound.
    ShowMessageText(MessageError, QStringLiteral("%1 is open as the copy of %2.\nClose it before opening %3.")
                                      .arg(ShownFileName(localPath), ShownFileName(open->Location().Describe()), ShownFileName(wanted.Describe())));
    return false;
}

void CFTPDocker::OpenDownloaded(const QString& localPath, const QString& remotePath, bool editsDropped)
{
    // A document opened meanwhile as the copy of another site's file keeps its site.
    if (!remotePath.isEmpty() && !MayOpenAsCopyOf(localPath, remotePath))
        return;
    // A document open at the path still shows the text of the file the download replaced.
    CDocument* shown = OpenDocumentAt(localPath);
    // What its read says names the file on its site, not the cache copy.
    std::optional<CDocument::ExpectedCopy> expected;
    if (!remotePath.isEmpty())
        expected.emplace(localPath, DocumentLocation::Remote(SiteKey(), remotePath));
    if (!Services::Frame().OpenFile(localPath, CmdLinePos()))
        return;
    expected.reset();
    CDocument* doc = Services::Frame().GetActiveDocument();
    if (!doc || QFileInfo(doc->GetPathName()).absoluteFilePath() != QFileInfo(localPath).absoluteFilePath())
        return;
    doc->SetLocation(remotePath.isEmpty() ? DocumentLocation::Local(localPath) : DocumentLocation::Remote(SiteKey(), remotePath));
    if (doc == shown)
        Services::Frame().ShowReplacedFile(doc, editsDropped);
}

void CFTPDocker::OnDownloadFinished(CFtpTaskThread& task)
{
    const TransferFlags& flags = static_cast<CDownloadThread&>(task).Flags();
    const QString& path = task.RemotePath();
    // Asked before a save of its file that is still under way: the save's text is what the server keeps,
    // so the file as it was is neither shown over the text nor put in the cache copy.
    if (flags.openAsRemoteCopy && IsBeingSaved(path)) {
        LogW(2, "[FTP] The download of %ls was given up: its document was saved meanwhile.", qUtf16Printable(SiteFile(path)));
        return;
    }
    if (ReportFailedTransfer(task, "[FTP] Abort to download file: %ls!", "[FTP] Failed to download file: %ls!", SiteFile(path), SiteFile(path)))
        return;
    LogW(3, "[FTP] Download file: \"%ls\" successfully!", qUtf16Printable(SiteFile(path)));
    QString local = task.LocalPath();
    bool editsDropped = false;
    if (const auto staged = m_stagedDownloads.find(local); staged != m_stagedDownloads.end()) {
        // The file moves into place and its document shows it in one step: no check runs in between.
        QString why;
        if (!MoveCacheCopy(local, staged->second.target, why)) {
            LogW(1, "[FTP] The download of %ls did not replace %ls: %ls", qUtf16Printable(SiteFile(path)),
                 qUtf16Printable(staged->second.target), qUtf16Printable(why));
            ShowUnaskedMessageText(MessageError, QStringLiteral("%1 was downloaded but could not replace %2: %3")
                                              .arg(ShownFileName(SiteFile(path)), ShownFileName(staged->second.target), why));
            return;
        }
        local = staged->second.target;
        const CDocument* open = OpenDocumentAt(local);
        // Edits typed since the user agreed to drop them are asked about.
        editsDropped = open && staged->second.droppedLength >= 0 && open->GetTextLength() == staged->second.droppedLength;
        // Its document shows the new text: there is nothing more to open.
        if (open) {
            OpenDownloaded(local, flags.openAsRemoteCopy ? path : QString(), editsDropped);
            return;
        }
    }
    if (flags.manual &&
        ShowMessageText(MessageQuestion, QStringLiteral("%1 has been downloaded completely, would you like to open it?")
                                             .arg(ShownFileName(SiteFile(path)))) != Platform::IdYes)
        return;
    // A copy in a folder of the user's is the user's file: its saves stay there.
    OpenDownloaded(local, flags.openAsRemoteCopy ? path : QString(), editsDropped);
}

void CFTPDocker::OnUploadFinished(CFtpTaskThread& task)
{
    const TransferFlags& flags = static_cast<CUploadThread&>(task).Flags();
    const QString& path = task.RemotePath();
    const DocumentLocation file = DocumentLocation::Remote(SiteKey(), path);
    // Named as on its site: a saved document's upload reads a staging copy the user never sees.
    const QString siteFile = ShownFileName(file.Describe());
    if (task.Result() == -1) {
        const QString why = UploadFailure(task, SiteKey());
        if (WasStopped(task))
            LogW(2, "[FTP] Abort to upload file: %ls! %ls", qUtf16Printable(siteFile), qUtf16Printable(why));
        else
            LogW(1, "[FTP] Failed to upload file: %ls! %ls", qUtf16Printable(siteFile), qUtf16Printable(why));
        // The save says it in its own box; an upload from the panel names the local file it sent. One the
        // user stopped is said only when it left a temporary copy on the server.
        if (!flags.reportedBySave && (!WasStopped(task) || (task.StoppedByUser() && !task.LeftTemporary().isEmpty())))
            ShowUnaskedMessageText(MessageError, QStringLiteral("Failed to upload file: %1 to %2!\n\n%3")
                                                     .arg(ShownFileName(task.LocalPath()), siteFile, why));
        if (flags.savedCopy)
            TellNotUploaded(file, why);
        // Whether the server took the new file, the folder's listing shows.
        if (task.MayHaveReplaced())
            RequestListing(FolderOf(path));
        return;
    }
    LogW(3, "[FTP] Upload file \"%ls\" successfully!", qUtf16Printable(siteFile));
    // Uploaded, but a copy the server would not delete stays beside the file: the user can only learn it here.
    if (const QString left = LeftTemporaryText(task, SiteKey()); !left.isEmpty())
        ShowUnaskedMessageText(MessageInformation, QStringLiteral("%1 was uploaded, but %2.").arg(siteFile, left));
    if (flags.savedCopy)
        Services::Frame().SetFileStatusText(file, FileStatusText(QStringLiteral("Uploaded "), file));
    if (flags.manual)
        RequestListing(FolderOf(path));
}

bool CFTPDocker::OnFileTaskFinished(CFtpTaskThread& task)
{
    using Kind = CFtpTaskThread::Kind;
    struct Texts {
        Kind kind;
        const char* failureLog;
        const char* failureBox;
        const char* successLog;
    };
    static const Texts table[] = {
        {Kind::DeleteFile, "[FTP] Failed to delete file %ls!", "Unable to delete file %ls!",
         "[FTP] Deleted file %ls successfully!"},
        {Kind::MakeDir, "[FTP] Failed to create directory %ls!", "Failed to create directory %ls!",
         "[FTP] Created directory %ls successfully!"},
        {Kind::RemoveDir, "[FTP] Failed to delete directory %ls!", "Unable to delete directory %ls!",
         "[FTP] Deleted directory %ls successfully!"},
        {Kind::Rename, "[FTP] Failed to rename %ls!", "Unable to rename file %ls!", "[FTP] Renamed %ls to %ls successfully!"},
    };
    switch (task.GetKind()) {
    case Kind::Download: OnDownloadFinished(task); return true;
    case Kind::Upload: OnUploadFinished(task); return true;
    case Kind::Disconnect: LogA(3, "[FTP] Disconnected!"); return true;
    case Kind::KeepAlive:
        if (task.Result() == -1)
            LogA(1, "[FTP] Session is closed by server!");
        return true;
    default: break;
    }
    for (const Texts& texts : table) {
        if (texts.kind != task.GetKind())
            continue;
        const QString& path = task.RemotePath();
        if (task.Result() == -1 && task.Unanswered()) {
            OnUnanswered(task);
        } else if (task.Result() == -1) {
            LogW(1, texts.failureLog, qUtf16Printable(SiteFile(path)));
            // Stopped by a disconnect or by the program's close: the log says it, as for a transfer; a box
            // would hold the close up.
            if (!WasStopped(task))
                ShowFailure(task, texts.failureBox, ShownFileName(SiteFile(path)));
        } else {
            LogW(3, texts.successLog, qUtf16Printable(SiteFile(path)), qUtf16Printable(task.NewPath()));
            if (task.GetKind() == Kind::Rename)
                FollowRenamed(path, task.NewPath());
            else if (task.GetKind() == Kind::DeleteFile || task.GetKind() == Kind::RemoveDir)
                ForgetDeleted(path);
            // The task's own folder: another operation may have started since.
            RequestListing(FolderOf(path));
        }
        return true;
    }
    return false;
}

void CFTPDocker::OnUnanswered(CFtpTaskThread& task)
{
    using Kind = CFtpTaskThread::Kind;
    const QString& path = task.RemotePath();
    const QString file = ShownFileName(SiteFile(path));
    QString text;
    std::optional<UnansweredChanges::Change> change;
    switch (task.GetKind()) {
    case Kind::Rename:
        text = QStringLiteral("%1 was perhaps not renamed to %2: the server did not answer, so it may have been renamed")
                   .arg(file, ShownFileName(UnansweredChanges::NameOf(task.NewPath())));
        change = UnansweredChanges::Change{UnansweredChanges::Kind::Rename, SiteKey(), path, task.NewPath()};
        break;
    case Kind::DeleteFile:
    case Kind::RemoveDir:
        text = QStringLiteral("%1 was perhaps not deleted: the server did not answer, so it may have been deleted").arg(file);
        change = UnansweredChanges::Change{UnansweredChanges::Kind::Delete, SiteKey(), path, QString()};
        break;
    default:
        text = QStringLiteral("The folder %1 was perhaps not created: the server did not answer, so it may have been created").arg(file);
        break;
    }
    if (change)
        m_unanswered.Add(*change);
    text += QStringLiteral("; the folder is listed again at the next connection.");
    LogW(1, "[FTP] %ls", qUtf16Printable(text));
    // Stopped by a disconnect or by the program's close: a box would hold the close up.
    if (WasStopped(task))
        return;
    // The listing that settles it is asked for first: it goes on while the box is read.
    if (task.GetKind() == Kind::MakeDir)
        RequestListing(FolderOf(path));
    else
        ListUnansweredFolders();
    const QString why = task.Failure();
    TellWhileTrue(why.isEmpty() ? text : text + QStringLiteral("\n\n") + why,
                  [self = QPointer<CFTPDocker>(this), change] { return !change || (self && self->m_unanswered.Holds(*change)); });
}

void CFTPDocker::TellWhileTrue(const QString& text, std::function<bool()> stillTrue)
{
    // Shown from the event loop, once no save is under way: the task's end is handled whole first, and a
    // save never waits behind the box.
    m_boxesAfterSaves.emplace_back(text, std::move(stillTrue));
    if (m_savesUnderWay.empty())
        QTimer::singleShot(0, this, &CFTPDocker::ShowBoxesAfterSaves);
}

void CFTPDocker::ShowBoxesAfterSaves()
{
    if (!m_savesUnderWay.empty())
        return;
    for (auto& [text, stillTrue] : std::exchange(m_boxesAfterSaves, {}))
        ShowUnaskedMessageText(MessageError, text, std::move(stillTrue));
}

void CFTPDocker::ListUnansweredFolders()
{
    if (!m_ftpClient)
        return;
    for (const QString& folder : m_unanswered.FoldersToList(SiteKey())) {
        if (m_settlingFolders.contains(folder))
            continue;
        m_settlingFolders.insert(folder);
        RequestListing(folder);
    }
}

void CFTPDocker::SettleUnanswered(const QString& folder, const FileObjectList& listing)
{
    QStringList names;
    for (const std::unique_ptr<FileObject>& entry : listing)
        names.append(entry->GetName());
    for (const UnansweredChanges::Settled& settled : m_unanswered.Settle(SiteKey(), folder, names)) {
        const UnansweredChanges::Change& change = settled.change;
        const bool done = settled.outcome == UnansweredChanges::Outcome::Done;
        const bool rename = change.kind == UnansweredChanges::Kind::Rename;
        const QString outcome = done ? (rename ? QStringLiteral("was renamed to %1").arg(change.newPath) : QStringLiteral("was deleted"))
                                     : (rename ? QStringLiteral("was not renamed") : QStringLiteral("was not deleted"));
        LogW(2, "[FTP] The listing shows that %ls %ls.", qUtf16Printable(SiteFile(change.path)), qUtf16Printable(outcome));
        if (done && rename)
            FollowRenamed(change.path, change.newPath);
        else if (done)
            ForgetDeleted(change.path);
    }
}
