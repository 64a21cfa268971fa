// The document model: construction from the new-document settings, states, file checks, view state.
#include "core/document/Document.h"

#include "core/document/BookmarkTable.h"
#include "core/encoding/CharsetTable.h"
#include "core/document/DocumentObserver.h"
#include "core/document/EditorEngine.h"
#include "core/document/ReadingBreaks.h"
#include "core/encoding/IconvDescriptor.h"
#include "core/fileaccess/FileAccess.h"
#include "core/ids/MessageKinds.h"
#include "core/services/IHexViewState.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/language/LexerMap.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <Qsci/qsciscintillabase.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

namespace {

bool ReadStatus(const DocumentLocation& location, FileStatus& status)
{
    status = FileStatus();
    return FileAccessFor(location).Stat(location.path, status);
}

} // namespace

CDocument::CDocument(int initialState, const QString& path, bool invisible) : m_invisible(invisible)
{
    m_eolMode = NewDocLineFeed();
    if (!m_invisible) {
        SetPathName(path);
    } else if (!path.isEmpty()) {
        SetPathName(path);
    }
    UseNewDocumentEncoding();
    m_state = initialState;
    SetModified(false);
}

CDocument::~CDocument()
{
    if (m_ownsTempCopy)
        QFile::remove(m_tempPath);
    while (!m_views.empty())
        RemoveView(m_views.back());
    BookmarkTable::Instance().DocumentGone(this);
}

void CDocument::AddView(IDocumentWatcher* view)
{
    if (view == nullptr || std::find(m_views.begin(), m_views.end(), view) != m_views.end())
        return;
    m_views.push_back(view);
    view->OnDocumentAttached(this);
}

void CDocument::RemoveView(IDocumentWatcher* view)
{
    const auto it = std::find(m_views.begin(), m_views.end(), view);
    if (it == m_views.end())
        return;
    m_views.erase(it);
    for (IDocumentObserver*& textView : m_pTextView) {
        if (textView == view)
            textView = nullptr;
    }
    view->OnDocumentDetached(this);
}

void CDocument::UseNewDocumentEncoding()
{
    // Every Scintilla document holds UTF-8; a set other than UTF-8 and "ANSI" is converted to on saving.
    const CharsetTable& table = CharsetTable::Instance();
    const char* name = table.GetNameFromDisplayName(NewDocEncoding());
    if (name == nullptr)
        name = "UTF-8"; // holds every character that can be typed
    m_encoding = QString::fromLatin1(name);
    const QByteArray bytes(name);
    m_converted = !IsUtf8Charset(bytes);
    // UTF-16 and UTF-32 files need their mark to be read back; UTF-8 goes without one.
    m_hasBom = CharsetTable::IsUnicodeCharset(name) && !IsUtf8Charset(bytes);
    m_bomLength = 0;
    m_charsetGuessed = false;
}

void CDocument::SetLexer(LexerInfo* lexer)
{
    m_pLexer = lexer;
    for (IDocumentObserver* view : m_pTextView) {
        if (view != nullptr && view->IsWindow())
            view->OnLexerChanged(lexer);
    }
}

void CDocument::SetReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    if (m_pTextView[0] != nullptr)
        m_pTextView[0]->OnReadOnlyChanged(IsTextReadOnly());
    Notify(DocumentChange::ReadOnly);
}

void CDocument::Notify(DocumentChange change)
{
    // Over a copy: a watcher may add or remove watchers (itself too) while it is told. One removed before
    // its turn may be gone already and is skipped; one added joined after the change.
    const std::vector<IDocumentWatcher*> watchers = m_views;
    for (IDocumentWatcher* watcher : watchers) {
        if (std::find(m_views.begin(), m_views.end(), watcher) != m_views.end())
            watcher->OnDocumentChanged(this, change);
    }
}

void CDocument::SetEolMode(int mode)
{
    IDocumentObserver* view = m_pTextView[0];
    if (m_hexMode || view == nullptr || !view->IsWindow())
        return;
    const bool convert = mode != m_eolMode;
    // A read-only text keeps its line ends, and so its mode: new lines would end otherwise than the text.
    if (convert && IsTextReadOnly()) {
        ShowMessageText(MessageInformation, ReadOnlyNotice());
        return;
    }
    m_eolMode = mode;
    view->OnEolModeChanged(mode, convert);
}

void CDocument::RestoreEolMode(int mode)
{
    m_eolMode = mode;
    if (IDocumentObserver* view = m_pTextView[0]; view != nullptr && view->IsWindow())
        view->OnEolModeChanged(mode, false);
}

void CDocument::SetEncoding(const QString& name)
{
    m_encoding = name.isEmpty() ? QStringLiteral("ANSI") : name;
    m_charsetGuessed = false;
}

void CDocument::SetModified(bool modified)
{
    m_modified = modified;
    Notify(DocumentChange::Modified);
}

void CDocument::UpdateFileTime()
{
    FileStatus status;
    // A file that cannot be examined now (its site is not connected) keeps the status of the copy the
    // text was read from: connecting again is no change of the file.
    if (!m_path.isEmpty() && !ReadStatus(Location(), status))
        return;
    if (status.exists)
        RecordFileStatus(status);
    else
        ForgetFileStatus();
}

void CDocument::RecordFileStatus(const FileStatus& status)
{
    m_lastWriteNs = status.modifiedNs;
    m_lastSize = status.size;
    m_lastFileId = status.fileId;
}

void CDocument::ForgetFileStatus()
{
    m_lastWriteNs = 0;
    m_lastSize = -1;
    m_lastFileId = 0;
}

void CDocument::SetPathName(const QString& path)
{
    if (path.isNull())
        return;
    // Another file: the status of the one before says nothing of it.
    if (path != m_path)
        ForgetFileStatus();
    m_path = path;
    UpdateFileTime();
    Notify(DocumentChange::Renamed);
}

void CDocument::RestorePathName(const QString& path, const FileStatus& recorded)
{
    m_path = path;
    if (recorded.exists)
        RecordFileStatus(recorded);
    else
        ForgetFileStatus();
    Notify(DocumentChange::Renamed);
}

FileStatus CDocument::RecordedFileStatus() const
{
    FileStatus status;
    status.exists = m_lastSize >= 0;
    status.modifiedNs = m_lastWriteNs;
    status.size = m_lastSize;
    status.fileId = m_lastFileId;
    return status;
}

bool CDocument::HasUnseenOutsideWrite()
{
    // A detached document writes only to a free path (the frame asks for a name otherwise).
    if (IsUntitled() || m_detached)
        return false;
    if (m_state == DocChanged)
        return true;
    FileStatus status;
    // Nothing at the path, or a node the write refuses, holds no text a save would lose; a file that cannot be
    // examined now (its site is not connected) is taken as the one recorded.
    if (m_path.isEmpty() || !ReadStatus(Location(), status) || !status.HoldsFile())
        return false;
    if (status.modifiedNs == m_lastWriteNs && status.size == m_lastSize && status.fileId == m_lastFileId)
        return false;
    RecordFileStatus(status);
    m_readOnly = !status.writable;
    m_state = DocChanged;
    return true;
}

DocumentLocation CDocument::Location() const
{
    // Saved under another name, the copy is a local file of its own.
    if (m_remote && !m_path.isEmpty() && m_path == m_remoteCopyPath)
        return *m_remote;
    return DocumentLocation::Local(m_path);
}

void CDocument::SetLocation(const DocumentLocation& location)
{
    // The same file: what was recorded of it stays (only a read records a newer status).
    if (location == Location())
        return;
    if (location.IsLocal()) {
        m_remote.reset();
        m_remoteCopyPath.clear();
    } else {
        m_remote = location;
        m_remoteCopyPath = m_path;
    }
    UpdateFileTime();
}

QString CDocument::ShownLocation() const
{
    // A file the program deleted or replaced goes by its tab's name (questions, lists): the path it left
    // names another file now, or none.
    if (m_detached)
        return ShownTabName();
    return ShownFileName(Location().Describe());
}

QString CDocument::ShownTabName() const
{
    const DocumentLocation location = Location();
    const QString name = ShownFileName(GetFileName());
    // A file the program deleted or replaced: its name alone no longer names a file.
    if (m_detached)
        return location.IsLocal() ? QStringLiteral("%1 (no longer on disk)").arg(name)
                                  : QStringLiteral("%1 (no longer on %2)").arg(name, ShownFileName(location.SiteLabel()));
    return location.IsLocal() ? name : QStringLiteral("%1 (%2)").arg(name, ShownFileName(location.SiteLabel()));
}

QString CDocument::ShownTitle() const
{
    return m_detached ? ShownTabName() : ShownLocation();
}

void CDocument::DetachFromFile()
{
    m_detached = true;
    // Only a check after this sees the path empty: a file the program puts in its place at once (a copy
    // over it) is another file, never its own come back.
    m_pathSeenEmpty = false;
    m_state = DocMissing;
    ForgetFileStatus();
    SetModified(true);
}

bool CDocument::IsPathFree() const
{
    FileStatus status;
    return !m_path.isEmpty() && ReadStatus(Location(), status) && !status.exists;
}

bool CDocument::IsFileBack()
{
    FileStatus status;
    // A site's file is not watched: only a save puts it back.
    if (!m_detached || m_path.isEmpty() || !Location().IsLocal() || !ReadStatus(Location(), status))
        return false;
    if (!status.HoldsFile()) {
        m_pathSeenEmpty = true;
        return false;
    }
    return m_pathSeenEmpty;
}

int CDocument::CheckFileOnDisk()
{
    // A detached document has no file to look at: what is at its path now is another one.
    if (IsUntitled() || m_detached || Services::Frame().IsSnippetDocument(this))
        return 0;
    FileStatus status;
    const bool examined = ReadStatus(Location(), status);
    // A folder, FIFO or device node put in the file's place is no file of the document's: it is gone.
    if (m_state != DocMissing && examined && !status.HoldsFile()) {
        m_state = DocMissing;
        SetModified(true);
        m_lastWriteNs = 0;
        m_lastSize = -1;
        return 1;
    }
    if (m_state == DocMissing) {
        if (!examined || !status.HoldsFile())
            return 0;
        m_readOnly = !status.writable;
        m_state = DocChanged;
        m_lastWriteNs = status.modifiedNs;
        m_lastSize = status.size;
        m_lastFileId = status.fileId;
        return 1;
    }
    if (!examined)
        return 0;
    bool changed = false;
    if (!status.writable != m_readOnly) {
        m_readOnly = !status.writable;
        changed = true;
    }
    // A quick rewrite can keep the time; the size tells it apart, and the file id a copy renamed into place.
    if (status.modifiedNs != m_lastWriteNs || status.size != m_lastSize || status.fileId != m_lastFileId) {
        m_lastWriteNs = status.modifiedNs;
        m_lastSize = status.size;
        m_lastFileId = status.fileId;
        m_state = DocChanged;
        changed = true;
    }
    return changed ? 1 : 0;
}

void CDocument::CreateEditorDocument()
{
    IEditorEngine* engine = IEditorEngine::Current();
    if (engine == nullptr)
        return;
    m_sciDoc = ScintillaDocumentRef::Create();
    m_readingBreaks.reset();
    // The engine shows the new document only while its code page is set.
    engine->SendToEngine(QsciScintillaBase::SCI_SETDOCPOINTER, 0, m_sciDoc.Get());
    engine->SendToEngine(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
    // Enter writes the line ends the status bar names.
    if (m_eolMode == EolUnknown)
        m_eolMode = NewDocLineFeed();
    engine->SendToEngine(QsciScintillaBase::SCI_SETEOLMODE, static_cast<uintptr_t>(m_eolMode));
    engine->SendToEngine(QsciScintillaBase::SCI_SETDOCPOINTER, 0, 0);
}

void CDocument::ResetEditorDocument()
{
    if (m_pTextView[0] != nullptr)
        m_pTextView[0]->OnTextReleased();
    m_sciDoc.Reset();
    m_readingBreaks.reset();
}

void CDocument::AdoptReadingBreaks(ReadingBreaks breaks)
{
    m_readingBreaks = std::make_unique<ReadingBreaks>(std::move(breaks));
}

bool CDocument::IsBrokenForReading() const
{
    return !m_hexMode && m_readingBreaks != nullptr;
}

QString CDocument::ReadOnlyNotice(const QString& nameWhenUnnamed) const
{
    QString name = IsUntitled() ? ShownTabName() : ShownLocation();
    if (name.isEmpty())
        name = nameWhenUnnamed.isEmpty() ? QStringLiteral("The text") : nameWhenUnnamed;
    if (IsBrokenForReading())
        return QStringLiteral("%1 is read-only: its long lines are shown broken for reading, so the text cannot be "
                              "changed.\nView > Hex Mode edits the file's bytes.")
            .arg(name);
    return QStringLiteral("%1 is read-only: the text cannot be changed.").arg(name);
}

intptr_t CDocument::GetTextLength() const
{
    return m_pTextView[0] != nullptr ? m_pTextView[0]->GetLength() : 0;
}

QString CDocument::GetFileName() const
{
    return QFileInfo(m_path).fileName();
}

QString CDocument::GetFileExtension() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? QString() : name.mid(dot);
}

QString CDocument::GetFileTitle() const
{
    const QString name = GetFileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString CDocument::GetDirectory() const
{
    const qsizetype slash = m_path.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? QString() : m_path.left(slash == 0 ? 1 : slash);
}

void CDocument::ResetToUntitled()
{
    m_eolMode = NewDocLineFeed();
    UseNewDocumentEncoding();
    m_readOnly = false;
    m_detached = false;
    m_state = DocUntitled;
    m_modified = false;
    m_splitType = 0;
    m_foldLevel = 0;
    m_lineMarkersOn = false;
    m_bookmarkCount = 0;
    m_lineWrap = false;
    UpdateFileTime();
    m_hexMode = false;
    ResetEditorDocument();
    if (m_pTextView[0] != nullptr)
        m_pTextView[0]->OnEolModeChanged(m_eolMode, false);
}

int64_t CDocument::GetFileSize() const
{
    FileStatus status;
    if (IsUntitled() || m_detached || m_path.isEmpty() || !ReadStatus(Location(), status) || !status.exists)
        return -1;
    return status.size;
}

QString CDocument::GetFileTimeText(int kind) const
{
    if (IsUntitled() || m_detached || m_path.isEmpty())
        return {};
    const PathDetails info = ReadPathDetails(m_path);
    if (!info.exists)
        return {};
    const QDateTime time = kind == 0 ? info.born : kind == 1 ? info.modified : info.accessed;
    return time.isValid() ? time.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

void CDocument::RemoveHighlight(int indicator)
{
    const auto it = std::find_if(m_highlights.begin(), m_highlights.end(),
                                 [indicator](const auto& entry) { return entry.second == indicator; });
    if (it != m_highlights.end())
        m_highlights.erase(it);
}

void CDocument::ClearHighlights(int kept)
{
    std::erase_if(m_highlights, [kept](const auto& entry) { return entry.second != kept; });
}

void CDocument::SaveViewState()
{
    if (m_hexMode) {
        Services::HexViewState().SaveViewState(this, m_viewState);
        return;
    }
    if (m_pTextView[0] != nullptr)
        m_pTextView[0]->SaveViewState(m_viewState);
}

void CDocument::RestoreViewState(bool withSelection)
{
    if (m_hexMode) {
        Services::HexViewState().RestoreViewState(this, m_viewState, withSelection);
        return;
    }
    if (m_pTextView[0] != nullptr)
        m_pTextView[0]->RestoreViewState(m_viewState, withSelection);
}

void CDocument::SetTextView(int index, IDocumentObserver* view)
{
    if (index != 0 && index != 1)
        return;
    AddView(view);
    m_pTextView[index] = view;
}

LexerInfo* CDocument::GetLexer(bool redetect)
{
    if (m_pLexer != nullptr && !redetect)
        return m_pLexer;
    if (LexerInfo* found = FindLexerByFileName(m_path))
        m_pLexer = found;
    return m_pLexer;
}

QString CDocument::GetLineComment() const
{
    return m_pLexer != nullptr ? m_pLexer->commentLine : QString();
}

QString CDocument::GetBlockCommentOpen() const
{
    return m_pLexer != nullptr ? m_pLexer->commentBlockStart : QString();
}

QString CDocument::GetBlockCommentClose() const
{
    return m_pLexer != nullptr ? m_pLexer->commentBlockEnd : QString();
}
