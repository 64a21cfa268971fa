// Tags-file reading and the current file's tags.
#include "editing/typing/TagsFile.h"

#include "core/util/Log.h"
#include "editing/typing/CompletionCandidates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <limits>
#include <utility>
#include <mutex>

namespace {

constexpr WorkLane kCtagsLane{"ctags", 2};

// A pattern "/^text$/" gives its text; "$/" is only there when ctags did not cut the pattern.
QString PatternText(QByteArray pattern)
{
    if (pattern.startsWith("/^"))
        pattern.remove(0, 2);
    else if (pattern.startsWith('/'))
        pattern.remove(0, 1);
    if (pattern.endsWith("$/"))
        pattern.chop(2);
    else if (pattern.endsWith('/'))
        pattern.chop(1);
    pattern.replace("\\/", "/");
    pattern.replace("\\\\", "\\");
    return QString::fromUtf8(pattern);
}

} // namespace

namespace TagsFile {

bool ParseLine(const QByteArray& line, TagEntry& entry)
{
    if (line.isEmpty() || line.startsWith("!_TAG_"))
        return false;
    const qsizetype nameEnd = line.indexOf('\t');
    const qsizetype fileEnd = nameEnd < 0 ? -1 : line.indexOf('\t', nameEnd + 1);
    if (nameEnd <= 0 || fileEnd < 0)
        return false;
    // The address ends at ";\"" before the extension fields; a pattern may hold tabs.
    const qsizetype fieldsStart = line.indexOf(";\"\t", fileEnd + 1);
    const qsizetype addressEnd = fieldsStart < 0 ? line.size() : fieldsStart;
    entry = TagEntry();
    entry.name = QString::fromUtf8(line.left(nameEnd));
    entry.file = QString::fromUtf8(line.mid(nameEnd + 1, fileEnd - nameEnd - 1));
    const QByteArray address = line.mid(fileEnd + 1, addressEnd - fileEnd - 1);
    if (address.startsWith('/') || address.startsWith('?'))
        entry.lineText = PatternText(address).trimmed();
    else
        entry.line = address.toInt();
    if (fieldsStart >= 0) {
        for (const QByteArray& field : line.mid(fieldsStart + 3).split('\t')) {
            if (field.startsWith("kind:"))
                entry.kind = QString::fromUtf8(field.mid(5));
            else if (field.startsWith("line:"))
                entry.line = field.mid(5).toInt();
            else if (!field.contains(':') && entry.kind.isEmpty())
                entry.kind = QString::fromUtf8(field);
        }
    }
    return true;
}

std::vector<TagEntry> Read(const QString& tagsPath)
{
    std::vector<TagEntry> tags;
    QFile file(tagsPath);
    if (!file.open(QIODevice::ReadOnly)) {
        LogW(0, "Cannot open tag file %ls", qUtf16Printable(tagsPath));
        return tags;
    }
    while (!file.atEnd()) {
        QByteArray line = file.readLine();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        TagEntry entry;
        if (ParseLine(line, entry))
            tags.push_back(std::move(entry));
    }
    return tags;
}

} // namespace TagsFile

struct CurrentTags::State {
    mutable std::mutex mutex;
    std::shared_ptr<const std::vector<TagEntry>> tags = std::make_shared<std::vector<TagEntry>>();
    std::shared_ptr<const std::set<QString>> words = std::make_shared<std::set<QString>>();
    QString source;
    QDateTime sourceTime;
    // Only the latest run's tags are kept; its token cancels it once outdated.
    unsigned run = 0;
    CancelToken runToken;

    // The lock is held: a new run (or a replacement) outdates the run still going.
    unsigned NextRunLocked()
    {
        runToken.Cancel();
        runToken = CancelToken();
        return ++run;
    }

    // Run 0 replaces the tags and outdates every run still going; a run's tags count only while no later
    // run or replacement came.
    void Publish(std::vector<TagEntry> newTags, unsigned ofRun, const std::set<QString>* givenWords = nullptr)
    {
        auto newWords = std::make_shared<std::set<QString>>();
        if (givenWords != nullptr)
            *newWords = *givenWords;
        else
            for (const TagEntry& tag : newTags)
                newWords->insert(tag.name + u'?' + QString::number(CompletionCandidates::kDefaultImage));
        auto shared = std::make_shared<const std::vector<TagEntry>>(std::move(newTags));
        std::lock_guard lock(mutex);
        if (ofRun == 0)
            NextRunLocked();
        else if (ofRun != run)
            return;
        tags = std::move(shared);
        words = std::move(newWords);
    }
};

CurrentTags::CurrentTags() : m_state(std::make_shared<State>()) {}

CurrentTags& CurrentTags::Instance()
{
    static CurrentTags tags;
    return tags;
}

ITagsRefresher* CurrentTags::Install(ITagsRefresher* refresher)
{
    return std::exchange(m_refresher, refresher);
}

void CurrentTags::Refresh(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    unsigned run = 0;
    CancelToken token;
    {
        State& state = *m_state;
        std::lock_guard lock(state.mutex);
        if (sourcePath.isEmpty() || !info.isFile() || m_refresher == nullptr) {
            state.source.clear();
            state.NextRunLocked();
            state.tags = std::make_shared<std::vector<TagEntry>>();
            state.words = std::make_shared<std::set<QString>>();
            return;
        }
        if (state.source == sourcePath && state.sourceTime == info.lastModified())
            return;
        if (state.source != sourcePath) {
            state.tags = std::make_shared<std::vector<TagEntry>>();
            state.words = std::make_shared<std::set<QString>>();
        }
        state.source = sourcePath;
        state.sourceTime = info.lastModified();
        run = state.NextRunLocked();
        token = state.runToken;
    }
    // ctags takes seconds on a large file: the typing that asked for the tags never waits for it.
    auto job = [state = m_state, refresher = m_refresher, sourcePath, run](const CancelToken& cancel) {
        // A private folder: the tags file never lies under a predictable name in the shared /tmp.
        QTemporaryDir folder;
        const QString tagsPath = folder.filePath(QStringLiteral("tags"));
        if (!folder.isValid() || !refresher->WriteTags(sourcePath, tagsPath, cancel)) {
            state->Publish({}, run);
            return;
        }
        state->Publish(TagsFile::Read(tagsPath), run);
    };
    BackgroundWork::Instance().Start(kCtagsLane, QStringLiteral("ctags ") + sourcePath, std::move(job), token);
}

void CurrentTags::WaitForRefresh()
{
    BackgroundWork::Instance().WaitForLane(kCtagsLane, std::numeric_limits<int>::max());
}

void CurrentTags::Set(std::vector<TagEntry> tags)
{
    m_state->Publish(std::move(tags), 0);
}

void CurrentTags::Set(std::vector<TagEntry> tags, std::set<QString> words)
{
    m_state->Publish(std::move(tags), 0, &words);
}

std::shared_ptr<const std::vector<TagEntry>> CurrentTags::Tags() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->tags;
}

std::shared_ptr<const std::set<QString>> CurrentTags::Words() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->words;
}
