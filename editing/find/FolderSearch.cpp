// Search in the files of a folder tree.
#include "editing/find/FolderSearch.h"

#include "controls/ProgressDlg.h"
#include "core/encoding/CharsetDetection.h"
#include "core/encoding/TextDecoder.h"
#include "core/util/DirectoryWalk.h"
#include "editing/find/ByteMatcher.h"
#include "editing/find/FindResultBatch.h"
#include "platform/FileNameBytes.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <cstring>
#include <limits>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr qsizetype kBinarySniffSize = 1024;

bool StartsWith(const QByteArray& bytes, const char* mark, qsizetype size)
{
    return bytes.size() >= size && std::memcmp(bytes.constData(), mark, static_cast<std::size_t>(size)) == 0;
}

QByteArray FromUtf16(const QByteArray& bytes, bool bigEndian)
{
    QString text(bytes.size() / 2 - 1, Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto hi = static_cast<unsigned char>(bytes[2 + 2 * i + (bigEndian ? 0 : 1)]);
        const auto lo = static_cast<unsigned char>(bytes[2 + 2 * i + (bigEndian ? 1 : 0)]);
        text[i] = QChar(static_cast<char16_t>((hi << 8) | lo));
    }
    return text.toUtf8();
}

// Bytes in a detected character set, as UTF-8; the bytes as they are when they do not convert.
QByteArray ToUtf8(const QByteArray& bytes)
{
    const QByteArray charset = DetectCharset(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (charset.isEmpty())
        return bytes;
    TextDecoder decoder(charset);
    if (!decoder.IsOpen() || !decoder.Converts())
        return bytes;
    QByteArray text;
    const auto sink = [&text](const char* utf8, std::size_t size) {
        text.append(utf8, static_cast<qsizetype>(size));
        return true;
    };
    if (!decoder.Feed(bytes.constData(), static_cast<std::size_t>(bytes.size()), sink) || !decoder.Finish(sink))
        return bytes;
    return text;
}

} // namespace

FolderSearch::FolderSearch(const FindOptions& options, FileResultSink& sink) : m_options(options), m_sink(sink) {}

bool FolderSearch::Cancelled() const
{
    return (m_cancel != nullptr && m_cancel->load()) || (m_progress != nullptr && m_progress->IsCancelled());
}

FolderSearch::FileText FolderSearch::ReadText(const QString& path, qint64 maxSize, QByteArray& text)
{
    text.clear();
    // Opened by the name's bytes, without blocking on a FIFO put in the file's place.
    const int fd = ::open(FileNameToBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return FileText::Unreadable;
    QFile file;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || !file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return FileText::Unreadable;
    }
    const qint64 size = info.st_size;
    if (maxSize > 0 && size > maxSize)
        return FileText::TooLarge;
    // The size read first, not the limit: a read makes room for all it may read before it reads.
    const qint64 limit = maxSize > 0 ? maxSize + 1 : std::numeric_limits<qint64>::max();
    QByteArray bytes = file.read(size + 1);
    // A file that grew since it was measured is read on, up to the limit.
    while (bytes.size() > size && bytes.size() < limit) {
        const QByteArray more = file.read(std::min<qint64>(qint64{1} << 20, limit - bytes.size()));
        if (more.isEmpty())
            break;
        bytes += more;
    }
    if (maxSize > 0 && bytes.size() > maxSize)
        return FileText::TooLarge;   // grew since it was measured
    if (StartsWith(bytes, "\xEF\xBB\xBF", 3)) {
        text = bytes.mid(3);
        return FileText::Text;
    }
    if (StartsWith(bytes, "\xFF\xFE", 2) || StartsWith(bytes, "\xFE\xFF", 2)) {
        text = FromUtf16(bytes, bytes[0] == '\xFE');
        return FileText::Text;
    }
    if (std::memchr(bytes.constData(), 0, static_cast<std::size_t>(std::min(bytes.size(), kBinarySniffSize))) != nullptr) {
        text = std::move(bytes);
        return FileText::Binary;
    }
    text = QUtf8StringView(bytes).isValidUtf8() ? std::move(bytes) : ToUtf8(bytes);
    return FileText::Text;
}

void FolderSearch::Skip(QString path, FileText why)
{
    ++m_filesSkipped;
    const QString reason = why == FileText::Binary ? QStringLiteral("binary")
        : why == FileText::TooLarge                ? QStringLiteral("too large")
                                                   : QStringLiteral("unreadable");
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
    walk.status = [this](const QString& text) {
        if (m_progress)
            m_progress->SetStatusText(text);
    };
    ReadDirectoryTree(m_options.folder, m_options.fileFilter, m_options.includeSubFolders, false, &paths, &walk);
    if (m_progress) {
        m_progress->SetRange(0, 0, static_cast<int>(paths.size()));
        m_progress->SetTitle(QStringLiteral("Searching..."));
    }
    for (QString& path : notRegular)
        Skip(std::move(path), FileText::Unreadable);
    int done = 0;
    for (const QString& path : paths) {
        if (Cancelled())
            break;
        if (m_progress)
            m_progress->SetStatusText(QStringLiteral("Searching file: \"%1\"").arg(ShownFileName(path)));
        QByteArray text;
        const bool open = m_openText && m_openText(path, text);
        const FileText read = open ? FileText::Text : ReadText(path, m_maxFileSize, text);
        if (read != FileText::Text) {
            Skip(path, read);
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
