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
#include "platform/RunFolder.h"
#include "platform/Win32xx/ModalWait.h"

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

TagEntry ToEntry(const TagRef& tag, const TagInfo& info)
{
    TagEntry entry;
    entry.name = QString::fromUtf8(tag.name);
    entry.file = info.file;
    entry.kind = QString::fromUtf8(info.kind);
    entry.lineText = info.lineText;
    entry.line = info.line;
    return entry;
}

// A snapshot made from the entries of a tags file in file order, as they are read.
class SnapshotBuilder {
public:
    // A source read from a copy of a document's text: its tags name the document's file.
    SnapshotBuilder(std::function<void(const QString&)> status, const QString& copyPath, const QString& shownPath)
        : m_status(std::move(status))
    {
        if (!shownPath.isEmpty())
            m_files[QFile::encodeName(QFileInfo(copyPath).absoluteFilePath())] = shownPath;
    }

    void Add(const TagsEntry& entry, qint64 offset)
    {
        if (m_status && m_count % kStatusEvery == 0)
            m_status(QStringLiteral("Loading tag: \"%1\"").arg(QString::fromUtf8(entry.name)));
        ++m_count;
        for (const auto& [key, value] : entry.fields)
            if (key == "typeref")
                m_snapshot.typeRefs[value] = entry.name;
        m_snapshot.tags.push_back(TagRef{entry.name, offset});
        // Tags of one file share its name, decoded once.
        QString& file = m_files[entry.file];
        if (file.isNull())
            file = QFile::decodeName(entry.file);
        m_snapshot.details.push_back(MakeTagInfo(entry, offset, file));
        m_snapshot.words.push_back(QString::fromUtf8(entry.name) + u'?' +
                                   QString::number(entry.kind.isEmpty() ? kFileScopeImage : TagKindImage(entry.kind)));
    }

    TagSnapshot Finish(bool opened)
    {
        // Sorted once at the end: cheaper than keeping a set sorted while it grows.
        std::vector<QString>& words = m_snapshot.words;
        std::sort(words.begin(), words.end());
        words.erase(std::unique(words.begin(), words.end()), words.end());
        m_snapshot.opened = opened;
        return std::move(m_snapshot);
    }

private:
    std::function<void(const QString&)> m_status;
    TagSnapshot m_snapshot;
    QHash<QByteArray, QString> m_files;
    int m_count = 0;
};

} // namespace

TagInfo MakeTagInfo(const TagsEntry& entry, qint64 offset)
{
    return MakeTagInfo(entry, offset, QFile::decodeName(entry.file));
}

TagInfo MakeTagInfo(const TagsEntry& entry, qint64 offset, const QString& file)
{
    TagInfo info;
    info.offset = offset;
    info.file = file;
    info.line = entry.line;
    info.kind = entry.kind;
    info.scope = "File Scope";
    for (const auto& [key, value] : entry.fields) {
        if (key != "class" && key != "struct" && key != "enum")
            continue;
        info.scope = value.contains("__anon") ? key + ':' + value : value;
        info.scopeKind = key;
    }
    info.lineText = QString::fromUtf8(TagsReader::PatternText(entry.pattern));
    return info;
}

CTagsManager::CTagsManager(bool documentTags)
    : ctagsPath(FindCtags()), isDocumentTags(documentTags),
      m_tags(std::make_shared<std::vector<TagRef>>()), m_details(std::make_shared<std::vector<TagInfo>>())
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
    // A copy out of the resources is read-only: the user is to edit this one.
    if (!QFile::copy(QStringLiteral(":/shipped/bin/ctags.ini"), path)
        || !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser))
        LogW(1, "Cannot make the ctags options file %ls", qUtf16Printable(path));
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
    SnapshotBuilder builder(status, sourcePath, shownPath);
    const bool opened = TagsReader::ForEach(tagsFilePath, [&](const TagsEntry& entry, qint64 offset) {
        if (isCancelled && isCancelled())
            return false;
        builder.Add(entry, offset);
        return true;
    });
    if (!opened)
        LogW(0, "Cannot open tag file %ls", qUtf16Printable(tagsFilePath));
    return builder.Finish(opened);
}

std::optional<TagSnapshot> CTagsManager::RunAndReadTags(const std::function<bool()>& isCancelled) const
{
    // The entries are read from ctags's output while it runs, at the offsets they get in the tags file.
    SnapshotBuilder builder(nullptr, sourcePath, shownPath);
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
    return builder.Finish(true);
}

void CTagsManager::Apply(TagSnapshot snapshot)
{
    TypeRefMap() = std::move(snapshot.typeRefs);
    m_tags = std::make_shared<const std::vector<TagRef>>(std::move(snapshot.tags));
    m_details = std::make_shared<const std::vector<TagInfo>>(std::move(snapshot.details));
    m_loadedFile = tagsFilePath;
    std::vector<TagEntry> entries;
    entries.reserve(m_tags->size());
    for (std::size_t i = 0; i < m_tags->size(); ++i)
        entries.push_back(ToEntry((*m_tags)[i], (*m_details)[i]));
    // The words of this load only: no name of a file shown earlier, or of a project closed since, stays.
    CurrentTags::Instance().Set(isDocumentTags ? CurrentTags::DocumentTags : CurrentTags::ProjectTags,
                                std::move(entries), std::set<QString>(snapshot.words.begin(), snapshot.words.end()));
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

bool CTagsManager::GetTagInfo(std::size_t index, TagInfo& info) const
{
    if (index >= m_details->size())
        return false;
    info = (*m_details)[index];
    return true;
}

bool CTagsManager::GetTagInfo(const TagRef& tag, TagInfo& info) const
{
    info.offset = tag.offset;
    TagsEntry entry;
    if (!TagsReader::ReadAt(m_loadedFile.isEmpty() ? tagsFilePath : m_loadedFile, tag.offset, entry)) {
        LogW(0, "Cannot open tag file %ls", qUtf16Printable(tagsFilePath));
        return false;
    }
    info = MakeTagInfo(entry, tag.offset);
    return true;
}

void CTagsManager::GoToDefinition(const QString& word)
{
    IMainFrame& frame = Services::Frame();
    CTextEditView* view = frame.GetActiveTextView();
    if (view == nullptr)
        return;
    const QByteArray name = word.toUtf8();
    std::vector<TagInfo> matches;
    for (std::size_t i = 0; i < m_tags->size(); ++i)
        if ((*m_tags)[i].name == name)
            matches.push_back((*m_details)[i]);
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
