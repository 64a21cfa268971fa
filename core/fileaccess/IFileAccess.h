// The file operations documents are loaded and saved through, whatever place holds the files.
#pragma once

#include "core/fileaccess/FileStatus.h"

#include <QString>
#include <QStringList>
#include <memory>

class QIODevice;

// A write that replaces the file only when committed; dropped uncommitted, it leaves the file as it was.
class IAtomicWrite {
public:
    virtual ~IAtomicWrite() = default;
    virtual QIODevice& Device() = 0;
    // Flushes and puts the new content in place; false with the reason when the file kept its old content.
    virtual bool Commit(QString& reason) = 0;
};

class IFileAccess {
public:
    virtual ~IFileAccess() = default;

    // False when the file cannot be examined; a file that is not there is a known answer (exists false).
    virtual bool Stat(const QString& path, FileStatus& status) = 0;
    // Opens a regular file for reading; null with the reason otherwise.
    virtual std::unique_ptr<QIODevice> OpenRead(const QString& path, QString& reason) = 0;
    // Starts an atomic write of the file; null with the reason when it cannot be started.
    virtual std::unique_ptr<IAtomicWrite> OpenWrite(const QString& path, QString& reason) = 0;
    // The names in the folder, without "." and "..".
    virtual bool List(const QString& folder, QStringList& names, QString& reason) = 0;
    virtual bool Rename(const QString& from, const QString& to, QString& reason) = 0;
};
