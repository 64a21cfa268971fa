// The process's working folder by its own bytes.
#include "platform/CurrentFolder.h"

#include "platform/FileNameBytes.h"

#include <QByteArray>
#include <cerrno>
#include <unistd.h>

QString CurrentFolderPath()
{
    // A folder as deep as the system allows is longer than PATH_MAX: the buffer grows until it fits.
    QByteArray buffer(4096, '\0');
    while (::getcwd(buffer.data(), static_cast<size_t>(buffer.size())) == nullptr) {
        if (errno != ERANGE)
            return QString();
        buffer.resize(buffer.size() * 2);
    }
    return FileNameFromBytes(QByteArray(buffer.constData()));
}
