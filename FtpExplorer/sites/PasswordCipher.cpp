// The enciphered password text of older configuration files.
#include "FtpExplorer/sites/PasswordCipher.h"

#include <cstring>
#include <openssl/des.h>

namespace {

// Turns a password into stored text and back: its UTF-8 bytes pass through DesCfb64 and then
// Base64Encode, and DecryptPassword undoes the two in reverse order. The cipher runs as a stream,
// so output and input have equal length and no block padding is needed.
const char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// DES in 64-bit cipher feedback; the initialisation vector is the parity-adjusted key block. A key text
// shorter than 8 bytes is filled with zeros.
QByteArray DesCfb64(const QString& keyText, const QByteArray& input, int direction)
{
    DES_cblock key{};
    const QByteArray keyBytes = keyText.toUtf8();
    std::memcpy(key, keyBytes.constData(), static_cast<size_t>(std::min<qsizetype>(keyBytes.size(), 8)));
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
    // The low bit of each byte is set to make its count of ones odd: 0x61 stays, 0x63 becomes
    // 0x62. This comes before the copy into iv, which must hold the adjusted bytes.
    DES_set_odd_parity(&key);
    DES_key_schedule schedule;
    DES_set_key_unchecked(&key, &schedule);
    DES_cblock iv;
    std::memcpy(iv, key, sizeof iv);
    int position = 0;
    QByteArray output(input.size(), '\0');
    DES_cfb64_encrypt(reinterpret_cast<const unsigned char*>(input.constData()),
                      reinterpret_cast<unsigned char*>(output.data()), static_cast<long>(input.size()), &schedule, &iv,
                      &position, direction);
#pragma GCC diagnostic pop
    return output;
}

} // namespace

bool IsBase64Char(QChar c)
{
    return c.unicode() < 128 && (c.isLetterOrNumber() || c == u'+' || c == u'/');
}

QString Base64Encode(const QByteArray& bytes)
{
    QString text;
    for (qsizetype i = 0; i < bytes.size(); i += 3) {
        const qsizetype n = std::min<qsizetype>(3, bytes.size() - i);
        uint32_t group = 0;
        for (qsizetype k = 0; k < 3; ++k)
            group = (group << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0u);
        // n input bytes give n + 1 characters, the rest is "=": the single byte 0x4D makes the
        // group 0x4D0000, indexes 19 and 16, and so "TQ==".
        for (qsizetype k = 0; k < 4; ++k)
            text += k <= n ? QChar(QLatin1Char(Base64Alphabet[(group >> (18 - 6 * k)) & 63])) : QChar(u'=');
    }
    return text;
}

QByteArray Base64Decode(const QString& text)
{
    QByteArray bytes;
    uint32_t group = 0;
    int count = 0;
    for (const QChar c : text) {
        if (!IsBase64Char(c))
            break;
        // strchr cannot return null here, since IsBase64Char has let through only characters of
        // the alphabet.
        group = (group << 6) | static_cast<uint32_t>(std::strchr(Base64Alphabet, c.toLatin1()) - Base64Alphabet);
        if (++count == 4) {
            bytes.append(static_cast<char>(group >> 16)).append(static_cast<char>(group >> 8)).append(static_cast<char>(group));
            group = 0;
            count = 0;
        }
    }
    // Two leftover characters hold 12 bits, one byte and 4 spare: "TQ" gives 0x4D0, shifted to
    // 0x4D. A single leftover character holds less than a byte and is dropped.
    if (count == 2)
        bytes.append(static_cast<char>(group >> 4));
    else if (count == 3)
        bytes.append(static_cast<char>(group >> 10)).append(static_cast<char>(group >> 2));
    return bytes;
}

QString EncryptPassword(const QString& keyText, const QString& password)
{
    if (password.isEmpty())
        return QString();
    return Base64Encode(DesCfb64(keyText, password.toUtf8(), DES_ENCRYPT));
}

QString DecryptPassword(const QString& keyText, const QString& stored)
{
    if (stored.isEmpty())
        return QString();
    QByteArray clear = DesCfb64(keyText, Base64Decode(stored), DES_DECRYPT);
    const qsizetype zero = clear.indexOf('\0');
    if (zero >= 0)
        clear.truncate(zero);
    return QString::fromUtf8(clear);
}
