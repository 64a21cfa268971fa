// Which start-up scripts may run.
#include "scripting/host/TrustedScripts.h"

#include "core/util/Log.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace ScriptLoader {

namespace {

// Why the path may not be trusted, or null.
const char* Distrust(const QString& path, bool folder)
{
    struct stat info {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return "it cannot be read";
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return "it is not a regular file";
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "group or others may write it";
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "another user owns it";
    return nullptr;
}

} // namespace

QStringList TrustedScripts(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists())
        return {};
    if (const char* reason = Distrust(dir.absolutePath(), true)) {
        LogW(2, "No script of %ls runs: %s", qUtf16Printable(dir.absolutePath()), reason);
        return {};
    }
    QStringList trusted;
    const QStringList names = dir.entryList({QStringLiteral("*.js")}, QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
    for (const QString& name : names) {
        const QString path = dir.absoluteFilePath(name);
        if (const char* reason = Distrust(path, false))
            LogW(2, "The script %ls is skipped: %s", qUtf16Printable(path), reason);
        else
            trusted << path;
    }
    return trusted;
}

} // namespace ScriptLoader
