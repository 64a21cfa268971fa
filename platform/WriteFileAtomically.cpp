// Atomic file writes through QSaveFile, every step checked.
#include "platform/WriteFileAtomically.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

namespace Platform {

bool AtomicFileOutput::Write(const char* data, qint64 size)
{
    errno = 0;
    if (m_device.write(data, size) == size)
        return true;
    NoteFailure();
    return false;
}

namespace {

QString FailureOf(const QFileDevice& device)
{
    const QString reason = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : device.errorString();
    return reason.isEmpty() ? QStringLiteral("The file could not be written completely.") : reason;
}

} // namespace

void AtomicFileOutput::NoteFailure()
{
    if (m_failure.isEmpty())
        m_failure = FailureOf(m_device);
}

bool FlushAndCommit(QSaveFile& file, QString& reason)
{
    errno = 0;
    if (!file.flush()) {
        reason = FailureOf(file);
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (!file.commit()) {
        reason = FailureOf(file);
        return false;
    }
    return true;
}

AtomicWriteResult WriteFileAtomically(const QString& path, const AtomicWriter& writer, QFileDevice::Permissions permissions)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {AtomicWriteResult::NotOpened, file.errorString()};
    if (permissions != QFileDevice::Permissions())
        file.setPermissions(permissions);
    AtomicFileOutput out(file);
    if (!writer(out)) {
        if (file.error() != QFileDevice::NoError)
            out.NoteFailure();
        file.cancelWriting();
        return out.Failed() ? AtomicWriteResult{AtomicWriteResult::NotWritten, out.Failure()}
                            : AtomicWriteResult{AtomicWriteResult::Stopped, QString()};
    }
    if (out.Failed()) {
        file.cancelWriting();
        return {AtomicWriteResult::NotWritten, out.Failure()};
    }
    QString reason;
    if (!FlushAndCommit(file, reason))
        return {AtomicWriteResult::NotWritten, reason};
    return {};
}

AtomicWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    return WriteFileAtomically(path, [&bytes](AtomicFileOutput& out) { return out.Write(bytes); }, permissions);
}

} // namespace Platform
