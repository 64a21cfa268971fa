// file:// addresses from and to the bytes of names.
#include "platform/FileUrl.h"

#include "platform/FileNameBytes.h"

// Builds and reads file addresses from a name's bytes, percent-encoding them directly so that QUrl
// never has to encode the path from text.
QByteArray LocalFileUrl(const QString& path)
{
    return QByteArrayLiteral("file://") + FileNameToBytes(path).toPercentEncoding("/");
}

QUrl LocalFileAddress(const QString& path)
{
    return QUrl::fromEncoded(LocalFileUrl(path), QUrl::StrictMode);
}

QString LocalFileOfUrl(const QByteArray& url)
{
    static const QByteArray scheme = QByteArrayLiteral("file://");
    QByteArray rest = url.trimmed();
    if (!rest.startsWith(scheme))
        return {};
    rest.remove(0, scheme.size());
    // The slash after the host is matched but not removed: "localhost/" has ten characters and
    // nine go, leaving an absolute path.
    if (rest.startsWith("localhost/"))
        rest.remove(0, 9);
    if (!rest.startsWith('/'))
        return {};
    return FileNameFromBytes(QByteArray::fromPercentEncoding(rest));
}
