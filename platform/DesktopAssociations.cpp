// Per-user freedesktop file associations.
#include "platform/DesktopAssociations.h"

#include "platform/ProcessStarter.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QXmlStreamWriter>

#include <set>

namespace Platform {

namespace {

// Makes the editor the default opener of chosen extensions through four per-user files: its own
// records, a MIME package, a desktop entry and mimeapps.list. The records are loaded on
// construction and held in m_records; the package and the desktop entry are generated from them in
// full, while in mimeapps.list a single type's line is changed. Each record keeps the default it
// displaced, so that removing the association can put it back. The desktop databases are refreshed
// by a separate call.
const QString kDefaultSection = QStringLiteral("[Default Applications]");

// Launchers and programs: the editor never becomes their default opener.
const std::set<QString> kRefusedExtensions = {"desktop", "kdelnk", "directory", "exe", "lnk", "bat", "cmd",
                                              "com", "msi", "appimage", "so", "dll", "scr", "pif"};
const char* const kRefusedTypes[] = {"application/x-desktop", "application/x-executable",
                                     "application/x-sharedlib", "application/x-pie-executable",
                                     "application/x-ms-dos-executable", "application/x-msdownload",
                                     "application/x-msi", "application/x-ms-shortcut",
                                     "application/vnd.appimage", "application/x-appimage"};

// inherits() holds for the type itself and for types derived from it, so a descendant of a listed
// type is refused without being listed.
bool IsRefusedType(const QMimeType& type)
{
    if (type.name().startsWith(QLatin1String("inode/")))
        return true;
    for (const char* refused : kRefusedTypes) {
        if (type.inherits(QString::fromLatin1(refused)))
            return true;
    }
    return false;
}

// A file that cannot be opened reads as empty bytes, just as an empty one does.
QByteArray ReadWholeFile(const QString& path)
{
    QFile file(path);
    QString reason;
    return OpenDataFile(file, reason) ? file.readAll() : QByteArray();
}

// A file that already holds the bytes is not written again.
bool WriteWholeFile(const QString& path, const QByteArray& bytes)
{
    // Without the existence check, a missing file would pass for one already written whenever the
    // bytes are empty.
    if (QFile::exists(path) && ReadWholeFile(path) == bytes)
        return true;
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    return WriteFileAtomically(path, bytes).Ok();
}

// An empty folder stays empty: QDir would turn it into the working folder, and the isEmpty()
// checks before writing would no longer stop anything.
QString AbsoluteFolder(const QString& folder)
{
    return folder.isEmpty() ? QString() : QDir(folder).absolutePath();
}

// Fields of a record line may not hold the separators.
QString RecordField(QString text)
{
    return text.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
}

} // namespace

DesktopAssociations::DesktopAssociations()
    : DesktopAssociations(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                          QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation))
{
}

DesktopAssociations::DesktopAssociations(const QString& dataHome, const QString& configHome)
    : m_dataHome(AbsoluteFolder(dataHome)), m_configHome(AbsoluteFolder(configHome)),
      m_programPath(QCoreApplication::applicationFilePath())
{
    LoadRecords();
}

bool DesktopAssociations::IsAcceptedExtension(const QString& extension)
{
    return !MimeTypeFor(extension).isEmpty();
}

QString DesktopAssociations::MimeTypeFor(const QString& extension)
{
    // The whole extension must match, so it holds no dot, tab, newline or glob character and can
    // go unescaped into a record line, a type name and a glob pattern.
    static const QRegularExpression pattern(QStringLiteral("\\A[A-Za-z0-9_+-]{1,16}\\z"));
    if (!pattern.match(extension).hasMatch() || kRefusedExtensions.count(extension.toLower()) != 0)
        return QString();
    const QMimeType type = QMimeDatabase().mimeTypeForFile(QStringLiteral("x.") + extension, QMimeDatabase::MatchExtension);
    // A name the database does not know comes back as the default type; such an extension gets a
    // type of the editor's own, in lower case, so FOO and foo share it.
    if (!type.isValid() || type.isDefault())
        return QString::fromLatin1(kOwnTypePrefix) + extension.toLower();
    return IsRefusedType(type) ? QString() : type.name();
}

// Two layers of escaping apply. A backslash in the path becomes four: the argument's quoting
// doubles it, and the entry's string escape doubles both again. A quote, backtick or dollar sign
// gets two backslashes before it, and a percent sign is doubled so that it starts no field code. A
// control character gives an empty result, which RegisterDocumentType refuses.
QString DesktopAssociations::ExecLine(const QString& programPath)
{
    QString quoted;
    for (const QChar c : programPath) {
        if (c.category() == QChar::Other_Control)
            return QString();
        // Quoting inside the argument, then the desktop entry's own escape of the backslash.
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$'))
            quoted += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\\'))
            quoted += QStringLiteral("\\\\\\");
        else if (c == QLatin1Char('%'))
            quoted += QLatin1Char('%');
        quoted += c;
    }
    return QStringLiteral("\"%1\" %F").arg(quoted);
}

QString DesktopAssociations::DesktopEntryPath() const
{
    return m_dataHome + QStringLiteral("/applications/") + QString::fromLatin1(kDesktopFile);
}

QString DesktopAssociations::MimePackagePath() const
{
    return m_dataHome + QStringLiteral("/mime/packages/quilldex.xml");
}

QString DesktopAssociations::MimeAppsPath() const
{
    return m_configHome + QStringLiteral("/mimeapps.list");
}

QString DesktopAssociations::RecordsPath() const
{
    return m_configHome + QStringLiteral("/quilldex/associations");
}

void DesktopAssociations::LoadRecords()
{
    m_records.clear();
    const QStringList lines = QString::fromUtf8(ReadWholeFile(RecordsPath())).split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QStringList fields = line.split(QLatin1Char('\t'));
        // The fields are extension, owner, type and previous default. The last may be empty, as
        // split() keeps empty parts; the empty piece after the final newline has one field and is
        // skipped.
        if (fields.size() == 4 && IsAcceptedExtension(fields[0]) && !fields[2].isEmpty())
            m_records[fields[0]] = {fields[1], fields[2], fields[3]};
    }
}

bool DesktopAssociations::SaveRecords() const
{
    QString text;
    for (const auto& [extension, record] : m_records)
        text += QStringList{extension, RecordField(record.owner), record.mimeType, RecordField(record.previous)}.join(QLatin1Char('\t')) + QLatin1Char('\n');
    // With no records and no file, none is created; an existing file is still emptied, or removed
    // records would return at the next load.
    if (text.isEmpty() && !QFile::exists(RecordsPath()))
        return true;
    return WriteWholeFile(RecordsPath(), text.toUtf8());
}

QStringList DesktopAssociations::AssociatedBy(const QString& owner) const
{
    QStringList extensions;
    for (const auto& [extension, record] : m_records) {
        // Owners are stored with tabs and newlines turned into spaces, so the name asked for is
        // changed the same way before comparing.
        if (record.owner == RecordField(owner))
            extensions << extension;
    }
    return extensions;
}

// Gives the value as written, which may be a list such as a.desktop;b.desktop; so callers cut out
// the first entry themselves. The equals sign in the key keeps a type from matching a longer one
// that begins with it.
QString DesktopAssociations::DefaultFor(const QString& mimeType) const
{
    const QStringList lines = QString::fromUtf8(ReadWholeFile(MimeAppsPath())).split(QLatin1Char('\n'));
    bool inSection = false;
    const QString key = mimeType + QLatin1Char('=');
    for (const QString& line : lines) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('[')))
            inSection = trimmed == kDefaultSection;
        else if (inSection && trimmed.startsWith(key))
            return trimmed.mid(key.size());
    }
    return QString();
}

// Replaces, adds or (for an empty entry) removes the type's line of the default section; every other
// line stays as it was.
bool DesktopAssociations::SetDefault(const QString& mimeType, const QString& entry)
{
    const QByteArray old = ReadWholeFile(MimeAppsPath());
    QStringList lines = QString::fromUtf8(old).split(QLatin1Char('\n'));
    // The final newline leaves an empty last piece; it is dropped here because the join below adds
    // a newline again.
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    const QString key = mimeType + QLatin1Char('=');
    const QString newLine = key + entry;
    // Where a new line would go: after the section's last non-blank line. With the header at 0,
    // one entry at 1 and a blank at 2, it is 2, so the entry lands before the blank.
    qsizetype sectionEnd = -1;
    bool inSection = false;
    bool done = false;
    for (qsizetype i = 0; i < lines.size() && !done; ++i) {
        const QString trimmed = lines[i].trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            inSection = trimmed == kDefaultSection;
            if (inSection)
                sectionEnd = i + 1;
            continue;
        }
        if (!inSection)
            continue;
        if (trimmed.startsWith(key)) {
            if (entry.isEmpty())
                lines.removeAt(i);
            else
                lines[i] = newLine;
            done = true;
        } else if (!trimmed.isEmpty()) {
            sectionEnd = i + 1;
        }
    }
    if (!done && !entry.isEmpty()) {
        if (sectionEnd < 0) {
            if (!lines.isEmpty() && !lines.back().trimmed().isEmpty())
                lines << QString();
            lines << kDefaultSection;
            sectionEnd = lines.size();
        }
        lines.insert(sectionEnd, newLine);
    }
    const QByteArray bytes = (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8();
    // Removing a default from an empty or missing list is a success and creates no file.
    return (old.isEmpty() && entry.isEmpty()) || WriteWholeFile(MimeAppsPath(), bytes);
}

bool DesktopAssociations::WriteMimePackage() const
{
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.writeStartDocument();
    xml.writeStartElement(QStringLiteral("mime-info"));
    xml.writeDefaultNamespace(QStringLiteral("http://www.freedesktop.org/standards/shared-mime-info"));
    bool any = false;
    for (const auto& [extension, record] : m_records) {
        // Types the system already knows need no declaration; only those under the editor's own
        // prefix are written.
        if (!record.mimeType.startsWith(QLatin1String(kOwnTypePrefix)))
            continue;
        any = true;
        xml.writeStartElement(QStringLiteral("mime-type"));
        xml.writeAttribute(QStringLiteral("type"), record.mimeType);
        xml.writeTextElement(QStringLiteral("comment"), extension + QStringLiteral(" file"));
        // An attribute written after writeEmptyElement belongs to that element, so each must
        // follow its element directly.
        xml.writeEmptyElement(QStringLiteral("sub-class-of"));
        xml.writeAttribute(QStringLiteral("type"), QStringLiteral("text/plain"));
        xml.writeEmptyElement(QStringLiteral("glob"));
        xml.writeAttribute(QStringLiteral("pattern"), QStringLiteral("*.") + extension);
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    // With no own types left the package is deleted rather than written empty; one that is already
    // absent counts as success.
    if (!any)
        return !QFile::exists(MimePackagePath()) || QFile::remove(MimePackagePath());
    return WriteWholeFile(MimePackagePath(), bytes);
}

bool DesktopAssociations::RegisterDocumentType(const QString& programPath)
{
    const QString exec = ExecLine(programPath);
    if (exec.isEmpty() || m_dataHome.isEmpty())
        return false;
    // Kept only once the path has passed ExecLine, because later association changes rewrite the
    // entry with it.
    m_programPath = programPath;
    std::set<QString> types;
    // Several extensions can share a type; the set lists it once.
    for (const auto& [extension, record] : m_records)
        types.insert(record.mimeType);
    QString mimeTypes;
    for (const QString& type : types)
        mimeTypes += type + QLatin1Char(';');
    // Both values go in through one arg() call: with two calls, a %2 inside the program path would
    // be replaced by the type list.
    const QString entry = QStringLiteral("[Desktop Entry]\nType=Application\nName=Quilldex\nGenericName=Text Editor\n"
                                         "Comment=Edit text and source files\nExec=%1\nTerminal=false\n"
                                         "Categories=Development;TextEditor;\nMimeType=%2\n")
                              .arg(exec, mimeTypes);
    return WriteWholeFile(DesktopEntryPath(), entry.toUtf8());
}

bool DesktopAssociations::AssociateExtension(const QString& extension, const QString& owner)
{
    const QString mimeType = MimeTypeFor(extension);
    if (mimeType.isEmpty() || m_dataHome.isEmpty() || m_configHome.isEmpty())
        return false;
    const QString ours = QString::fromLatin1(kDesktopFile);
    AssociationRecord record{RecordField(owner), mimeType, QString()};
    const auto known = m_records.find(extension);
    // On a repeated association the current default is usually the editor itself, so the default
    // displaced the first time is carried over.
    if (known != m_records.end() && known->second.mimeType == mimeType) {
        record.previous = known->second.previous;
    } else {
        const QString current = DefaultFor(mimeType);
        // The editor is not recorded as its own predecessor, or removing the association would
        // restore it. Otherwise the whole list is kept, not just its first entry.
        if (current.section(QLatin1Char(';'), 0, 0).trimmed() != ours)
            record.previous = current;
    }
    m_records[extension] = record;
    // The default is set last and only if the other files were written, so mimeapps.list does not
    // name an entry that failed to be written.
    const bool written = SaveRecords() && WriteMimePackage() && RegisterDocumentType(m_programPath);
    return written && SetDefault(mimeType, ours + QLatin1Char(';'));
}

bool DesktopAssociations::UnassociateExtension(const QString& extension)
{
    const auto known = m_records.find(extension);
    if (known == m_records.end())
        return true;
    // A copy, because erasing ends the life of the stored record, and it must be erased before the
    // files are generated from m_records.
    const AssociationRecord record = known->second;
    m_records.erase(known);
    bool ok = true;
    // Another program that took the type since keeps it.
    if (DefaultFor(record.mimeType).section(QLatin1Char(';'), 0, 0).trimmed() == QString::fromLatin1(kDesktopFile))
        ok = SetDefault(record.mimeType, record.previous);
    // The result of restoring the default is tested last, so a failure there does not keep the
    // other files from being updated.
    return SaveRecords() && WriteMimePackage() && RegisterDocumentType(m_programPath) && ok;
}

void DesktopAssociations::RefreshDesktopDatabases() const
{
    if (m_dataHome.isEmpty())
        return;
    const QString mimeTool = QStandardPaths::findExecutable(QStringLiteral("update-mime-database"));
    // Looks for the folder, not the package: after the last own type is gone, the tool must still
    // run to drop it from the database.
    if (!mimeTool.isEmpty() && QDir(m_dataHome + QStringLiteral("/mime/packages")).exists())
        StartDetachedProcess(mimeTool, {m_dataHome + QStringLiteral("/mime")});
    const QString desktopTool = QStandardPaths::findExecutable(QStringLiteral("update-desktop-database"));
    if (!desktopTool.isEmpty() && QFile::exists(DesktopEntryPath()))
        StartDetachedProcess(desktopTool, {m_dataHome + QStringLiteral("/applications")});
}

} // namespace Platform
