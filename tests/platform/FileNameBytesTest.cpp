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
        // Characters whose second UTF-16 half is a unit that stands for a stray byte when alone.
        {"/t/\xF0\x9F\x92\x80\xF0\x9F\x93\xBF", QString::fromUtf8("/t/\xF0\x9F\x92\x80\xF0\x9F\x93\xBF")},
        {"/t/\xF0\x9F\x92\x80\x80", QString::fromUtf8("/t/\xF0\x9F\x92\x80\\x80")},
    };
    for (const Case& c : cases) {
        const QString name = FileNameFromBytes(c.bytes);
        EXPECT_EQ(FileNameToBytes(name), c.bytes) << c.bytes.toHex().toStdString();
        EXPECT_EQ(ShownFileName(name), c.shown) << c.bytes.toHex().toStdString();
        EXPECT_EQ(FileNameToBytes(FileNameFromShown(c.shown)), c.bytes) << c.bytes.toHex().toStdString();
    }
}

// What the user types back: escapes of stray bytes in either case; every other backslash is the name's own.
TEST(FileNameBytes, ShownFormReadBack)
{
    struct Case { QString typed; QByteArray bytes; };
    const Case cases[] = {
        {"/t/bad\\xff\\xFE", "/t/bad\xFF\xFE"},
        {"/t/\\x41\\x7F", "/t/\\x41\\x7F"},          // not a stray byte: typed as it is
        {"/t/a\\xF", "/t/a\\xF"}, {"/t/a\\xG0\\", "/t/a\\xG0\\"}, {"/t/a\\x", "/t/a\\x"},
        {"/t/\\uD800\\u00e9", "/t/\\uD800\xC3\xA9"},  // a lone surrogate is no character
        {"C:\\new\\table", "C:\new\table"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FileNameToBytes(FileNameFromShown(c.typed)), c.bytes) << c.typed.toStdString();
}

} // namespace
