// One file replaced atomically: the new content goes to a temporary file beside it, renamed over it on commit.
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace Platform {

// The reason of the device's last failure: the system's (errno, cleared before the step) when it set one,
// else the device's.
QString LastFailureOf(const QFileDevice& device);

// Dropped or cancelled before a successful commit, it leaves the old file as it was and no temporary file;
// the temporary of a save that was killed is removed by the next save of the same file. A link keeps being
// a link: its target gets the new content. Names whose bytes are not UTF-8 (see FileNameBytes) are written
// in place like any other. The new file takes the old one's permissions.
class AtomicFile {
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    // False with the reason when the temporary file cannot be made, or when the path, its links followed,
    // is neither a regular file nor a new name (a folder, device, FIFO or socket: see WriteRefusal); the
    // node is then left as it is and never opened.
    bool Open(QString& reason);
    // Open or Commit failed because of what the path names, not of a failed step.
    bool Refused() const { return m_refused; }
    // Valid after a successful Open.
    QFileDevice& Device();
    // Gives the new file these permissions instead of the old file's (or the default).
    bool SetPermissions(QFileDevice::Permissions permissions);
    // Flushes (a full disk or a size limit shows here), syncs and renames; false with the reason (the
    // system's, else the device's) when the old file stays.
    bool Commit(QString& reason);
    void Cancel();

private:
    QString m_path;
    QByteArray m_target;    // the file's bytes; a link's target
    QByteArray m_temp;      // the temporary beside it (see SaveTemporary)
    QFile m_file;
    bool m_done = false;
    bool m_refused = false;
};

} // namespace Platform
