// Search in the files of a folder tree.
#include "editing/find/FolderSearch.h"

#include "controls/ProgressDlg.h"
#include "core/encoding/FileTextDecoding.h"
#include "core/util/DirectoryWalk.h"
#include "editing/find/ByteMatcher.h"
#include "editing/find/FindResultBatch.h"
#include "platform/FileNameBytes.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// A NUL among the first characters of the text as it would load: not a text the editor shows.
constexpr qsizetype kBinarySniffSize = 1024;

} // namespace

FolderSearch::FolderSearch(const FindOptions& options, FileResultSink& sink) : m_options(options), m_sink(sink) {}

bool FolderSearch::Cancelled() const
{
    return (m_cancel != nullptr && m_cancel->load()) || (m_progress != nullptr && m_progress->IsCancelled());
}

FolderSearch::FileText FolderSearch::ReadBytes(const QString& path, qint64 maxSize, QByteArray& bytes, QString* why)
{
    bytes.clear();
    const auto unreadable = [why](QString reason) {
        if (why != nullptr)
            *why = std::move(reason);
        return FileText::Unreadable;
    };
    // Opened by the name's bytes, without blocking on a FIFO put in the file's place.
    const int fd = ::open(FileNameToBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return unreadable(QString::fromLocal8Bit(std::strerror(errno)));
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        return unreadable(QStringLiteral("not a regular file"));
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return unreadable(file.errorString());
    }
    const qint64 size = info.st_size;
    if (maxSize > 0 && size > maxSize)
        return FileText::TooLarge;
    // The size read first, not the limit: a read makes room for all it may read before it reads.
    const qint64 limit = maxSize > 0 ? maxSize + 1 : std::numeric_limits<qint64>::max();
    bytes = file.read(size + 1);
    // A file that grew since it was measured is read on, up to the limit.
    while (bytes.size() > size && bytes.size() < limit) {
        const QByteArray more = file.read(std::min<qint64>(qint64{1} << 20, limit - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (file.error() != QFileDevice::NoError)
        return unreadable(file.errorString());
    if (maxSize > 0 && bytes.size() > maxSize)
        return FileText::TooLarge;   // grew since it was measured
    return FileText::Text;
}

FolderSearch::FileText FolderSearch::ReadText(const QString& path, qint64 maxSize, QByteArray& text, QString* why)
{
    QByteArray bytes;
    const FileText read = ReadBytes(path, maxSize, bytes, why);
    text.clear();
    if (read != FileText::Text)
        return read;
    // Read as opening the file reads it: its character set detected, a byte-order mark left out.
    text = DecodeFileText(bytes).utf8;
    if (std::memchr(text.constData(), 0, static_cast<std::size_t>(std::min(text.size(), kBinarySniffSize))) != nullptr)
        return FileText::Binary;
    return FileText::Text;
}

void FolderSearch::Skip(QString path, FileText why, const QString& detail)
{
    ++m_filesSkipped;
    QString reason = why == FileText::Binary ? QStringLiteral("binary")
        : why == FileText::TooLarge          ? QStringLiteral("too large")
                                             : QStringLiteral("unreadable");
    if (!detail.isEmpty())
        reason += QStringLiteral(": ") + detail;
    m_sink.AddSkipped({std::move(path), reason});
}

int FolderSearch::Run()
{
    ByteMatcher matcher;
    m_valid = matcher.Compile(m_options);
    if (!m_valid) {
        m_error = matcher.Error();
        return 0;
    }
    QStringList paths;
    DirectoryWalkControl walk;
    walk.cancelled = [this] { return Cancelled(); };
    QStringList notRegular;
    walk.notRegular = &notRegular;
    QList<std::pair<QString, QString>> unlisted;
    walk.unlistedFolders = &unlisted;
    walk.status = [this](const QString& text) {
        if (m_progress)
            m_progress->SetStatusText(text);
    };
    ReadDirectoryTree(m_options.folder, m_options.fileFilter, m_options.includeSubFolders, false, &paths, &walk);
    if (m_progress) {
        m_progress->SetRange(0, 0, static_cast<int>(paths.size()));
        m_progress->SetTitle(QStringLiteral("Searching..."));
    }
    // A folder that cannot be listed is reported with its reason: its files are not searched.
    for (auto& [folder, reason] : unlisted)
        Skip(std::move(folder), FileText::Unreadable, QStringLiteral("folder cannot be listed: ") + reason);
    for (QString& path : notRegular)
        Skip(std::move(path), FileText::Unreadable, QStringLiteral("not a regular file"));
    int done = 0;
    for (const QString& path : paths) {
        if (Cancelled())
            break;
        if (m_progress)
            m_progress->SetStatusText(QStringLiteral("Searching file: \"%1\"").arg(ShownFileName(path)));
        QByteArray text;
        QString why;
        const bool open = m_openText && m_openText(path, text);
        const FileText read = open ? FileText::Text : ReadText(path, m_maxFileSize, text, &why);
        if (read != FileText::Text) {
            Skip(path, read, why);
        } else {
            ++m_filesSearched;
            FileMatches file;
            file.path = path;
            matcher.ListLines(text.constData(), static_cast<std::size_t>(text.size()), file);
            if (file.matchCount > 0) {
                ++m_filesWithMatches;
                m_totalMatches += file.matchCount;
                m_sink.AddFile(std::move(file));
            }
        }
        if (m_progress)
            m_progress->SetPos(0, ++done);
    }
    m_sink.Flush();
    return m_totalMatches;
}
