// File names as bytes in a QString: the round trip and the one-line form shown.
#include "platform/FileNameBytes.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameBytes, RoundTripAndShownForm)
{
    struct Case { QByteArray bytes; QString shown; };
    const Case cases[] = {
        {"/t/plain.txt", "/t/plain.txt"},
        {"/t/caf\xC3\xA9.txt", QString::fromUtf8("/t/caf\xC3\xA9.txt")},
        {"/t/caf\xE9.txt", "/t/caf\\xE9.txt"},                 // Latin-1
        {"/t/\xC3\x28\xFF\xF0\x9F\x98\x80", QString::fromUtf8("/t/\\xC3(\\xFF\xF0\x9F\x98\x80")}, // broken, then valid
        {"/t/\xED\xA0\x80", "/t/\\xED\\xA0\\x80"},             // an encoded surrogate is not UTF-8
        {"/t/odd\nname\r", "/t/odd\\nname\\r"},
        {"/t/evil\xE2\x80\xAEtxt.exe", "/t/evil\\u202Etxt.exe"},        // right-to-left override
        {"/t/a\x01\tb\x7F\xC2\x85\xE2\x81\xA6", "/t/a\\u0001\\tb\\u007F\\u0085\\u2066"},
        {"/t/\xE2\x80\x8D\xD8\xA7", QString::fromUtf8("/t/\xE2\x80\x8D\xD8\xA7")}, // a joiner stays
    };
    for (const Case& c : cases) {
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(FileNameToBytes(name), c.bytes) << c.bytes.toHex().toStdString();
        EXPECT_EQ(ShownFileName(name), c.shown) << c.bytes.toHex().toStdString();
    }
}

} // namespace
