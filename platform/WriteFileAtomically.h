// Writing a file through a temporary file renamed over it: the old file stays as it was unless the whole
// new content was written and flushed.
#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>

namespace Platform {

// What a writer writes through. Each write checks its count; the first failure's reason is kept.
class AtomicFileOutput {
public:
    explicit AtomicFileOutput(QFileDevice& device) : m_device(device) {}
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    QFileDevice& Device() const { return m_device; }
    bool Failed() const { return !m_failure.isEmpty(); }
    // Notes the reason of a failed step (errno's text, else the device's) unless one is noted already.
    void NoteFailure();
    QString Failure() const { return m_failure; }

private:
    QFileDevice& m_device;
    QString m_failure;
};

struct AtomicWriteResult {
    // Refused: the path is not a regular file nor a new name (see WriteRefusal), and nothing was made.
    enum Outcome { Written, NotOpened, Refused, Stopped, NotWritten };
    Outcome outcome = Written;
    QString reason; // why the file was not opened or not written
    bool Ok() const { return outcome == Written; }
};

// The writer returns false to give up: the result is then Stopped, or NotWritten when a write failed.
using AtomicWriter = std::function<bool(AtomicFileOutput& out)>;

// Permissions other than the default are set on the new file before it replaces the old one.
AtomicWriteResult WriteFileAtomically(const QString& path, const AtomicWriter& writer,
                                      QFileDevice::Permissions permissions = {});
AtomicWriteResult WriteFileAtomically(const QString& path, const QByteArray& bytes,
                                      QFileDevice::Permissions permissions = {});
// A copy of a regular file (or of a resource, ":/...") written the same way; NotOpened when the source
// cannot be read.
AtomicWriteResult CopyFileAtomically(const QString& source, const QString& target,
                                     QFileDevice::Permissions permissions = {});

} // namespace Platform
