// Atomic file writes through AtomicFile, every write checked.
#include "platform/WriteFileAtomically.h"

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

#include <QFile>

#include <cerrno>

namespace Platform {

bool AtomicFileOutput::Write(const char* data, qint64 size)
{
    // A call that succeeds leaves errno alone, so without this an old error from elsewhere could
    // be reported as the reason of this write's failure.
    errno = 0;
    if (m_device.write(data, size) == size)
        return true;
    NoteFailure();
    return false;
}

void AtomicFileOutput::NoteFailure()
{
    // A later failure is often a consequence of the first, so the first reason stays.
    if (m_failure.isEmpty())
        m_failure = LastFailureOf(m_device);
}

AtomicWriteResult WriteFileAtomically(const QString& path, const AtomicWriter& writer, QFileDevice::Permissions permissions)
{
    AtomicFile file(path);
    QString reason;
    if (!file.Open(reason))
        return {file.Refused() ? AtomicWriteResult::Refused : AtomicWriteResult::NotOpened, reason};
    // Empty permissions mean "leave the default", so a file with no permissions at all cannot be
    // asked for.
    if (permissions != QFileDevice::Permissions())
        file.SetPermissions(permissions);
    AtomicFileOutput out(file.Device());
    if (!writer(out)) {
        // A writer may use Device() directly, and Write then notes nothing: without this check its
        // failed write would be reported as Stopped.
        if (file.Device().error() != QFileDevice::NoError)
            out.NoteFailure();
        file.Cancel();
        return out.Failed() ? AtomicWriteResult{AtomicWriteResult::NotWritten, out.Failure()}
                            : AtomicWriteResult{AtomicWriteResult::Stopped, QString()};
    }
    // A writer that returns true after a failed Write does not get its incomplete content
    // committed.
    if (out.Failed()) {
        file.Cancel();
        return {AtomicWriteResult::NotWritten, out.Failure()};
    }
    if (!file.Commit(reason))
        return {AtomicWriteResult::NotWritten, reason};
    return {};
}

AtomicWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    return WriteFileAtomically(path, [&bytes](AtomicFileOutput& out) { return out.Write(bytes); }, permissions);
}

AtomicWriteResult CopyFileAtomically(const QString& source, const QString& target, QFileDevice::Permissions permissions)
{
    QFile in(source);
    QString reason;
    // A resource opens directly and leaves reason empty, so its failure is described by
    // errorString.
    const bool opened = source.startsWith(QLatin1Char(':')) ? in.open(QIODevice::ReadOnly) : OpenRegularFile(in, reason);
    if (!opened)
        return {AtomicWriteResult::NotOpened, reason.isEmpty() ? in.errorString() : reason};
    const QByteArray bytes = in.readAll();
    // readAll returns what it got even after an error: without this check a truncated copy would
    // replace the target.
    if (in.error() != QFileDevice::NoError)
        return {AtomicWriteResult::NotOpened, in.errorString()};
    return WriteFileAtomically(target, bytes, permissions);
}

} // namespace Platform
