// Files on this machine: names passed to the system as the bytes they stand for, writes made atomic.
#pragma once

#include "core/fileaccess/IFileAccess.h"

class LocalFileAccess : public IFileAccess {
public:
    bool Stat(const QString& path, FileStatus& status) override;
    std::unique_ptr<QIODevice> OpenRead(const QString& path, QString& reason) override;
    // Through the platform's atomic file, whatever bytes the name holds.
    std::unique_ptr<IAtomicWrite> OpenWrite(const QString& path, QString& reason) override;
    bool List(const QString& folder, QStringList& names, QString& reason) override;
    bool Rename(const QString& from, const QString& to, QString& reason) override;
};
