// File names in and out of the settings' text.
#include "core/util/StoredFileName.h"

#include "platform/FileNameBytes.h"

namespace {

const QString kUrlStart = QStringLiteral("file://");

// Characters a settings file drops or changes: escaped bytes and other lone surrogates, control
// characters and the two non-characters.
bool KeptAsIs(const QString& name)
{
    for (qsizetype i = 0; i < name.size(); ++i) {
        const QChar c = name[i];
        if (c.isHighSurrogate() && i + 1 < name.size() && name[i + 1].isLowSurrogate()) {
            ++i;
            continue;
        }
        if (c.isSurrogate() || c.category() == QChar::Other_Control || c.unicode() >= 0xFFFE)
            return false;
    }
    return !name.startsWith(kUrlStart);
}

} // namespace

QString StoredFileName(const QString& name)
{
    if (KeptAsIs(name))
        return name;
    return kUrlStart + QString::fromLatin1(FileNameToBytes(name).toPercentEncoding("/"));
}

QString FileNameFromStored(const QString& stored)
{
    if (!stored.startsWith(kUrlStart))
        return stored;
    return FileNameFromBytes(QByteArray::fromPercentEncoding(stored.sliced(kUrlStart.size()).toLatin1()));
}

QStringList StoredFileNames(const QStringList& names)
{
    QStringList stored;
    for (const QString& name : names)
        stored << StoredFileName(name);
    return stored;
}

QStringList FileNamesFromStored(const QStringList& stored)
{
    QStringList names;
    for (const QString& text : stored)
        names << FileNameFromStored(text);
    return names;
}
