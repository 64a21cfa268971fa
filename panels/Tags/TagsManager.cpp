// The tags managers: ctags through the process runner, the tags file read on a worker, swapped in on the UI thread.
#include "panels/Tags/TagsManager.h"

#include "controls/ContextMenu.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "editing/typing/TagsFile.h"
#include "panels/Tags/TagKinds.h"
#include "panels/Tags/TagsReader.h"
#include "platform/FileNameBytes.h"
#include "platform/RunFolder.h"
#include "platform/Win32xx/ModalWait.h"
#include "platform/WriteFileAtomically.h"

#include <QDir>
#include <QHash>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <climits>
#include <memory>

namespace {

constexpr WorkLane kTagsLane{"tags", 1};
constexpr int kGoToDefinitionFirstId = 51301;
constexpr int kStatusEvery = 100;

std::map<QByteArray, QByteArray>& TypeRefMap()
{
    static std::map<QByteArray, QByteArray> map;
    return map;
}

QString FindCtags()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("ctags-universal"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("ctags"));
    return path;
}

// A snapshot made from the entries of a tags file in file order, as they are read.
class SnapshotBuilder {
public:
    // A source read from a copy of a document's text: its tags name the document's file.
    SnapshotBuilder(std::function<void(const QString&)> status, const QString& copyPath, const QString& shownPath,
                    bool keepDetails)
        : m_status(std::move(status)), m_index(ShownFiles(copyPath, shownPath), keepDetails)
    {
    }

    void Add(const TagsEntry& entry, qint64 offset)
    {
        if (m_status && m_count % kStatusEvery == 0)
            m_status(QStringLiteral("Loading tag: \"%1\"").arg(QString::fromUtf8(entry.name)));
        ++m_count;
        for (const auto& [key, value] : entry.fields)
            if (key == "typeref")
                m_typeRefs[value] = entry.name;
        m_index.Add(entry, offset);
    }

    // The tags added, whose details are read back from the tags file of that identity.
    TagSnapshot Finish(bool opened, TagsFileIdentity source)
    {
        TagSnapshot snapshot;
        snapshot.index = m_index.Finish(std::move(source));
        snapshot.typeRefs = std::move(m_typeRefs);
        snapshot.opened = opened;
        return snapshot;
    }

private:
    static QHash<QByteArray, QString> ShownFiles(const QString& copyPath, const QString& shownPath)
    {
        QHash<QByteArray, QString> shown;
        if (!shownPath.isEmpty())
            shown.insert(FileNameToBytes(QFileInfo(copyPath).absoluteFilePath()), shownPath);
        return shown;
    }

    std::function<void(const QString&)> m_status;
    TagIndex::Builder m_index;
    std::map<QByteArray, QByteArray> m_typeRefs;
    int m_count = 0;
};

} // namespace

CTagsManager::CTagsManager(bool documentTags)
    : ctagsPath(FindCtags()), isDocumentTags(documentTags), keepDetails(documentTags),
      m_index(std::make_shared<TagIndex>())
{
}

QString CTagsManager::OptionsFilePath()
{
    return QDir(AppFolder).filePath(QStringLiteral("bin/ctags.ini"));
}

QString CTagsManager::EditableOptionsFile()
{
    const QString path = OptionsFilePath();
    if (QFileInfo::exists(path))
        return path;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A copy out of the resources would be read-only: the user is to edit this one.
    const Platform::AtomicWriteResult copied = Platform::CopyFileAtomically(
        QStringLiteral(":/shipped/bin/ctags.ini"), path,
        QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    if (!copied.Ok())
        LogW(1, "Cannot make the ctags options file %ls: %ls", qUtf16Printable(path), qUtf16Printable(copied.reason));
    return path;
}

QStringList CTagsManager::CtagsArguments(const QString& optionsFile, const QStringList& extraOptions,
                                         const QString& sourcePath)
{
    QStringList arguments{QStringLiteral("--options=NONE")};
    if (!optionsFile.isEmpty() && QFileInfo(optionsFile).isFile())
        arguments << QStringLiteral("--options=") + optionsFile;
    arguments << QStringLiteral("--fields=+nK") << QStringLiteral("--pattern-length-limit=0") << QStringLiteral("-f")
              << QStringLiteral("-") << extraOptions << QFileInfo(sourcePath).absoluteFilePath();
    return arguments;
}

QString CTagsManager::PrivateTagsFolder()
{
    // 0700 under a random name, removed when the program ends; what killed runs left is removed first.
    static const Platform::RunFolder folder(QStringLiteral("quilldex-tags-"));
    return folder.Path();
}

bool CTagsManager::RunCtags(const CancelToken& cancel)
{
    return RunCtags([cancel] { return cancel.IsCancelled(); });
}

bool CTagsManager::RunCtags(const std::function<bool()>& isCancelled)
{
    return RunCtags(isCancelled, nullptr);
}

bool CTagsManager::RunCtags(const std::function<bool()>& isCancelled,
                            const std::function<void(const QByteArray& bytes)>& onOutput) const
{
    if (ctagsPath.isEmpty()) {
        LogW(1, "Invalid ctags path: %ls", qUtf16Printable(QStringLiteral("ctags-universal")));
        static std::atomic<bool> told{false};
        if (!told.exchange(true))
            ShowMessage(MessageError, "Invalid ctags path: %ls", qUtf16Printable(QStringLiteral("ctags-universal")));
        return false;
    }
    if (sourcePath.isEmpty() || tagsFilePath.isEmpty())
        return false;
    CProcessRunner runner(true);
    runner.echoOutput = false;
    runner.mergeErrors = false;
    runner.outputFile = tagsFilePath;
    runner.outputHeader = OutputHeader();
    runner.onCaptured = onOutput;
    // "--options=NONE" alone makes ctags say that it reads no options: no error of the run.
    runner.isNotice = [](const QString& line) { return line.contains(QStringLiteral(": Notice: ")); };
    const QString privateFolder = PrivateTagsFolder();
    // ctags sorts through a temporary file that it leaves behind when stopped: each run gets a folder of its own,
    // removed when the run ends, in the private one (else in the system's temporary folder, never the working one).
    const QTemporaryDir runTemp(privateFolder.isEmpty() ? QString() : QDir(privateFolder).filePath(QStringLiteral("run-XXXXXX")));
    runner.tempFolder = runTemp.path();
    // A folder of the program's own: nothing of the source tree's or the editor's working folder is read.
    const CProcessRunner::Result result =
        runner.Run(ctagsPath, CtagsArguments(OptionsFilePath(), extraOptions, sourcePath), privateFolder, isCancelled);
    if (result.started && !result.cancelled && result.exitCode != 0)
        LogW(1, "ctags ended with code %d on %ls", result.exitCode, qUtf16Printable(sourcePath));
    return result.started && !result.cancelled && result.exitCode == 0 && result.outputSaved;
}

QByteArray CTagsManager::OutputHeader() const
{
    return isDocumentTags ? QByteArray() : QByteArray(kProjectTagsMarker);
}

TagSnapshot CTagsManager::ReadTags(const std::function<bool()>& isCancelled,
                                   const std::function<void(const QString&)>& status) const
{
    SnapshotBuilder builder(status, sourcePath, shownPath, keepDetails);
    // Taken before the read: a file written again meanwhile differs from it, and its details are not read.
    TagsFileIdentity source = TagsFileIdentity::Of(tagsFilePath);
    const bool opened = TagsReader::ForEach(tagsFilePath, [&](const TagsEntry& entry, qint64 offset) {
        if (isCancelled && isCancelled())
            return false;
        builder.Add(entry, offset);
        return true;
    });
    if (!opened)
        LogW(0, "Cannot open tag file %ls", qUtf16Printable(tagsFilePath));
    return builder.Finish(opened, std::move(source));
}

std::optional<TagSnapshot> CTagsManager::RunAndReadTags(const std::function<bool()>& isCancelled) const
{
    // The entries are read from ctags's output while it runs, at the offsets they get in the tags file.
    SnapshotBuilder builder(nullptr, sourcePath, shownPath, keepDetails);
    TagsEntry entry;
    TagsReader::LineSplitter lines(
        [&](const QByteArray& line, qint64 offset) {
            if (TagsReader::ParseLine(line, entry))
                builder.Add(entry, offset);
            return true;
        },
        OutputHeader().size());
    if (!RunCtags(isCancelled, [&lines](const QByteArray& bytes) { lines.Feed(bytes); }))
        return std::nullopt;
    lines.Finish();
    // The file is complete once ctags has ended: what it is now is what the offsets point into.
    return builder.Finish(true, TagsFileIdentity::Of(tagsFilePath));
}

void CTagsManager::Apply(TagSnapshot snapshot)
{
    TypeRefMap() = std::move(snapshot.typeRefs);
    m_index = std::move(snapshot.index);
    // The words of this load only: no name of a file shown earlier, or of a project closed since, stays.
    CurrentTags::Instance().SetLookup(isDocumentTags ? CurrentTags::DocumentTags : CurrentTags::ProjectTags, m_index);
}

void CTagsManager::LoadTags()
{
    Apply(ReadTags());
}

CancelToken CTagsManager::Supersede()
{
    m_request.Cancel();
    m_request = CancelToken();
    return m_request;
}

bool CTagsManager::RunAndWait()
{
    const CancelToken token = Supersede();
    // The worker has its own copy of the settings: whatever runs in the wait cannot change them under it.
    auto worker = std::make_shared<CTagsManager>(*this);
    auto snapshot = std::make_shared<TagSnapshot>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    BackgroundWork::Instance().Start(
        kTagsLane, QStringLiteral("ctags ") + sourcePath,
        [worker, snapshot, done](const CancelToken& cancel) {
            // A run that failed leaves no tags: the tags file may still hold another file's.
            if (std::optional<TagSnapshot> read = worker->RunAndReadTags([cancel] { return cancel.IsCancelled(); });
                read && !cancel.IsCancelled())
                *snapshot = std::move(*read);
            done->store(true);
        },
        token);
    // A job that never starts (the program is ending) leaves the wait once its token is cancelled.
    Win32xx::WaitInEventLoop([&done, token] { return done->load() || token.IsCancelled(); }, INT_MAX);
    if (token.IsCancelled() || !done->load())
        return false;
    Apply(std::move(*snapshot));
    return true;
}

void CTagsManager::RunInBackground()
{
    const CancelToken token = Supersede();
    auto worker = std::make_shared<CTagsManager>(*this);
    BackgroundWork::Instance().Start(
        kTagsLane, QStringLiteral("ctags ") + sourcePath,
        [worker, this](const CancelToken& cancel) {
            std::optional<TagSnapshot> read = worker->RunAndReadTags([cancel] { return cancel.IsCancelled(); });
            if (!read || cancel.IsCancelled())
                return;
            auto snapshot = std::make_shared<TagSnapshot>(std::move(*read));
            // The managers live as long as the program; a run outdated meanwhile is dropped.
            BackgroundWork::PostResult(cancel, [this, snapshot] { Apply(std::move(*snapshot)); });
        },
        token);
}

void CTagsManager::Clear()
{
    Supersede();
    TagSnapshot none;
    Apply(std::move(none));
}

std::shared_ptr<const std::vector<TagInfo>> CTagsManager::SharedDetails() const
{
    // Shares the index's ownership: the list lives as long as whoever holds it.
    return std::shared_ptr<const std::vector<TagInfo>>(m_index, &m_index->HeldDetails());
}

bool CTagsManager::GetTagInfo(std::size_t index, TagInfo& info) const
{
    return m_index->Details(index, info);
}

void CTagsManager::GoToDefinition(const QString& word)
{
    IMainFrame& frame = Services::Frame();
    CTextEditView* view = frame.GetActiveTextView();
    if (view == nullptr)
        return;
    // A project's tags file written again since the load (ctags run outside) is read again first: the
    // offsets held point into the old one.
    if (!isDocumentTags && m_index->Source().path == tagsFilePath && TagsFileIdentity::Of(tagsFilePath) != m_index->Source())
        LoadTags();
    std::vector<TagInfo> matches;
    for (const std::uint32_t tag : m_index->TagsNamed(word.toUtf8()))
        if (TagInfo info; m_index->Details(tag, info))
            matches.push_back(std::move(info));
    if (matches.empty())
        return;
    std::size_t taken = 0;
    if (matches.size() >= 2) {
        CContextMenu& menu = SharedContextMenu();
        menu.NumberItemsLocally();
        for (std::size_t i = 0; i < matches.size(); ++i) {
            ContextMenuItem item;
            item.id = kGoToDefinitionFirstId + static_cast<int>(i);
            item.text = matches[i].file + u':' + QString::number(matches[i].line) + QStringLiteral("    ") +
                        matches[i].lineText;
            menu.AppendItem(item);
        }
        const sptr_t caret = view->GetCaret();
        const QPoint at(view->Calls().PointXFromPosition(caret), view->Calls().PointYFromPosition(caret) + 15);
        const int chosen = menu.TrackPopup(view->viewport()->mapToGlobal(at), true);
        if (chosen < kGoToDefinitionFirstId || chosen >= kGoToDefinitionFirstId + static_cast<int>(matches.size()))
            return;
        taken = static_cast<std::size_t>(chosen - kGoToDefinitionFirstId);
    }
    const TagInfo& tag = matches[taken];
    frame.OpenFile(tag.file, CmdLinePos{std::max(tag.line, 1), -1});
}

CTagsManager& DocumentTagsManager()
{
    static CTagsManager manager(true);
    return manager;
}

CTagsManager& ProjectTagsManager()
{
    static CTagsManager manager(false);
    return manager;
}

QByteArray TypeRefName(const QByteArray& typeRef)
{
    const auto found = TypeRefMap().find(typeRef);
    return found == TypeRefMap().end() ? QByteArray() : found->second;
}

bool IsProjectLoaded()
{
    return CurrentTags::Instance().ProjectLoaded();
}

void SetProjectLoaded(bool loaded)
{
    CurrentTags::Instance().SetProjectLoaded(loaded);
    if (!loaded)
        CurrentTags::Instance().Set(CurrentTags::ProjectTags, {}, {});
}
