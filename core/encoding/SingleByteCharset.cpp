// Conversion tables of a character set in which every character is one byte, built once from iconv.
#include "core/encoding/SingleByteCharset.h"

#include "core/encoding/IconvDescriptor.h"
#include "core/encoding/Utf8Char.h"

#include <QMutex>
#include <QMutexLocker>
#include <cerrno>
#include <map>
#include <memory>

// Builds a pair of lookup tables for a one-byte character set by sending each of the 256 byte
// values through iconv to UTF-8 and back, and hands out one shared copy per name. A lookup goes
// through a locked cache, which builds the tables on a miss. The build either fills both
// directions or rejects the set. Gaps in the control range are filled last, since that step needs
// to know which characters are taken and whether ASCII is kept.
const SingleByteCharset* SingleByteCharset::Find(const QByteArray& charset)
{
    static QMutex mutex;
    static std::map<QByteArray, std::unique_ptr<SingleByteCharset>> cache;
    // Held through the build as well, so two threads asking for the same name cannot both build
    // it. The returned pointer stays good after the unlock because entries are never erased or
    // replaced.
    QMutexLocker lock(&mutex);
    auto it = cache.find(charset);
    if (it == cache.end()) {
        std::unique_ptr<SingleByteCharset> tables(new SingleByteCharset);
        if (!tables->Build(charset))
            tables.reset();
        // A rejected set is stored as null, so later lookups of that name skip the 256 trial
        // conversions.
        it = cache.emplace(charset, std::move(tables)).first;
    }
    return it->second.get();
}

bool SingleByteCharset::Build(const QByteArray& charset)
{
    IconvDescriptor toUtf8("UTF-8", charset);
    IconvDescriptor fromUtf8(charset, "UTF-8");
    if (!toUtf8.IsOpen() || !fromUtf8.IsOpen())
        return false;
    // One slot for each code point up to 0xFFFF; -1 means no byte, which is why the entries are
    // signed and wider than a byte.
    m_encode.assign(0x10000, -1);
    for (int value = 0; value < 256; ++value) {
        const char in = static_cast<char>(value);
        const char* inPtr = &in;
        std::size_t inLeft = 1;
        char out[16];
        char* outPtr = out;
        std::size_t outLeft = sizeof out;
        const bool converted = toUtf8.Convert(&inPtr, &inLeft, &outPtr, &outLeft) && toUtf8.Flush(&outPtr, &outLeft);
        const std::size_t produced = sizeof out - outLeft;
        if (!converted && errno == EINVAL)
            return false; // a lead byte: a multi-byte or stateful set
        if (!converted)
            continue; // not a character of the set
        if (produced == 0 || produced > 4)
            return false; // buffered for combining, or more than one character
        // Keep the byte only when its character converts back to it alone.
        const char* backIn = out;
        std::size_t backLeft = produced;
        char back[16];
        char* backPtr = back;
        std::size_t backOutLeft = sizeof back;
        const bool returned = fromUtf8.Convert(&backIn, &backLeft, &backPtr, &backOutLeft)
            && fromUtf8.Flush(&backPtr, &backOutLeft) && sizeof back - backOutLeft == 1 && back[0] == in;
        const char32_t codePoint = Utf8CodePoint(out, static_cast<int>(produced));
        // A character above 0xFFFF has no slot in the encode table, so its byte is left out of the
        // decode table too and the two stay inverse.
        if (!returned || codePoint >= m_encode.size())
            continue;
        Utf8Char& entry = m_decode[value];
        for (std::size_t i = 0; i < produced; ++i)
            entry.bytes[i] = out[i];
        entry.length = static_cast<std::uint8_t>(produced);
        if (m_encode[codePoint] < 0)
            m_encode[codePoint] = static_cast<std::int16_t>(value);
    }
    m_asciiCompatible = true;
    for (int value = 0; value < 0x80; ++value) {
        if (m_decode[value].length != 1 || m_decode[value].bytes[0] != static_cast<char>(value)
            || m_encode[static_cast<std::size_t>(value)] != value)
            m_asciiCompatible = false;
    }
    // Runs after the main loop so that a byte which really maps to a control character has claimed
    // its slot first.
    if (m_asciiCompatible)
        TakeUnassignedControlBytes();
    return true;
}

void SingleByteCharset::TakeUnassignedControlBytes()
{
    for (int value = 0x80; value < 0xA0; ++value) {
        const auto codePoint = static_cast<std::size_t>(value);
        // Skips a byte that has a character, and a control character that another byte already
        // encodes; taking either would break the round trip.
        if (m_decode[value].length != 0 || m_encode[codePoint] >= 0)
            continue;
        Utf8Char& entry = m_decode[value];
        // Code points 0x80 to 0x9F are C2 followed by the same value in UTF-8, so an unassigned
        // 0x81 decodes to C2 81.
        entry.bytes[0] = static_cast<char>(0xC2);
        entry.bytes[1] = static_cast<char>(value);
        entry.length = 2;
        m_encode[codePoint] = static_cast<std::int16_t>(value);
    }
}
