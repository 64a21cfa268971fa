// ctags runs and tags-file reading.
#include "editing/typing/TagsFile.h"

#include "core/util/Log.h"
#include "editing/typing/CompletionCandidates.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

// Generous: the run is off the UI thread, and a large file takes seconds.
constexpr int kCtagsTimeoutMs = 30000;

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

QStringList CtagsArguments(const QString& tagsPath, const QString& sourcePath)
{
    return {QStringLiteral("--options=NONE"), QStringLiteral("--fields=+nK"), QStringLiteral("--pattern-length-limit=0"),
            QStringLiteral("-f"), tagsPath, sourcePath};
}

bool Generate(const QString& sourcePath, const QString& tagsPath, QString* error)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("ctags-universal"));
    QProcess ctags;
    ctags.start(program.isEmpty() ? QStringLiteral("ctags") : program, CtagsArguments(tagsPath, sourcePath));
    const bool done = ctags.waitForFinished(kCtagsTimeoutMs);
    if (!done)
        ctags.kill();
    if (done && ctags.exitStatus() == QProcess::NormalExit && ctags.exitCode() == 0)
        return true;
    if (error != nullptr)
        *error = done ? QString::fromLocal8Bit(ctags.readAllStandardError()).trimmed() : ctags.errorString();
    return false;
}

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

CurrentTags& CurrentTags::Instance()
{
    static CurrentTags tags;
    return tags;
}

CurrentTags::~CurrentTags()
{
    m_workers.waitForDone();
}

void CurrentTags::Refresh(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    unsigned run = 0;
    {
        std::lock_guard lock(m_mutex);
        if (sourcePath.isEmpty() || !info.isFile()) {
            m_source.clear();
            ++m_run;
            m_tags = std::make_shared<std::vector<TagEntry>>();
            m_words = std::make_shared<std::set<QString>>();
            return;
        }
        if (m_source == sourcePath && m_sourceTime == info.lastModified())
            return;
        if (m_source != sourcePath) {
            m_tags = std::make_shared<std::vector<TagEntry>>();
            m_words = std::make_shared<std::set<QString>>();
        }
        m_source = sourcePath;
        m_sourceTime = info.lastModified();
        run = ++m_run;
    }
    // ctags takes seconds on a large file: the typing that asked for the tags never waits for it.
    m_workers.start([this, sourcePath, run] {
        // A private folder: the tags file never lies under a predictable name in the shared /tmp.
        QTemporaryDir folder;
        const QString tagsPath = folder.filePath(QStringLiteral("tags"));
        QString error;
        if (!folder.isValid() || !TagsFile::Generate(sourcePath, tagsPath, &error)) {
            LogW(0, "ctags failed on %ls: %ls", qUtf16Printable(sourcePath), qUtf16Printable(error));
            Publish({}, run);
            return;
        }
        Publish(TagsFile::Read(tagsPath), run);
    });
}

void CurrentTags::WaitForRefresh()
{
    m_workers.waitForDone();
}

void CurrentTags::Set(std::vector<TagEntry> tags)
{
    Publish(std::move(tags), 0);
}

void CurrentTags::Publish(std::vector<TagEntry> tags, unsigned run)
{
    auto words = std::make_shared<std::set<QString>>();
    for (const TagEntry& tag : tags)
        words->insert(tag.name + u'?' + QString::number(CompletionCandidates::kDefaultImage));
    auto shared = std::make_shared<const std::vector<TagEntry>>(std::move(tags));
    std::lock_guard lock(m_mutex);
    if (run == 0)
        ++m_run;
    else if (run != m_run)
        return;
    m_tags = std::move(shared);
    m_words = std::move(words);
}

std::shared_ptr<const std::vector<TagEntry>> CurrentTags::Tags() const
{
    std::lock_guard lock(m_mutex);
    return m_tags;
}

std::shared_ptr<const std::set<QString>> CurrentTags::Words() const
{
    std::lock_guard lock(m_mutex);
    return m_words;
}
