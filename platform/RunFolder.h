// A private folder under the temporary folder for one run of the program. It is removed at a normal exit; a
// run that is killed, or ends with the session, leaves it behind, so each folder holds its run's lock and the
// folders of ended runs are removed when a new one is made.
#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QLockFile;

namespace Platform {

class RunFolder {
public:
    // Makes <parent>/<prefix>XXXXXX (mode 0700), after removing the folders of that name that ended runs left.
    explicit RunFolder(const QString& prefix, const QString& parent = QString());
    ~RunFolder();
    RunFolder(const RunFolder&) = delete;
    RunFolder& operator=(const RunFolder&) = delete;

    bool IsValid() const;
    QString Path() const;

    // Removes the folders of parent named prefix and six characters that belong to this user and hold the lock
    // of a run that has ended, or are empty and unlocked for a minute; a folder with a live run's lock, or one
    // without a lock that is new or holds anything, stays. Returns how many were removed.
    static int RemoveEnded(const QString& parent, const QString& prefix);

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QLockFile> m_lock;
};

} // namespace Platform
