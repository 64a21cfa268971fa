// Conversion tables of a character set in which every character is one byte, built once from iconv.
#pragma once

#include <QByteArray>
#include <cstdint>
#include <vector>

class SingleByteCharset {
public:
    // The tables of the character set, or null when it is not a plain one-byte set (multi-byte, stateful,
    // combining, or unknown to iconv). Built on first use and kept for the life of the process.
    static const SingleByteCharset* Find(const QByteArray& charset);

    struct Utf8Char {
        char bytes[4];
        std::uint8_t length; // 0: the byte is not a character of the set
    };

    // Only bytes whose character converts back to the same byte are characters here, so a conversion
    // through these tables always returns the original bytes. Unassigned bytes from 0x80 to 0x9F of a set
    // that keeps ASCII are its control characters of the same number.
    const Utf8Char& Decode(unsigned char byte) const { return m_decode[byte]; }
    // The byte of a Basic Multilingual Plane code point; -1 when the set lacks the character.
    int Encode(char32_t codePoint) const
    {
        return codePoint < m_encode.size() ? m_encode[codePoint] : -1;
    }
    // True when bytes below 0x80 are ASCII both ways.
    bool AsciiCompatible() const { return m_asciiCompatible; }

private:
    SingleByteCharset() = default;
    bool Build(const QByteArray& charset);
    // A byte from 0x80 to 0x9F that the set leaves unassigned (five in WINDOWS-1252) reads as the control
    // character of the same number, as Windows and web browsers read it, and is written back as that byte:
    // every byte of such a file survives a load and a save.
    void TakeUnassignedControlBytes();

    Utf8Char m_decode[256] = {};
    std::vector<std::int16_t> m_encode;
    bool m_asciiCompatible = false;
};
