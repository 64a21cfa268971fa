// PNG decoding through LodePNG and image header parsing.
#include "core/util/ImageHelpers.h"

#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "platform/RegularFile.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <lodepng.h>

#include <climits>
#include <cstdlib>

namespace {

// Turns image bytes into RGBA pixels, or into a width and height alone. The two loaders read their
// whole source into memory and share Decode; a bad file is shown to the user, while a bad resource
// is just logged. GetImageSize leaves the pixels alone: it tells the format by the first bytes,
// whatever the file's extension, and takes the size from the header.
bool Decode(const QByteArray& bytes, RgbaImage& image, unsigned& error)
{
    image.pixels.clear();
    error = lodepng::decode(image.pixels, image.width, image.height,
                            reinterpret_cast<const unsigned char*>(bytes.constData()),
                            static_cast<size_t>(bytes.size()));
    // Pixels and size are reset together, so a failure never leaves a size without pixels.
    if (error != 0) {
        image.pixels.clear();
        image.width = image.height = 0;
    }
    return error == 0;
}

int AbsoluteInt(qint32 value)
{
    // Widening comes first because -2147483648 has no positive int: it becomes 2147483648 and is
    // capped at 2147483647.
    return static_cast<int>(std::min<qint64>(std::abs(static_cast<qint64>(value)), INT_MAX));
}

} // namespace

bool LoadImageFile(const QString& path, RgbaImage& image)
{
    QFile file(path);
    QString reason;
    const QByteArray bytes = OpenRegularFile(file, reason) ? file.readAll() : QByteArray();
    // An empty file takes the same way as one that cannot be opened, so Decode is not run on
    // nothing.
    if (bytes.isEmpty()) {
        image = RgbaImage();
        ShowMessage(MessageError, "Failed to load image file:\n %ls", qUtf16Printable(ShownFileName(path)));
        return false;
    }
    unsigned error = 0;
    if (!Decode(bytes, image, error)) {
        ShowMessage(MessageError, "Failed to decode image file:\n %ls", qUtf16Printable(ShownFileName(path)));
        LogW(3, "Failed to decode image file: %ls, Error code: %d", qUtf16Printable(path), static_cast<int>(error));
        return false;
    }
    return true;
}

bool LoadPngResource(int resourceId, RgbaImage& image)
{
    QFile file(QStringLiteral(":/png/%1.png").arg(resourceId));
    if (!file.open(QIODevice::ReadOnly))
        return false;
    unsigned error = 0;
    if (!Decode(file.readAll(), image, error)) {
        LogW(3, "Failed to decode Error code: %d", static_cast<int>(error));
        return false;
    }
    return true;
}

int GetImageSize(const QString& path, int& width, int& height)
{
    QFile file(path);
    if (QString reason; !OpenRegularFile(file, reason))
        return -1;
    const QByteArray bytes = file.readAll();
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    const qsizetype size = bytes.size();
    if (size >= 2 && data[0] == 0xFF && data[1] == 0xD8) {
        QBuffer buffer;
        buffer.setData(bytes);
        // The reader opens the buffer itself.
        QImageReader reader(&buffer);
        const QSize pixels = reader.size();
        if (!pixels.isValid())
            return -3;
        width = pixels.width();
        height = pixels.height();
        return 0;
    }
    if (bytes.startsWith("GIF")) {
        // Two 16-bit numbers at offsets 6 and 8 end at byte 10.
        if (size < 10)
            return -1;
        width = qFromLittleEndian<quint16>(data + 6);
        height = qFromLittleEndian<quint16>(data + 8);
        return 0;
    }
    if (bytes.startsWith("BM")) {
        // The height at offset 22 takes four bytes, hence 26.
        if (size < 26)
            return -1;
        // A top-down bitmap stores its height negative.
        width = AbsoluteInt(qFromLittleEndian<qint32>(data + 18));
        height = AbsoluteInt(qFromLittleEndian<qint32>(data + 22));
        return 0;
    }
    if (size >= 4 && data[0] == 0x89 && bytes.mid(1, 3) == "PNG") {
        // Offsets count from the found tag: with "IHDR" at 12, the width is read at 16 and the
        // height at 20.
        const qsizetype ihdr = bytes.indexOf("IHDR", 2);
        if (ihdr < 0 || size - (ihdr + 4) < 10)
            return -2;
        // Capped while still unsigned, so a huge value cannot turn negative in the cast.
        width = static_cast<int>(std::min<quint32>(qFromBigEndian<quint32>(data + ihdr + 4), INT_MAX));
        height = static_cast<int>(std::min<quint32>(qFromBigEndian<quint32>(data + ihdr + 8), INT_MAX));
        return 0;
    }
    return -1;
}
