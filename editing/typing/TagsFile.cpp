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

constexpr int kCtagsTimeoutMs = 10000;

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

void CurrentTags::Refresh(const QString& sourcePath)
{
    const QFileInfo info(sourcePath);
    if (sourcePath.isEmpty() || !info.isFile()) {
        std::lock_guard lock(m_mutex);
        m_source.clear();
        m_tags.clear();
        m_words.clear();
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        if (m_source == sourcePath && m_sourceTime == info.lastModified())
            return;
        m_source = sourcePath;
        m_sourceTime = info.lastModified();
    }
    // A private folder: the tags file never lies under a predictable name in the shared /tmp.
    QTemporaryDir folder;
    const QString tagsPath = folder.filePath(QStringLiteral("tags"));
    QString error;
    if (!folder.isValid() || !TagsFile::Generate(sourcePath, tagsPath, &error)) {
        LogW(0, "ctags failed on %ls: %ls", qUtf16Printable(sourcePath), qUtf16Printable(error));
        Set({});
        return;
    }
    Set(TagsFile::Read(tagsPath));
}

void CurrentTags::Set(std::vector<TagEntry> tags)
{
    std::set<QString> words;
    for (const TagEntry& tag : tags)
        words.insert(tag.name + u'?' + QString::number(CompletionCandidates::kDefaultImage));
    std::lock_guard lock(m_mutex);
    m_tags = std::move(tags);
    m_words = std::move(words);
}

std::vector<TagEntry> CurrentTags::Tags() const
{
    std::lock_guard lock(m_mutex);
    return m_tags;
}

std::set<QString> CurrentTags::Words() const
{
    std::lock_guard lock(m_mutex);
    return m_words;
}
