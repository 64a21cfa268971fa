// Dictionary file locations and the line reader shared by completion and the spell checker.
#include "editing/spelling/DictionaryFiles.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstring>
#include <utility>

namespace DictionaryFiles {

// Finds word lists on disk and splits them into words. Locate prefers the program folder's copy to
// the system's, while PersonalPath looks nowhere else. ReadWordLines loads a whole file and walks
// its bytes, converting a line to QString only once its end is known.
QString Locate(const QString& fileName)
{
    const QString own = QDir(AppFolder).filePath(QStringLiteral("Dictionary/") + fileName);
    if (QFile::exists(own))
        return own;
    const QString system =
        QStandardPaths::locate(QStandardPaths::GenericDataLocation, QStringLiteral("hunspell/") + fileName);
    return system.isEmpty() ? own : system;
}

QString PersonalPath()
{
    return QDir(AppFolder).filePath(QStringLiteral("Dictionary/Personal.dic"));
}

WordLines ReadWordLines(const QString& path, bool skipCount, QChar cutAt)
{
    WordLines result;
    QFile file(path);
    QString reason;
    if (!OpenDataFile(file, reason)) {
        // A missing list is normal and stays silent; one that exists but cannot be opened is
        // logged. Both return an empty result.
        if (QFileInfo::exists(path))
            LogW(1, "Cannot read the word list %ls: %ls", qUtf16Printable(ShownFileName(path)), qUtf16Printable(reason));
        return result;
    }
    // The whole file at once: a list of some 50,000 words read a line at a time costs several times more.
    const QByteArray bytes = file.readAll();
    // An ASCII separator is cut in the bytes, before any conversion.
    const bool cutBytes = !cutAt.isNull() && cutAt.unicode() < 0x80;
    const char cutByte = cutBytes ? static_cast<char>(cutAt.unicode()) : '\0';
    const char* data = bytes.constData();
    const char* const end = data + bytes.size();
    bool first = true;
    while (data < end) {
        const char* lineEnd = static_cast<const char*>(std::memchr(data, '\n', static_cast<size_t>(end - data)));
        if (lineEnd == nullptr)
            lineEnd = end;
        const char* wordEnd = lineEnd;
        while (wordEnd > data && wordEnd[-1] == '\r')
            --wordEnd;
        const char* const lineStart = data;
        // Advanced before the skips below, so each continue goes on to the next line.
        data = lineEnd + 1;
        // The exchange stands first so that the flag is cleared whether or not the count is
        // skipped.
        if (std::exchange(first, false) && skipCount)
            continue;
        if (cutBytes) {
            if (const void* cut = std::memchr(lineStart, cutByte, static_cast<size_t>(wordEnd - lineStart)))
                wordEnd = static_cast<const char*>(cut);
        }
        QString line = QString::fromUtf8(lineStart, wordEnd - lineStart);
        if (!cutAt.isNull() && !cutBytes)
            line = line.section(cutAt, 0, 0);
        // Drops blank lines and those that begin with the separator. With '/' as cutAt, "house/SM"
        // gives "house" and "/SM" gives nothing.
        if (line.isEmpty())
            continue;
        // Measured after the cut, in UTF-16 units, so a long tail behind the separator does not
        // count.
        if (line.size() > kMaxWordChars)
            result.tooLong.append(line);
        else
            result.words.append(line);
    }
    return result;
}

} // namespace DictionaryFiles
