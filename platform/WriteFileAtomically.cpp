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

void AtomicFileOutput::NoteFailure()
{
    if (!m_failure.isEmpty())
        return;
    m_failure = errno != 0 ? QString::fromLocal8Bit(std::strerror(errno)) : m_device.errorString();
    if (m_failure.isEmpty())
        m_failure = QStringLiteral("The file could not be written completely.");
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
    // A buffered write that hits a full disk or a size limit is only seen at the flush; commit() alone
    // would rename the short file into place.
    errno = 0;
    if (out.Failed() || !file.flush()) {
        out.NoteFailure();
        file.cancelWriting();
        return {AtomicWriteResult::NotWritten, out.Failure()};
    }
    errno = 0;
    if (!file.commit()) {
        out.NoteFailure();
        return {AtomicWriteResult::NotWritten, out.Failure()};
    }
    return {};
}

AtomicWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes, QFileDevice::Permissions permissions)
{
    return WriteFileAtomically(path, [&bytes](AtomicFileOutput& out) { return out.Write(bytes); }, permissions);
}

} // namespace Platform
