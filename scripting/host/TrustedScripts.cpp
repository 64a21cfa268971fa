// Which start-up scripts may run.
#include "scripting/host/TrustedScripts.h"

#include "core/util/FolderEntries.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QDir>

#include <algorithm>
#include <sys/stat.h>
#include <unistd.h>

namespace ScriptLoader {

namespace {

// Why the path may not be trusted, or null.
const char* Distrust(const QString& path, bool folder)
{
    struct stat info {};
    // stat follows symbolic links, so the checks below judge the target and not the link.
    if (::stat(FileNameToBytes(path).constData(), &info) != 0)
        return "it cannot be read";
    if (folder ? !S_ISDIR(info.st_mode) : !S_ISREG(info.st_mode))
        return "it is not a regular file";
    // One write bit is enough to refuse: mode 0664 fails, 0644 passes.
    if ((info.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return "group or others may write it";
    // The effective user counts, the one whose rights the process runs with; files owned by root
    // pass as well.
    if (info.st_uid != ::geteuid() && info.st_uid != 0)
        return "another user owns it";
    return nullptr;
}

} // namespace

QStringList TrustedScripts(const QString& folder)
{
    // Read by the names' bytes: a script whose name is not UTF-8 is checked and run as itself.
    const QString absolute = QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QDir(folder).absolutePath();
    std::vector<RawFolderEntry> entries;
    // A folder that cannot be listed gives an empty list without a log line from here.
    if (!ReadFolderEntries(FileNameToBytes(absolute), entries))
        return {};
    // Whoever can write the folder can swap the files in it, whatever their own modes say, so a
    // refused folder rules out all its scripts.
    if (const char* reason = Distrust(absolute, true)) {
        LogW(2, "No script of %ls runs: %s", qUtf16Printable(ShownFileName(absolute)), reason);
        return {};
    }
    QStringList names;
    // The size test leaves out a file named just ".js", and lowering the ending lets "A.JS" match.
    for (const RawFolderEntry& entry : entries)
        if (!IsFolderKind(entry.kind) && entry.name.size() > 3 && entry.name.right(3).toLower() == ".js")
            names << FileNameFromBytes(entry.name);
    // QString's operator compares code units and not the locale's order, so "10.js" runs before
    // "2.js" and "B.js" before "a.js".
    std::sort(names.begin(), names.end());
    QStringList trusted;
    for (const QString& name : names) {
        const QString path = absolute + u'/' + name;
        if (const char* reason = Distrust(path, false))
            LogW(2, "The script %ls is skipped: %s", qUtf16Printable(ShownFileName(path)), reason);
        else
            trusted << path;
    }
    return trusted;
}

} // namespace ScriptLoader
