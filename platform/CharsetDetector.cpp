// The detector over uchardet, with byte-order marks and mark-less UTF-16 and UTF-32 recognised first.
#include "platform/CharsetDetector.h"

#include <uchardet/uchardet.h>

#include <QChar>
#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <limits>
#include <string>
#include <strings.h>

struct ChardetState {
    uchardet_t engine = nullptr;
    std::string sample;         // the first bytes: byte-order mark and mark-less UTF-16 or UTF-32
    std::size_t total = 0;
    bool hasNul = false;
    bool ended = false;
    std::string result;
};

namespace {

constexpr std::size_t kSampleBytes = 65536;

// Names that uchardet reports for sets the editor's table spells differently.
struct Alias {
    const char* reported;
    const char* name;
};

constexpr Alias kAliases[] = {
    {"ASCII", "UTF-8"},     // a superset: later non-ASCII UTF-8 text is kept as it is
    {"GB2312", "GB18030"},
    {"GBK", "GB18030"},
    {"SJIS", "SHIFT_JIS"},
    {"UHC", "EUC-KR"},
    {"CP949", "EUC-KR"},
    {"BIG-5", "BIG5"},
    {"CP1252", "WINDOWS-1252"},
    {"CP1251", "WINDOWS-1251"},
};

std::string BomName(const std::string& head)
{
    auto starts = [&head](const char* bytes, std::size_t n) {
        return head.size() >= n && std::memcmp(head.data(), bytes, n) == 0;
    };
    if (starts("\xFF\xFE\x00\x00", 4))
        return "UTF-32LE";
    if (starts("\x00\x00\xFE\xFF", 4))
        return "UTF-32BE";
    if (starts("\xEF\xBB\xBF", 3))
        return "UTF-8";
    if (starts("\xFF\xFE", 2))
        return "UTF-16LE";
    if (starts("\xFE\xFF", 2))
        return "UTF-16BE";
    return {};
}

struct UnicodeForm {
    const char* name;
    std::size_t unit;   // bytes per code unit
    bool bigEndian;
};

constexpr UnicodeForm kMarklessForms[] = {
    {"UTF-32LE", 4, false}, {"UTF-32BE", 4, true}, {"UTF-16LE", 2, false}, {"UTF-16BE", 2, true},
};

char32_t ReadUnit(const unsigned char* bytes, const UnicodeForm& form)
{
    char32_t value = 0;
    for (std::size_t i = 0; i < form.unit; ++i)
        value |= char32_t{bytes[form.bigEndian ? form.unit - 1 - i : i]} << (8 * i);
    return value;
}

// How much a code point looks like text: plain ASCII text counts most; controls, unassigned and
// private code points count against. A code point ending in a zero byte is what swapped ASCII reads as.
int TextLikeness(char32_t c)
{
    if (c == '\t' || c == '\n' || c == '\r' || (c >= 0x20 && c < 0x7F))
        return 2;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_NotAssigned:
    case QChar::Other_PrivateUse:
    case QChar::Other_Surrogate:
        return -4;
    default:
        return (c & 0xFF) == 0 ? 0 : 1;
    }
}

// Score of the bytes read in a Unicode form; INT_MIN when they are not valid in it. A surrogate pair
// or unit cut by the end of the sample is left out.
long long FormScore(const std::string& sample, std::size_t total, const UnicodeForm& form)
{
    constexpr long long kInvalid = std::numeric_limits<long long>::min();
    if (total % form.unit != 0)
        return kInvalid;
    const auto* bytes = reinterpret_cast<const unsigned char*>(sample.data());
    const std::size_t units = sample.size() / form.unit;
    long long score = 0;
    for (std::size_t i = 0; i < units; ++i) {
        char32_t c = ReadUnit(bytes + i * form.unit, form);
        if (form.unit == 2 && c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 == units)
                break;
            const char32_t low = ReadUnit(bytes + (i + 1) * form.unit, form);
            if (low < 0xDC00 || low > 0xDFFF)
                return kInvalid;
            c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
            ++i;
        } else if (c == 0 || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            // A unit of NULs alone is no character of text: such NULs do not fall as this form puts them.
            return kInvalid;
        }
        score += TextLikeness(c);
    }
    return score;
}

// Text in UTF-16 or UTF-32 without a mark: the form whose reading looks most like text, when it does
// clearly. Only bytes with NUL among them are considered: 8-bit text has none.
std::string MarklessUnicode(const ChardetState& s)
{
    if (!s.hasNul)
        return {};
    std::string best;
    long long bestScore = 0;
    for (const UnicodeForm& form : kMarklessForms) {
        const long long score = FormScore(s.sample, s.total, form);
        const long long units = static_cast<long long>(s.sample.size() / form.unit);
        if (score > bestScore && score * 2 > units) {
            best = form.name;
            bestScore = score;
        }
    }
    return best;
}

bool IconvOpens(const std::string& name)
{
    iconv_t cd = iconv_open("UTF-8", name.c_str());
    if (cd == reinterpret_cast<iconv_t>(-1))
        return false;
    iconv_close(cd);
    return true;
}

std::string MapReported(const char* reported)
{
    if (reported == nullptr || *reported == '\0')
        return {};
    for (const Alias& alias : kAliases) {
        if (strcasecmp(reported, alias.reported) == 0)
            return alias.name;
    }
    std::string name(reported);
    for (char& c : name)
        c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    // A name iconv cannot open would fail the load; nothing recognised loads the bytes unconverted.
    return IconvOpens(name) ? name : std::string();
}

} // namespace

int chardet_create(chardet_t* detector)
{
    if (detector == nullptr)
        return CHARDET_RESULT_INVALID_DETECTOR;
    auto* state = new ChardetState;
    state->engine = uchardet_new();
    if (state->engine == nullptr) {
        delete state;
        *detector = nullptr;
        return CHARDET_RESULT_NOMEMORY;
    }
    *detector = state;
    return CHARDET_RESULT_OK;
}

int chardet_handle_data(chardet_t detector, const char* data, std::size_t length)
{
    if (detector == nullptr || detector->ended)
        return CHARDET_RESULT_INVALID_DETECTOR;
    if (data == nullptr || length == 0)
        return CHARDET_RESULT_OK;
    if (detector->sample.size() < kSampleBytes)
        detector->sample.append(data, std::min(length, kSampleBytes - detector->sample.size()));
    detector->hasNul = detector->hasNul || std::memchr(data, '\0', length) != nullptr;
    detector->total += length;
    return uchardet_handle_data(detector->engine, data, length) == 0 ? CHARDET_RESULT_OK : CHARDET_RESULT_NOMEMORY;
}

int chardet_data_end(chardet_t detector)
{
    if (detector == nullptr)
        return CHARDET_RESULT_INVALID_DETECTOR;
    if (!detector->ended) {
        uchardet_data_end(detector->engine);
        detector->ended = true;
        detector->result = BomName(detector->sample);
        if (detector->result.empty())
            detector->result = MarklessUnicode(*detector);
        if (detector->result.empty())
            detector->result = MapReported(uchardet_get_charset(detector->engine));
    }
    return CHARDET_RESULT_OK;
}

int chardet_get_charset(chardet_t detector, char* name, std::size_t size)
{
    if (detector == nullptr || name == nullptr || size == 0)
        return CHARDET_RESULT_INVALID_DETECTOR;
    const std::string& result = detector->ended ? detector->result : std::string();
    const std::size_t n = std::min(result.size(), size - 1);
    std::memcpy(name, result.data(), n);
    name[n] = '\0';
    return CHARDET_RESULT_OK;
}

void chardet_destroy(chardet_t detector)
{
    if (detector == nullptr)
        return;
    uchardet_delete(detector->engine);
    delete detector;
}
