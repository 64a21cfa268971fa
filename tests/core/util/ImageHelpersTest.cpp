// PNG decoding and the pixel size of image files read from their headers.
#include "core/util/ImageHelpers.h"

#include "tests/support/TestSupport.h"

#include <QBuffer>
#include <QImage>
#include <QtEndian>
#include <gtest/gtest.h>

namespace {

// Encodes small images in memory, writes them to a temporary folder and checks what the image
// helpers read back. The size test needs only headers, so some of its files are patched or cut by
// hand; the decoding test compares pixels and the messages shown on failure. This function
// supplies the encoded bytes for both, in the format named by its second argument.
QByteArray ImageBytes(const QImage& image, const char* format)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return buffer.data();
}

TEST(ImageHelpers, GetImageSizeFromHeaders)
{
    TestSupport::TempAppFolder folder;
    QImage image(300, 200, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray topDownBmp = ImageBytes(image, "BMP");
    // A BMP header holds the height as a signed 32-bit number at offset 22, and a negative one
    // means the rows run from the top down. The size reported must still be 200.
    qToLittleEndian<qint32>(-200, topDownBmp.data() + 22);
    QByteArray gif("GIF89a");
    // Width and height are little-endian 16-bit numbers: 2c 01 is 0x012c, or 300, and c8 00 is
    // 200. The length is passed because the bytes contain zeros.
    gif.append("\x2c\x01\xc8\x00\x00\x00\x00", 7);
    struct Case { const char* name; QByteArray bytes; int result; int width; int height; };
    const Case cases[] = {
        {"a.png", ImageBytes(image, "PNG"), 0, 300, 200},
        {"a.bmp", ImageBytes(image, "BMP"), 0, 300, 200},
        {"top-down.bmp", topDownBmp, 0, 300, 200},
        {"a.jpg", ImageBytes(image, "JPG"), 0, 300, 200},
        {"a.gif", gif, 0, 300, 200},
        {"bad.jpg", QByteArray("\xff\xd8garbage"), -3, 100, 100},
        {"short.png", QByteArray("\x89PNG\r\n\x1a\nIHDR\0\0", 14), -2, 100, 100},
        {"a.txt", QByteArray("plain text"), -1, 100, 100},
        {"short.bmp", QByteArray("BM12"), -1, 100, 100},
    };
    for (const Case& c : cases) {
        const QString path = folder.FilePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(TestSupport::WriteFile(path, c.bytes));
        // Preset to values that no image here has, so the failing rows show that width and height
        // are left untouched.
        int width = 100;
        int height = 100;
        EXPECT_EQ(GetImageSize(path, width, height), c.result) << c.name;
        EXPECT_EQ(width, c.width) << c.name;
        EXPECT_EQ(height, c.height) << c.name;
    }
    int width = 100;
    int height = 100;
    // A file that is not there gives the same result as one of an unknown kind.
    EXPECT_EQ(GetImageSize(folder.FilePath(QStringLiteral("missing.png")), width, height), -1);
}

TEST(ImageHelpers, LoadImageFileDecodesOrReports)
{
    TestSupport::TempAppFolder folder;
    QImage image(3, 2, QImage::Format_ARGB32);
    image.fill(QColor(10, 20, 30, 40));
    const QString good = folder.FilePath(QStringLiteral("good.png"));
    const QString bad = folder.FilePath(QStringLiteral("bad.png"));
    TestSupport::WriteFile(good, ImageBytes(image, "PNG"));
    TestSupport::WriteFile(bad, QByteArray("not a png"));

    RgbaImage decoded;
    ASSERT_TRUE(LoadImageFile(good, decoded));
    EXPECT_EQ(decoded.width, 3u);
    EXPECT_EQ(decoded.height, 2u);
    // 3 x 2 pixels of 4 bytes each make 24. Red comes first and alpha fourth, and red stays 10
    // although alpha is 40, so the colours are not premultiplied.
    ASSERT_EQ(decoded.pixels.size(), 24u);
    EXPECT_EQ(decoded.pixels[0], 10);
    EXPECT_EQ(decoded.pixels[3], 40);

    TestSupport::MessageCapture capture;
    EXPECT_FALSE(LoadImageFile(bad, decoded));
    // The picture decoded before is still in the object here, so a failed load must clear its
    // pixels.
    EXPECT_TRUE(decoded.pixels.empty());
    EXPECT_FALSE(LoadImageFile(folder.FilePath(QStringLiteral("missing.png")), decoded));
    ASSERT_EQ(capture.Texts().size(), 2);
    EXPECT_TRUE(capture.Texts()[0].startsWith(QStringLiteral("Failed to decode image file:\n ")));
    EXPECT_TRUE(capture.Texts()[1].startsWith(QStringLiteral("Failed to load image file:\n ")));
    EXPECT_TRUE(TestSupport::ReadFile(folder.FilePath(QStringLiteral("log.txt"))).contains("Error code:"));

    // A program resource decodes; a missing one fails quietly.
    ASSERT_TRUE(LoadPngResource(211, decoded));
    // Widening the first factor makes the whole product a size_t calculation.
    EXPECT_EQ(decoded.pixels.size(), size_t{decoded.width} * decoded.height * 4);
    EXPECT_GT(decoded.width, 0u);
    EXPECT_FALSE(LoadPngResource(999999, decoded));
    // Still the two messages from the files above: the missing resource added none.
    EXPECT_EQ(capture.Texts().size(), 2);
}

} // namespace
