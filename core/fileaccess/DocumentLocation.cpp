// A document's location as the text the lists keep.
#include "core/fileaccess/DocumentLocation.h"

#include "platform/FileNameBytes.h"

namespace {

const QString kSiteStart = QStringLiteral("site:");

// "/" stays readable in a path; the key's ":" and the separator between key and path are encoded.
QString Encoded(const QString& text, const QByteArray& kept)
{
    return QString::fromLatin1(FileNameToBytes(text).toPercentEncoding(kept));
}

QString Decoded(QStringView text)
{
    return FileNameFromBytes(QByteArray::fromPercentEncoding(text.toLatin1()));
}

} // namespace

QString DocumentLocation::Reference() const
{
    if (IsLocal())
        return path;
    return kSiteStart + Encoded(site, " ()@") + u':' + Encoded(path, "/ ");
}

DocumentLocation DocumentLocation::FromReference(const QString& text)
{
    if (!text.startsWith(kSiteStart))
        return Local(text);
    const QStringView rest = QStringView(text).sliced(kSiteStart.size());
    const qsizetype split = rest.indexOf(u':');
    // Cut short or with an empty part: kept as the text it is, which opens as no file and says so.
    if (split <= 0 || split + 1 >= rest.size())
        return Local(text);
    return Remote(Decoded(rest.first(split)), Decoded(rest.sliced(split + 1)));
}
