// Shared test helpers.
#include "tests/support/TestSupport.h"

#include "core/util/AppGlobals.h"
#include "platform/FileNameBytes.h"
#include "platform/FileSizeSignal.h"

#include <QDir>
#include <QFile>
#include <QMutex>

#include <csignal>
#include <fcntl.h>
#include <cstring>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

namespace TestSupport {

namespace {
int FirstButton(Platform::MessageButtons buttons)
{
    switch (buttons) {
    case Platform::MessageButtons::Ok:
    case Platform::MessageButtons::OkCancel: return Platform::IdOk;
    case Platform::MessageButtons::YesNo:
    case Platform::MessageButtons::YesNoCancel: return Platform::IdYes;
    case Platform::MessageButtons::AbortRetryIgnore: return Platform::IdAbort;
    }
    return Platform::IdOk;
}
// One lock for all captures, held while an answer is recorded and while the texts are copied.
QMutex captureMutex;
} // namespace

// A positive answer is returned as it is; 0 picks the first button. With kDefaultButton (-1) the
// box's own default wins, but a box that names none (0) falls through to the first button, so a
// YesNo box then gets IdYes. The answerer holds this object's address, so nested captures must end
// in reverse order for the right one to be put back.
MessageCapture::MessageCapture(int answer) : m_answer(answer)
{
    m_previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
        QMutexLocker lock(&captureMutex);
        m_messages.push_back(request);
        if (m_answer == kDefaultButton && request.defaultButton != 0)
            return request.defaultButton;
        return m_answer > 0 ? m_answer : FirstButton(request.buttons);
    });
}

MessageCapture::~MessageCapture()
{
    Platform::SetMessageBoxAnswerer(std::move(m_previous));
}

QStringList MessageCapture::Texts() const
{
    QMutexLocker lock(&captureMutex);
    QStringList texts;
    for (const auto& m : m_messages)
        texts << m.text;
    return texts;
}

QStringList MessageCapture::Headlines() const
{
    QStringList lines = Texts();
    for (QString& line : lines)
        line = line.section(u'\n', 0, 0);
    return lines;
}

TempAppFolder::TempAppFolder() : m_previous(AppFolder)
{
    AppFolder = m_dir.path();
}

// Runs before the members are destroyed, so AppFolder no longer names the temporary folder when
// QTemporaryDir removes it.
TempAppFolder::~TempAppFolder()
{
    AppFolder = m_previous;
}

// Lowers only the soft limit. The hard limit stays as it was, which lets the destructor raise the
// soft one again without special rights.
FileSizeLimit::FileSizeLimit(unsigned long long bytes)
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    m_previous = limit.rlim_cur;
    // The program's own answer to the limit: the write then fails with EFBIG.
    m_previousHandler = std::signal(SIGXFSZ, SIG_DFL);
    // Has to come before the limit drops: the call above left SIGXFSZ at its default action, which
    // ends the process. That call was made for its return value, the handler to restore later.
    Platform::IgnoreFileSizeSignal();
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    rlimit limit{};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = m_previous;
    // The limit is lifted before the old handler returns, so no write can meet the low limit with
    // a handler that ends the process.
    setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, m_previousHandler);
}

// A node the system refuses to make is left out, so callers should go through what is returned
// rather than expect a fixed count.
std::vector<SpecialNode> MakeSpecialNodes(const QString& folder, const QString& prefix)
{
    std::vector<SpecialNode> made;
    QDir().mkpath(folder);
    const auto at = [&](const char* name) { return FileNameToBytes(QDir(folder).filePath(prefix + QString::fromLatin1(name))); };
    if (::mkfifo(at("fifo").constData(), 0600) == 0)
        made.push_back({QStringLiteral("FIFO"), QDir(folder).filePath(prefix + QStringLiteral("fifo"))});
    const QByteArray socketPath = at("socket");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // Strictly smaller, so that the zeroed address keeps a terminating null after the path. A
    // longer path yields no socket node.
    if (fd >= 0 && static_cast<size_t>(socketPath.size()) < sizeof(address.sun_path)) {
        std::memcpy(address.sun_path, socketPath.constData(), static_cast<size_t>(socketPath.size()));
        if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
            made.push_back({QStringLiteral("socket"), QDir(folder).filePath(prefix + QStringLiteral("socket"))});
    }
    // Closing the descriptor leaves the socket's name in the folder, and that name is all the
    // tests need.
    if (fd >= 0)
        ::close(fd);
    if (::mknod(at("device").constData(), S_IFCHR | 0600, makedev(1, 3)) == 0)
        made.push_back({QStringLiteral("device"), QDir(folder).filePath(prefix + QStringLiteral("device"))});
    QDir(folder).mkdir(prefix + QStringLiteral("folder"));
    made.push_back({QStringLiteral("folder"), QDir(folder).filePath(prefix + QStringLiteral("folder"))});
    // The count is taken before links are added, or the loop would go on to link the links without
    // end. Indexes are used because push_back may move the elements.
    const std::size_t nodes = made.size();
    for (std::size_t i = 0; i < nodes; ++i) {
        const QString link = made[i].path + QStringLiteral("-link");
        if (::symlink(FileNameToBytes(made[i].path).constData(), FileNameToBytes(link).constData()) == 0)
            made.push_back({QStringLiteral("link to a ") + made[i].kind, link});
    }
    return made;
}

// Without O_NONBLOCK, opening the reading end would wait for a writer. If the open fails, the
// descriptor is -1 and nothing is ever received.
FifoWatch::FifoWatch(const QString& path)
    : m_fd(::open(FileNameToBytes(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
}

FifoWatch::~FifoWatch()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

// Empties the pipe without waiting: read gives 0 when no writer is left and -1 when one is open
// but has sent nothing more. A second call therefore returns only what arrived since the first.
QByteArray FifoWatch::Received()
{
    QByteArray bytes;
    char buffer[4096];
    ssize_t got = 0;
    while (m_fd >= 0 && (got = ::read(m_fd, buffer, sizeof(buffer))) > 0)
        bytes.append(buffer, got);
    return bytes;
}

// File types are printed in octal, so a link to a FIFO reads like "type 120000 inode 12 to
// /tmp/fifo, type 10000 inode 11". A dangling link lacks the part after the comma.
QString NodeIdentity(const QString& path)
{
    const QByteArray bytes = FileNameToBytes(path);
    struct stat info {};
    if (::lstat(bytes.constData(), &info) != 0)
        return QStringLiteral("missing");
    QString identity = QStringLiteral("type %1 inode %2").arg(info.st_mode & S_IFMT, 0, 8).arg(info.st_ino);
    if (S_ISLNK(info.st_mode)) {
        char target[4096];
        const ssize_t length = ::readlink(bytes.constData(), target, sizeof(target));
        // readlink adds no terminating null, so the length is passed along; a failure (-1) becomes
        // an empty target.
        identity += QStringLiteral(" to ") + QString::fromLocal8Bit(target, length > 0 ? length : 0);
        if (::stat(bytes.constData(), &info) == 0)
            identity += QStringLiteral(", type %1 inode %2").arg(info.st_mode & S_IFMT, 0, 8).arg(info.st_ino);
    }
    return identity;
}

// An unreadable file and an empty one both give an empty result.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Makes the parent folders first, so a test can write "Lexers/a.xml" into a bare temporary folder.
bool WriteFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QString FixturePath(const QString& name)
{
    return QStringLiteral(QUILLDEX_FIXTURES_DIR "/") + name;
}

} // namespace TestSupport
