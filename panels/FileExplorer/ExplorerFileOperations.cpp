// Rename, new file and folder, trash, clipboard, paste, properties and the terminal for the explorer.
#include "panels/FileExplorer/ExplorerFileOperations.h"

#include "core/document/Document.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/settings/AppSettings.h"
#include "core/util/FolderEntries.h"
#include "core/util/FilePermissionText.h"
#include "panels/FileExplorer/EntryRemovalBytes.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"
#include "platform/FileUrl.h"
#include "platform/PathStatus.h"
#include "platform/ProcessStarter.h"

#include <QApplication>
#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kGnomeCopiedFiles = QStringLiteral("x-special/gnome-copied-files");
const QString kUriList = QStringLiteral("text/uri-list");

QString OperationErrorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// The path without the slashes that mark a folder ("/" stays).
QString WithoutTrailingSlashes(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(u'/'))
        trimmed.chop(1);
    return trimmed;
}

QString EntryParent(const QString& path)
{
    const QString trimmed = WithoutTrailingSlashes(path);
    return trimmed.left(trimmed.lastIndexOf(u'/') + 1);
}

QString EntryName(const QString& path)
{
    const QString trimmed = WithoutTrailingSlashes(path);
    return trimmed.mid(trimmed.lastIndexOf(u'/') + 1);
}

// Deletes for good without telling the documents of the entry (the callers do).
QString RemoveEntry(const QString& path)
{
    return RemoveEntryTree(FileNameToBytes(WithoutTrailingSlashes(path))) ? QString()
                                                                          : QStringLiteral("Cannot delete \"%1\".").arg(ShownFileName(path));
}

bool EntryExists(const QString& path)
{
    struct stat info {};
    return ::lstat(FileNameToBytes(path).constData(), &info) == 0;
}

// rename() that fails on an existing target instead of replacing it.
int RenameNoReplace(const QString& from, const QString& to)
{
    const QByteArray source = FileNameToBytes(from);
    const QByteArray target = FileNameToBytes(to);
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return 0;
    if (errno != EINVAL && errno != ENOSYS)
        return errno;
    // A file system without the flag: the check and the rename are two steps there.
    if (EntryExists(to))
        return EEXIST;
    return ::rename(source.constData(), target.constData()) == 0 ? 0 : errno;
}

// The data home's trash folders (mode 0700 as the trash asks); false when they cannot be made.
bool MakeHomeTrash()
{
    const QString dataHome = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (!QDir::isAbsolutePath(dataHome) || !QDir().mkpath(dataHome))
        return false;
    const QString trash = dataHome + QStringLiteral("/Trash");
    for (const QString& folder : {trash, trash + QStringLiteral("/files"), trash + QStringLiteral("/info")}) {
        ::mkdir(FileNameToBytes(folder).constData(), 0700);
        if (!IsFolderPath(folder))
            return false;
    }
    return true;
}

// The entry (a path without a trailing "/") into the desktop's trash.
QString MoveEntryToTrash(const QString& trimmed)
{
    if (!EntryExists(trimmed))
        return QStringLiteral("\"%1\" does not exist.").arg(ShownFileName(trimmed));
    const QString failed = QStringLiteral("Cannot move \"%1\" to the trash.").arg(ShownFileName(trimmed));
    // Without a trash in the data home, Qt's trash would move the entry below the current folder and
    // call that a success.
    if (!MakeHomeTrash())
        return failed;
    // Qt would trash another name than one whose bytes are not UTF-8: that one goes by its own bytes, to
    // the data home's trash only (on another file system the entry stays, and deleting it is offered).
    const QByteArray bytes = FileNameToBytes(trimmed);
    if (bytes != QFile::encodeName(trimmed)) {
        const QString trash = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
        return TrashEntryByBytes(bytes, FileNameToBytes(trash)) == 0 ? QString() : failed;
    }
    QFile file(trimmed);
    if (!file.moveToTrash())
        return failed;
    if (!QDir::isAbsolutePath(file.fileName())) {
        RenameNoReplace(file.fileName(), trimmed);
        return failed;
    }
    return {};
}

// Runs the removal of the path; the documents of what it removed (all or part of it) lose their file and
// keep their text, as files gone from disk.
QString RemoveTellingDocuments(const QString& path, const std::function<QString()>& remove)
{
    const std::vector<CDocument*> docs = Services::Frame().DocumentsOfFile(path);
    const QString failed = remove();
    for (CDocument* doc : docs) {
        if (!EntryExists(doc->GetPathName()))
            Services::Frame().DocumentFileGone(doc);
    }
    return failed;
}

// A regular file's bytes into a new file with its permissions; false when either side fails, and then no
// partial copy is left.
bool CopyFileBytes(const QByteArray& source, const QByteArray& target, mode_t mode)
{
    const int in = ::open(source.constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (in < 0)
        return false;
    const int out = ::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 07777);
    bool ok = out >= 0;
    std::vector<char> buffer(64 * 1024);
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got == 0)
            break;
        if (got < 0) {
            ok = errno == EINTR;
            continue;
        }
        for (ssize_t written = 0; ok && written < got;) {
            const ssize_t put = ::write(out, buffer.data() + written, static_cast<std::size_t>(got - written));
            if (put > 0)
                written += put;
            else if (errno != EINTR)
                ok = false;
        }
    }
    ::close(in);
    if (out >= 0 && ::close(out) != 0)
        ok = false;
    if (!ok && out >= 0)
        ::unlink(target.constData());
    return ok;
}

// Through the names' own bytes, so names that are not UTF-8 are copied too.
QString CopyRecursively(const QString& from, const QString& to)
{
    const QByteArray source = FileNameToBytes(from);
    const QByteArray target = FileNameToBytes(to);
    const QString notCopied = QStringLiteral("Cannot copy \"%1\".").arg(ShownFileName(from));
    struct stat info {};
    if (::lstat(source.constData(), &info) != 0)
        return notCopied;
    if (S_ISDIR(info.st_mode)) {
        std::vector<RawFolderEntry> entries;
        if (!ReadFolderEntries(source, entries))
            return notCopied;
        if (::mkdir(target.constData(), 0777) != 0)
            return QStringLiteral("Cannot create \"%1\".").arg(ShownFileName(to));
        // An entry that cannot be copied (a FIFO, an unreadable file) does not stop the others.
        QStringList failures;
        for (const RawFolderEntry& entry : entries) {
            const QString name = FileNameFromBytes(entry.name);
            if (QString failed = CopyRecursively(from + u'/' + name, to + u'/' + name); !failed.isEmpty())
                failures.append(failed);
        }
        return failures.join(u'\n');
    }
    if (S_ISLNK(info.st_mode)) {
        std::vector<char> link(static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 4096) + 1);
        const ssize_t length = ::readlink(source.constData(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size())
            return notCopied;
        link[static_cast<std::size_t>(length)] = '\0';
        return ::symlink(link.data(), target.constData()) == 0 ? QString() : notCopied;
    }
    if (!S_ISREG(info.st_mode))
        return QStringLiteral("\"%1\" is no regular file.").arg(ShownFileName(from));  // never opens a FIFO or a device
    return CopyFileBytes(source, target, info.st_mode)
        ? QString()
        : QStringLiteral("Cannot copy \"%1\" to \"%2\".").arg(ShownFileName(from), ShownFileName(to));
}

} // namespace

QString FreeCopyName(const QString& folder, const QString& name)
{
    // The extension stays at the end; a name that starts with its only dot (".profile") has none.
    const qsizetype dot = name.lastIndexOf(u'.');
    const qsizetype stemEnd = dot > 0 ? dot : name.size();
    QString stem = name.left(stemEnd);
    const QString extension = name.mid(stemEnd);
    // A copy of a copy counts on from its original's name.
    static const QRegularExpression copyMark(QStringLiteral(" \\(copy(?: \\d+)?\\)$"));
    stem.remove(copyMark);
    const QDir target(folder);
    for (int number = 1;; ++number) {
        const QString mark = number == 1 ? QStringLiteral(" (copy)") : QStringLiteral(" (copy %1)").arg(number);
        const QString candidate = stem + mark + extension;
        if (!EntryExists(target.filePath(candidate)))
            return candidate;
    }
}

QString CheckSingleComponent(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("The name is empty.");
    if (name.contains(u'/') || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QChar(u'\0')))
        return QStringLiteral("\"%1\" is no valid name: a name cannot contain \"/\" nor be \".\" or \"..\".").arg(ShownFileName(name));
    return {};
}

QString RenameEntry(const QString& path, const QString& newName)
{
    if (QString invalid = CheckSingleComponent(newName); !invalid.isEmpty())
        return invalid;
    const QString target = EntryParent(path) + newName;
    const int error = RenameNoReplace(path, target);
    if (error == EEXIST || error == ENOTEMPTY)
        return QStringLiteral("\"%1\" already exists.").arg(ShownFileName(newName));
    if (error != 0)
        return OperationErrorText(error);
    Services::Frame().FollowMovedFile(path, target);
    return {};
}

QString CreateNewFile(const QString& folder, const QString& name, QString* created)
{
    if (QString invalid = CheckSingleComponent(name); !invalid.isEmpty())
        return invalid;
    const QString path = QDir(folder).filePath(name);
    // A FIFO, socket or device (or a link to one) is left unopened: a device may act on being opened.
    if (QString refused = WriteRefusal(path); !refused.isEmpty())
        return refused;
    // An existing file is opened as it is (read-only files too).
    const int fd = ::open(FileNameToBytes(path).constData(), O_CREAT | O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return OperationErrorText(errno);
    ::close(fd);
    if (created != nullptr)
        *created = path;
    return {};
}

QString CreateNewFolder(const QString& folder, const QString& name)
{
    if (QString invalid = CheckSingleComponent(name); !invalid.isEmpty())
        return invalid;
    const QString path = QDir(folder).filePath(name);
    if (::mkdir(FileNameToBytes(path).constData(), 0777) == 0)
        return {};
    if (errno == EEXIST)
        return QStringLiteral("Folder \"%1\" has been existed, please change a folder name.").arg(ShownFileName(name));
    if (errno == ENOENT)
        return QStringLiteral("Wrong folder path: \"%1\".").arg(ShownFileName(path));
    return OperationErrorText(errno);
}

QString MoveToTrash(const QString& path)
{
    const QString trimmed = WithoutTrailingSlashes(path);
    return RemoveTellingDocuments(trimmed, [&trimmed] { return MoveEntryToTrash(trimmed); });
}


QString DeletePermanently(const QString& path)
{
    return RemoveTellingDocuments(path, [&path] { return RemoveEntry(path); });
}

QString OpenDocumentsNote(const QString& path)
{
    const std::vector<CDocument*> docs = Services::Frame().DocumentsOfFile(path);
    const auto edited = std::count_if(docs.begin(), docs.end(), [](const CDocument* doc) { return doc->IsModified(); });
    if (docs.empty())
        return {};
    const QString name = ShownFileName(EntryName(path));
    if (!IsFolderPath(path))
        return edited != 0
            ? QStringLiteral("\"%1\" is open in a tab with unsaved changes; the tab keeps them, as a file no longer on disk.").arg(name)
            : QStringLiteral("\"%1\" is open in a tab; the tab keeps its text, as a file no longer on disk.").arg(name);
    return QStringLiteral("Files in \"%1\" are open in %2 %3%4; the tabs keep their text, as files no longer on disk.")
        .arg(name)
        .arg(docs.size())
        .arg(docs.size() == 1 ? QStringLiteral("tab") : QStringLiteral("tabs"))
        .arg(edited != 0 ? QStringLiteral(", %1 with unsaved changes").arg(edited) : QString());
}

void PutFilesOnClipboard(const QStringList& paths, bool cut)
{
    // Addresses of the names' own bytes, so a name that is not UTF-8 reaches the other side unchanged.
    QByteArray uriList;
    QByteArray gnome = cut ? "cut" : "copy";
    for (const QString& path : paths) {
        const QByteArray url = LocalFileUrl(WithoutTrailingSlashes(path));
        uriList += url + "\r\n";
        gnome += '\n' + url;
    }
    auto* data = new QMimeData;
    data->setData(kUriList, uriList);
    data->setData(kGnomeCopiedFiles, gnome);
    QApplication::clipboard()->setMimeData(data);
}

ClipboardFiles ReadClipboardFiles()
{
    ClipboardFiles files;
    const QMimeData* data = QApplication::clipboard()->mimeData();
    if (data == nullptr)
        return files;
    QList<QByteArray> addresses;
    if (data->hasFormat(kGnomeCopiedFiles)) {
        addresses = data->data(kGnomeCopiedFiles).split('\n');
        files.cut = !addresses.isEmpty() && addresses.first().trimmed() == "cut";
        if (!addresses.isEmpty())
            addresses.removeFirst();
    } else {
        addresses = data->data(kUriList).split('\n');
    }
    for (const QByteArray& address : addresses) {
        if (const QString path = LocalFileOfUrl(address); !path.isEmpty())
            files.paths.append(path);
    }
    return files;
}

QString PasteFiles(const ClipboardFiles& files, const QString& folder,
                   const std::function<bool(const QString& target)>& confirmReplace)
{
    QStringList failures;
    for (const QString& source : files.paths) {
        QString target = QDir(folder).filePath(EntryName(source));
        if (QDir::cleanPath(source) == QDir::cleanPath(target)) {
            // Moved onto itself, nothing changes; copied into its own folder, it gets a name of its own.
            if (files.cut)
                continue;
            target = QDir(folder).filePath(FreeCopyName(folder, EntryName(source)));
        }
        if (QDir::cleanPath(target).startsWith(QDir::cleanPath(source) + u'/')) {
            failures.append(QStringLiteral("Cannot put \"%1\" inside itself.").arg(ShownFileName(source)));
            continue;
        }
        if (EntryExists(target)) {
            if (!confirmReplace || !confirmReplace(target))
                continue;
            if (QString failed = MoveToTrash(target); !failed.isEmpty()) {
                failures.append(failed);
                continue;
            }
        }
        QString failed;
        if (files.cut) {
            const int error = RenameNoReplace(source, target);
            if (error == EXDEV) {
                // Another file system: copied, then the source removed; its documents follow the copy.
                failed = CopyRecursively(source, target);
                if (failed.isEmpty())
                    failed = RemoveEntry(source);
            } else if (error != 0) {
                failed = OperationErrorText(error);
            }
            if (failed.isEmpty())
                Services::Frame().FollowMovedFile(source, target);
        } else {
            failed = CopyRecursively(source, target);
        }
        if (!failed.isEmpty())
            failures.append(failed);
    }
    return failures.join(u'\n');
}

QString DescribeEntry(const QString& path)
{
    const PathDetails details = ReadPathDetails(path);
    if (!details.exists)
        return QStringLiteral("\"%1\" does not exist.").arg(ShownFileName(path));
    const QFileInfo names(path);  // only its names are read: the file system is asked through the bytes
    const QLocale locale;
    const QString type = details.isFolder ? QStringLiteral("Folder")
                                          : QMimeDatabase().mimeTypeForFile(names.fileName(), QMimeDatabase::MatchExtension).name();
    QStringList lines{QStringLiteral("Name: %1").arg(ShownFileName(names.fileName().isEmpty() ? path : names.fileName())),
                      QStringLiteral("Location: %1").arg(ShownFileName(names.absolutePath())),
                      QStringLiteral("Type: %1").arg(type)};
    if (details.isLink)
        lines.append(QStringLiteral("Link to: %1").arg(ShownFileName(details.linkTarget)));
    if (!details.isFolder)
        lines.append(QStringLiteral("Size: %1 (%2 bytes)").arg(locale.formattedDataSize(details.size),
                                                               locale.toString(details.size)));
    lines.append(QStringLiteral("Permissions: %1").arg(PermissionText(details.permissions)));
    lines.append(QStringLiteral("Owner: %1, group: %2").arg(details.owner, details.group));
    lines.append(QStringLiteral("Modified: %1").arg(locale.toString(details.modified, QLocale::LongFormat)));
    lines.append(QStringLiteral("Accessed: %1").arg(locale.toString(details.accessed, QLocale::LongFormat)));
    return lines.join(u'\n');
}

QStringList TerminalCommand()
{
    for (const QString& configured : {Settings->terminal, qEnvironmentVariable("TERMINAL")}) {
        QStringList command = QProcess::splitCommand(configured);
        if (!command.isEmpty())
            return command;
    }
    return {QStringLiteral("x-terminal-emulator")};
}

QString OpenTerminalIn(const QString& folder)
{
    QStringList arguments = TerminalCommand();
    const QString program = arguments.takeFirst();
    if (StartDetachedProcess(program, arguments, folder))
        return {};
    return QStringLiteral("Cannot start the terminal \"%1\" in \"%2\".\nSet the program in the \"terminal\" "
                          "attribute of Misc in config.xml, or in the TERMINAL environment variable.")
        .arg(program, ShownFileName(folder));
}
