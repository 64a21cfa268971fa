// Log lines to "log.txt", traces, assertion reports and the message-box front ends.
#include "core/util/Log.h"

#include "core/util/AppGlobals.h"
#include "core/util/MessageBatch.h"
#include "platform/MessageBox.h"
#include "platform/RegularFile.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QMutex>
#include <QMutexLocker>
#include <QWidget>

#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// Sends log lines to stderr, the line sink and the log file, and message texts to the platform's
// message box. LogW and LogA filter by level, format the line and pass it to Deliver, which serves
// the three targets in that order. Sink and file have a mutex each, and the sink is called through
// a copy with no lock held. The ShowMessage functions end in ShowKind, which offers the text to
// MessageBatch before it opens a box; assertions and ShowWarningBox go to the platform directly.
constexpr int kMaxLogChars = 4096;
constexpr int kMaxMessageChars = 1024;
// Text at this level gets no prefix and no line end, so a caller can build one line from several
// calls.
constexpr int kRawLevel = 4;

// Guards lineSink, which any logging thread may read while another sets it.
QMutex sinkMutex;
LogLineSink lineSink;
// Held from open to close, so lines from different threads do not mix in the file.
QMutex fileMutex;

QString LinePrefix()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDate d = now.date();
    const QTime t = now.time();
    const auto tid = static_cast<unsigned long>(syscall(SYS_gettid));
    return QString::asprintf("%4d/%02d/%02d %02d:%02d:%02d.%03d:[TID:%05lu]  ", d.year(), d.month(), d.day(),
                             t.hour(), t.minute(), t.second(), t.msec(), tid);
}

// Every LF becomes CR LF; a CR LF already there stays one CR LF.
QByteArray ToFileLineEnds(const QByteArray& bytes)
{
    QByteArray out;
    // Room for sixteen added CRs; more just cost a reallocation.
    out.reserve(bytes.size() + 16);
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\n' && (i == 0 || bytes[i - 1] != '\r'))
            out.append('\r');
        out.append(c);
    }
    return out;
}

void AppendToFile(const QByteArray& bytes)
{
    // With no folder set the path would be "/log.txt", in the root of the file system.
    if (AppFolder.isEmpty())
        return;
    const QByteArray path = LogFilePath().toLocal8Bit();
    QMutexLocker lock(&fileMutex);
    // Only a regular file takes the log: a device is never opened, a FIFO never waited on.
    const int fd = OpenRegularForWriting(path, O_WRONLY | O_CREAT | O_APPEND);
    // Given up silently: reporting it through the log would lead straight back here.
    if (fd < 0)
        return;
    const QByteArray data = ToFileLineEnds(bytes);
    qsizetype done = 0;
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; an error
    // drops the rest.
    while (done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
}

LogLineSink CurrentSink()
{
    // The copy lets the sink run after the lock is released, so a sink that itself logs or sets a
    // new sink does not deadlock.
    QMutexLocker lock(&sinkMutex);
    return lineSink;
}

// The Output panel's copy of a line, to the sink set when the line arrives.
void DeliverToSink(int level, const QString& line)
{
    if (const LogLineSink sink = CurrentSink())
        sink(level, line);
}

void Deliver(int level, const QString& line, const QByteArray& fileBytes)
{
    std::fputs(line.toLocal8Bit().constData(), stderr);
    // The Output panel lives on the UI thread. A worker posts its line and never waits: the UI thread may
    // itself be waiting for that worker.
    if (CurrentSink())
        Platform::RunOnUiOrPost([level, line] { DeliverToSink(level, line); });
    // Written on the calling thread, so the line does not depend on the UI thread getting round to
    // its copy.
    AppendToFile(fileBytes);
}

QString FormatWide(const char* format, va_list args)
{
    // In Qt's formatter "%ls" takes UTF-16, which is why callers pass qUtf16Printable.
    return QString::vasprintf(format, args);
}

// True when a debugger traces this process.
bool DebuggerAttached()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("TracerPid:"))
            return line.mid(10).trimmed().toInt() != 0;
    }
    return false;
}

QWidget* MessageOwner()
{
    return MainWindowHandle;
}

int ShowKind(int kind, const QString& text, int defaultButton = 0, bool unasked = false, std::function<bool()> stillTrue = {})
{
    // A text the batch takes is answered with IdOk at once, and no box appears.
    if (MessageBatch::Hold(kind, text))
        return Platform::IdOk;
    Platform::MessageBoxRequest request;
    request.unasked = unasked;
    request.stillTrue = std::move(stillTrue);
    request.owner = MessageOwner();
    request.caption = QStringLiteral("Quilldex");
    request.text = text;
    request.defaultButton = defaultButton;
    switch (kind) {
    case MessageInformation:
        request.icon = Platform::MessageIcon::Information;
        request.buttons = Platform::MessageButtons::Ok;
        break;
    case MessageError:
        request.icon = Platform::MessageIcon::Error;
        request.buttons = Platform::MessageButtons::Ok;
        break;
    case MessageQuestion:
        request.icon = Platform::MessageIcon::Question;
        request.buttons = Platform::MessageButtons::YesNoCancel;
        break;
    default: return -1;
    }
    return Platform::ShowMessageBox(request);
}

} // namespace

QString LogFilePath()
{
    return AppFolder + QStringLiteral("/log.txt");
}

void SetLogLineSink(LogLineSink sink)
{
    QMutexLocker lock(&sinkMutex);
    // Lines posted earlier look the sink up on arrival, so they go to the new one; an empty sink
    // ends the copies.
    lineSink = std::move(sink);
}

void LogW(int level, const char* format, ...)
{
    // Outside debug mode this drops level 0 alone, while LogA drops everything below 3.
    if (!DebugMode && level == 0)
        return;
    va_list args;
    va_start(args, format);
    QString text = FormatWide(format, args);
    va_end(args);
    QString line = level == kRawLevel ? QString() : LinePrefix();
    // The limit covers prefix and text, the line end comes on top: a 37-character prefix leaves
    // 4059 for the text.
    text.truncate(std::max<qsizetype>(0, kMaxLogChars - line.size()));
    line += text;
    if (level != kRawLevel)
        line += QStringLiteral("\r\n");
    Deliver(level, line, line.toLocal8Bit());
}

void LogA(int level, const char* format, ...)
{
    if (!DebugMode && level < 3)
        return;
    QByteArray line = level == kRawLevel ? QByteArray() : LinePrefix().toLocal8Bit();
    // The extra byte is for the terminating zero: a 37-byte prefix gives a room of 4060, thus 4059
    // bytes of text.
    const int room = std::max<int>(1, kMaxLogChars - static_cast<int>(line.size()) + 1);
    QByteArray text(room, '\0');
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(text.data(), static_cast<size_t>(room), format, args);
    va_end(args);
    // vsnprintf returns the length the full text would have had, or a negative number on error:
    // with a room of 4060, 5000 becomes 4059 and -1 becomes 0.
    text.truncate(std::clamp(written, 0, room - 1));
    line += text;
    if (level != kRawLevel)
        line += "\r\n";
    // The file gets the bytes as formatted; stderr and the sink get them decoded.
    Deliver(level, QString::fromLocal8Bit(line), line);
}

FuncTrace::FuncTrace(const char* function, const char* file)
    : m_function(function), m_file(file)
{
    LogA(0, "[%s] [%s] [Enter]\n", m_function, m_file);
}

FuncTrace::~FuncTrace()
{
    // DebugMode is asked again here, so switching it inside the traced function leaves an Enter or
    // Exit without its partner. Both strings must outlive the object.
    LogA(0, "[%s] [%s] [Exit]\n", m_function, m_file);
}

void AssertFailedW(const QString& expression, const QString& file, int line)
{
    if (!DebugMode)
        return;
    const QString text = QStringLiteral("Assertion [%1] failed at %2 %3").arg(expression, file).arg(line).left(1023);
    // Passed as an argument, not as the format, so a percent sign in the expression stays as it
    // is.
    LogW(3, "%ls", qUtf16Printable(text));
    Platform::MessageBoxRequest request;
    request.owner = MessageOwner();
    request.caption = QStringLiteral("Assertion failure");
    request.text = text;
    request.icon = Platform::MessageIcon::Error;
    request.buttons = Platform::MessageButtons::AbortRetryIgnore;
    switch (Platform::ShowMessageBox(request)) {
    case Platform::IdRetry:
        // Without a debugger the trap would end the process.
        if (DebuggerAttached())
            std::raise(SIGTRAP);
        return;
    case Platform::IdIgnore: return;
    // Abort, like any other answer, ends the process at once, without destructors or atexit
    // handlers.
    default: std::_Exit(3);
    }
}

void AssertFailedA(const char* expression, const char* file, int line)
{
    if (!DebugMode)
        return;
    AssertFailedW(QString::fromLocal8Bit(expression), QString::fromLocal8Bit(file), line);
}

int ShowMessage(int kind, const char* format, ...)
{
    // Turned away before formatting: ShowKind refuses an unknown kind too, but after the batch has
    // seen the text.
    if (kind < MessageInformation || kind > MessageQuestion)
        return -1;
    va_list args;
    va_start(args, format);
    const QString text = FormatWide(format, args).left(kMaxMessageChars);
    va_end(args);
    return ShowKind(kind, text);
}

int ShowMessageA(int kind, const char* format, ...)
{
    if (kind < MessageInformation || kind > MessageQuestion)
        return -1;
    // Counts bytes with the terminating zero, so 1023 remain, against 1024 UTF-16 units in
    // ShowMessage.
    char buffer[kMaxMessageChars] = {};
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return ShowKind(kind, QString::fromLocal8Bit(buffer));
}

int ShowMessageText(int kind, const QString& text, int defaultButton)
{
    return ShowKind(kind, text, defaultButton);
}

void ShowUnaskedMessageText(int kind, const QString& text)
{
    // A question is dropped, since its answer could not be returned.
    if (kind == MessageInformation || kind == MessageError)
        (void)ShowKind(kind, text, 0, true);
}

void ShowUnaskedMessageText(int kind, const QString& text, std::function<bool()> stillTrue)
{
    // The condition travels with the box request; a text held by the batch goes on without it.
    if (kind == MessageInformation || kind == MessageError)
        (void)ShowKind(kind, text, 0, true, std::move(stillTrue));
}

int ShowWarningBox(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    Platform::MessageBoxRequest request;
    request.text = FormatWide(format, args).left(kMaxMessageChars);
    va_end(args);
    // The active window owns this box, not the main window, so it can belong to an open dialog.
    request.owner = QApplication::activeWindow();
    request.caption = QStringLiteral("Quilldex");
    request.icon = Platform::MessageIcon::Warning;
    request.buttons = Platform::MessageButtons::Ok;
    return Platform::ShowMessageBox(request);
}

int ShowHexViewError(int code)
{
    const char* text = nullptr;
    switch (code) {
    case 1: text = "Not enough memory to complete the operation."; break;
    case 2: text = "The file could not be opened."; break;
    case 3: text = "The file could not be read."; break;
    case 4: text = "The file could not be written."; break;
    case 6: text = "The file is too large for the hex view."; break;
    case 7: case 8: case 9: text = "The data could not be changed in this mode."; break;
    case 10: text = "The document is read-only."; break;
    case 11: text = "Nothing is selected."; break;
    case 12: text = "The clipboard holds no data that can be pasted."; break;
    case 13: text = "The clipboard could not be opened."; break;
    case 14: text = "The offset is outside the data."; break;
    case 15: text = "The selection is outside the data."; break;
    case 16: text = "The value is not valid here."; break;
    case 17: case 18: text = "The search data is not valid."; break;
    case 19: text = "The data was not found."; break;
    case 20: text = "The replacement data is not valid."; break;
    case 21: text = "The undo history is empty."; break;
    case 22: text = "The redo history is empty."; break;
    case 23: text = "The file was changed by another program."; break;
    case 24: text = "The file could not be saved."; break;
    case 25: text = "The file could not be created."; break;
    case 26: text = "The operation was cancelled."; break;
    case 27: text = "The operation failed."; break;
    // Codes without a text, such as 0 or 5, show nothing; the result is 0 either way.
    default: return 0;
    }
    ShowWarningBox("%s", text);
    return 0;
}

QString GetLastErrorText()
{
    // Copied first, because later calls may change errno; a caller must likewise ask right after
    // the failure.
    const int error = errno;
    if (error == 0)
        return QString();
    return QString::fromLocal8Bit(std::strerror(error)) + QStringLiteral("\n");
}
