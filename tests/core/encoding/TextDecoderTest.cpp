// Byte-exact round trips through TextDecoder and TextEncoder, and the bytes they refuse.
#include "core/encoding/TextDecoder.h"
#include "core/encoding/TextEncoder.h"
#include "tests/support/CharsetSample.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Drives the decoder and the encoder the way a file load and save would, cutting the input into
// pieces of a chosen size. Decode and Encode feed those pieces to a fresh object, gather what the
// sink receives and report the outcome with its error offset. The tests compare the results with
// InCharset output or fixed bytes, and repeat most inputs with different piece sizes, since where
// a cut falls must not change the text, the bytes or the offset.
struct Decoded {
    bool ok = false;
    std::string text;
    qint64 errorOffset = -1;
};

// Stops feeding at the first refusal and calls Finish just when all chunks were accepted. The
// error offset is read in both cases, so a caller can check where a refused input failed. The
// chunk size must be above zero, or the loop would not advance.
Decoded Decode(const std::string& bytes, const char* charset, std::size_t chunk, std::size_t outputSize = 64)
{
    TextDecoder decoder(charset, outputSize);
    Decoded result;
    const auto sink = [&](const char* data, std::size_t size) {
        // Appends by size and not as a C string, because decoded text may hold zero bytes.
        // Returning true lets the decoder go on.
        result.text.append(data, size);
        return true;
    };
    result.ok = true;
    // The last chunk is clamped to what is left: 10 bytes in chunks of 3 are fed as 3, 3, 3 and 1.
    for (std::size_t at = 0; at < bytes.size() && result.ok; at += chunk)
        result.ok = decoder.Feed(bytes.data() + at, std::min(chunk, bytes.size() - at), sink);
    // Finish is where input that breaks off inside a character can be refused, so a run without it
    // would not prove the bytes complete.
    result.ok = result.ok && decoder.Finish(sink);
    result.errorOffset = decoder.ErrorOffset();
    return result;
}

// Unlike Decoded, this also carries an error kind, because the encoder tells text that is not
// valid UTF-8 apart from valid text the character set lacks.
struct EncodeResult {
    bool ok = false;
    std::string bytes;
    TextEncoder::Error error = TextEncoder::Error::None;
    qint64 errorOffset = -1;
};

// Mirrors Decode for the other direction. The ranges are cut by bytes of UTF-8, so a range may end
// inside a character and the encoder has to carry the rest over to the next Feed.
EncodeResult Encode(const std::string& text, const char* charset, std::size_t range, std::size_t outputSize = 16)
{
    TextEncoder encoder(charset, outputSize);
    EncodeResult result;
    const auto sink = [&](const char* data, std::size_t size) {
        result.bytes.append(data, size);
        return true;
    };
    result.ok = true;
    // A refused range ends the loop, which leaves the encoder's error and offset as that range set
    // them.
    for (std::size_t at = 0; at < text.size() && result.ok; at += range)
        result.ok = encoder.Feed(text.data() + at, std::min(range, text.size() - at), sink);
    result.ok = result.ok && encoder.Finish(sink);
    result.error = encoder.GetError();
    result.errorOffset = encoder.ErrorOffset();
    return result;
}

struct Sample {
    const char* charset;
    const char* text;
};

// One text per character set of the editor's table, each with characters outside ASCII.
const Sample kSamples[] = {
    {"ANSI", "Grüße, 漢字 😀"},
    {"UTF-8", "Grüße, 漢字 😀"},
    {"UTF-16BE", "Grüße, 漢字 😀"},
    {"UTF-16LE", "Grüße, 漢字 😀"},
    {"UTF-32BE", "Grüße, 漢字 😀"},
    {"UTF-32LE", "Grüße, 漢字 😀"},
    {"GB18030", "中文简体 ü 😀"},
    {"BIG5", "中文繁體"},
    {"ISO-8859-5", "Привет, мир"},
    {"KOI8-R", "Привет, мир"},
    {"IBM855", "Привет, мир"},
    {"IBM866", "Привет, мир ░▒"},
    {"WINDOWS-1251", "Привет, мир №"},
    {"ISO-8859-7", "Γειά σου"},
    {"WINDOWS-1253", "Γειά σου"},
    {"ISO-8859-8", "שלום עולם"},
    {"WINDOWS-1255", "שָׁלוֹם עולם"},
    {"SHIFT_JIS", "日本語テキスト ｶﾅ"},
    {"ISO-2022-JP", "日本語テキスト"},
    {"EUC-KR", "한국어 텍스트"},
    {"WINDOWS-1252", "Café € „quote“"},
};

const char* const kLineEnds[] = {"\n", "\r\n", "\r", "mixed"};

// Puts the line breaks where a conversion could alter them: between lines, doubled as an empty
// line, and with no break after the last line. The mixed form joins CRLF, LF and CR in one text
// and ends with a CRLF, so a converter that unified line ends would fail.
std::string WithLineEnds(const std::string& line, const std::string& ending)
{
    if (ending == "mixed")
        return "a" + line + "\r\n" + line + "\n\n" + line + "\r" + line + "\r\n";
    return line + ending + line + ending + ending + line;
}

TEST(TextDecoder, EveryCharsetRoundTripsByteForByteAcrossChunks)
{
    for (const Sample& sample : kSamples) {
        for (const char* ending : kLineEnds) {
            const std::string text = WithLineEnds(sample.text, ending);
            const std::string bytes = InCharset(text, sample.charset);
            // A chunk of 1 splits each multi-byte character and each CRLF, 3 and 7 cut at shifting
            // places within two- and four-byte units, and the full size is a single Feed.
            for (std::size_t chunk : {std::size_t{1}, std::size_t{3}, std::size_t{7}, bytes.size()}) {
                SCOPED_TRACE(std::string(sample.charset) + " ending " + ending + " chunk " + std::to_string(chunk));
                const Decoded decoded = Decode(bytes, sample.charset, chunk);
                ASSERT_TRUE(decoded.ok) << "error at " << decoded.errorOffset;
                EXPECT_EQ(decoded.text, text);
                // The chunk size is reused as a count of UTF-8 bytes. For a single-byte Cyrillic
                // set the text is longer than its bytes, so even the largest size cuts it into
                // more than one range.
                const EncodeResult encoded = Encode(decoded.text, sample.charset, chunk);
                ASSERT_TRUE(encoded.ok) << "error at " << encoded.errorOffset;
                EXPECT_EQ(encoded.bytes, bytes);
            }
        }
    }
}

TEST(TextDecoder, RefusesBytesThatWouldNotComeBack)
{
    struct Case {
        const char* charset;
        std::string bytes;
        qint64 errorOffset;
    };
    // The offset is that of the first byte of the offending character, counted from the start of
    // the input. The ISO-2022-JP row has no bad byte: "a", a three-byte escape and one two-byte
    // character make 6, so the offset is the end of the input.
    const Case cases[] = {
        {"WINDOWS-1253", "ab\xAA" "c", 2},                 // a byte the set does not define
        {"ISO-8859-7", "x\xAE", 1},
        {"SHIFT_JIS", "ab\x82", 2},                        // the file ends inside a character
        {"GB18030", std::string("a\xFF" "b"), 1},
        {"UTF-16LE", std::string("a\0b", 3), 2},           // an odd byte at the end
        {"UTF-16LE", std::string("a\0\x00\xD8" "b\0", 6), 2}, // a lone surrogate
        {"ISO-2022-JP", "a\x1B$B\x46\x7C", 6},             // never shifts back: saving would add bytes
        {"KOI8-U-NOT-A-CHARSET", "abc", 0},
    };
    for (const Case& c : cases) {
        // Byte by byte and in one piece the same offset is expected, so it must count across Feed
        // calls and not within the current chunk.
        for (std::size_t chunk : {std::size_t{1}, c.bytes.size()}) {
            SCOPED_TRACE(std::string(c.charset) + " chunk " + std::to_string(chunk));
            const Decoded decoded = Decode(c.bytes, c.charset, chunk);
            EXPECT_FALSE(decoded.ok);
            EXPECT_EQ(decoded.errorOffset, c.errorOffset);
        }
    }
}

TEST(TextDecoder, Utf8PassesEveryByteUnchanged)
{
    // The lengths keep the embedded zero: 11 bytes up to and including C3, then 4 from the zero to
    // "end". Neither the invalid bytes nor the zero may stop the decoder or be replaced.
    const std::string bytes = std::string("ok \xFF\xFE bad \xC3", 11) + std::string("\0end", 4);
    for (const char* charset : {"UTF-8", "ANSI"}) {
        const Decoded decoded = Decode(bytes, charset, 2);
        EXPECT_TRUE(decoded.ok) << charset;
        EXPECT_EQ(decoded.text, bytes) << charset;
        EXPECT_EQ(Encode(bytes, charset, 3).bytes, bytes) << charset;
    }
}

TEST(TextEncoder, StopsAtTheFirstCharacterItCannotWrite)
{
    struct Case {
        const char* charset;
        std::string text;
        TextEncoder::Error error;
        qint64 errorOffset;
    };
    // Offsets count UTF-8 bytes, not characters. In the first row four Cyrillic letters take 8
    // bytes, and a space, the 5 and another space take 3, so the euro sign starts at 11. A missing
    // converter is no fault of the text, hence -1.
    const Case cases[] = {
        {"ISO-8859-5", "Цена 5 €", TextEncoder::Error::Unrepresentable, 11},
        {"WINDOWS-1252", "ok 😀", TextEncoder::Error::Unrepresentable, 3},
        {"SHIFT_JIS", "ab€", TextEncoder::Error::Unrepresentable, 2},
        {"UTF-16LE", "ab\xFF", TextEncoder::Error::InvalidText, 2},
        {"WINDOWS-1251", "ab\xD0", TextEncoder::Error::InvalidText, 2}, // cut at the end of the text
        {"GB18030", "a\xED\xA0\x80", TextEncoder::Error::InvalidText, 1}, // an encoded surrogate
        {"WINDOWS-1252", "a\xED\xA0\x80", TextEncoder::Error::InvalidText, 1},
        {"WINDOWS-1252", "ab\xE0\x80\x80", TextEncoder::Error::InvalidText, 2}, // an overlong NUL
        {"WINDOWS-1252", "long ASCII run \xC4\x80", TextEncoder::Error::Unrepresentable, 15}, // U+0100
        {"NO-SUCH-CHARSET", "a", TextEncoder::Error::NoConverter, -1},
    };
    for (const Case& c : cases) {
        for (std::size_t range : {std::size_t{1}, c.text.size()}) {
            SCOPED_TRACE(std::string(c.charset) + " range " + std::to_string(range));
            const EncodeResult encoded = Encode(c.text, c.charset, range);
            EXPECT_FALSE(encoded.ok);
            EXPECT_EQ(encoded.error, c.error);
            EXPECT_EQ(encoded.errorOffset, c.errorOffset);
        }
    }
}

TEST(TextEncoder, CharacterAcrossRangeBoundaryInWideForms)
{
    // Mostly ASCII text, so UTF-32 output is four times the input, with characters cut at every range end.
    std::string text;
    // Multiples of 7 below 300 occur 43 times, so the text has 43 pairs of 7 bytes and 257 single
    // ones: 558 bytes, or 343 characters. As UTF-32 that is 1372 bytes, far beyond the output size
    // of 16.
    for (int i = 0; i < 300; ++i)
        text += i % 7 == 0 ? "€😀" : "x";
    for (const char* charset : {"UTF-16LE", "UTF-32BE", "GB18030"}) {
        const EncodeResult encoded = Encode(text, charset, 5, 16);
        ASSERT_TRUE(encoded.ok) << charset;
        EXPECT_EQ(encoded.bytes, InCharset(text, charset)) << charset;
    }
}

} // namespace
