// The enciphered passwords of older configuration files and their Base64 text.
#include "FtpExplorer/sites/PasswordCipher.h"

#include <gtest/gtest.h>

// The fixed texts pin the cipher's exact output: a change that still round-trips could no longer
// read passwords already stored.
TEST(PasswordCipher, KnownTextsAndRoundTrips)
{
    const QString key = QStringLiteral("Vormidal");
    EXPECT_EQ(EncryptPassword(key, QStringLiteral("secret")), QStringLiteral("x+gyh8/Y"));
    EXPECT_EQ(EncryptPassword(key, QStringLiteral("p@ssw0rd!")), QStringLiteral("xM0iht2clboO"));
    EXPECT_EQ(EncryptPassword(key, QString()), QString());
    EXPECT_EQ(DecryptPassword(key, QString()), QString());
    // The last password has 10 characters but 14 UTF-8 bytes. The stored length follows the bytes:
    // 4 * ((14 + 2) / 3) = 20.
    for (const QString& password : {QStringLiteral("a"), QStringLiteral("12345678"), QStringLiteral("123456789"),
                                    QStringLiteral("0123456789abcdef"), QStringLiteral("pässwörd ✓")}) {
        for (const QString& keyText : {key, QStringLiteral("ab"), QStringLiteral("a much longer key text")}) {
            const QString stored = EncryptPassword(keyText, password);
            EXPECT_EQ(stored.size(), 4 * ((password.toUtf8().size() + 2) / 3)) << qPrintable(password);
            EXPECT_EQ(DecryptPassword(keyText, stored), password) << qPrintable(keyText);
        }
    }
}

TEST(PasswordCipher, Base64)
{
    // Zero to four bytes cover each padding length, and the last case yields "/" from the
    // alphabet. The bytes are read as C strings, so no case can hold a zero byte.
    const struct { const char* bytes; const char* text; } cases[] = {
        {"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"\xff\xfe", "//4="},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Base64Encode(QByteArray(c.bytes)), QString::fromLatin1(c.text));
        EXPECT_EQ(Base64Decode(QString::fromLatin1(c.text)), QByteArray(c.bytes));
    }
    // Decoding stops at the first character outside the alphabet, a line break included, and keeps
    // what came before; padding ends it too, so "YmFy" is dropped in all three.
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm9v\nYmFy")), QByteArray("foo"));
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm9v*YmFy")), QByteArray("foo"));
    EXPECT_EQ(Base64Decode(QStringLiteral("Zm8=YmFy")), QByteArray("fo"));
}
