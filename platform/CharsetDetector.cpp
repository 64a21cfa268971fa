// The detector over uchardet, with byte-order marks and mark-less UTF-16 recognised first.
#include "platform/CharsetDetector.h"

#include <uchardet/uchardet.h>

#include <algorithm>
#include <cstring>
#include <iconv.h>
#include <string>
#include <strings.h>

struct ChardetState {
    uchardet_t engine = nullptr;
    std::string head;           // the first bytes, for the byte-order mark
    std::size_t total = 0;
    std::size_t zeroEven = 0;   // NUL bytes at even and odd offsets
    std::size_t zeroOdd = 0;
    bool ended = false;
    std::string result;
};

namespace {

constexpr std::size_t kHeadBytes = 4;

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

// Text in UTF-16 without a mark: NUL bytes on one side only, and plenty of them.
std::string MarklessUtf16(const ChardetState& s)
{
    if (s.total < 2 || s.total % 2 != 0)
        return {};
    const std::size_t units = s.total / 2;
    if (s.zeroOdd > 0 && s.zeroEven == 0 && s.zeroOdd * 8 >= units)
        return "UTF-16LE";
    if (s.zeroEven > 0 && s.zeroOdd == 0 && s.zeroEven * 8 >= units)
        return "UTF-16BE";
    return {};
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
    if (detector->head.size() < kHeadBytes)
        detector->head.append(data, std::min(length, kHeadBytes - detector->head.size()));
    for (std::size_t i = 0; i < length; ++i) {
        if (data[i] == '\0')
            ++(((detector->total + i) % 2 == 0) ? detector->zeroEven : detector->zeroOdd);
    }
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
        detector->result = BomName(detector->head);
        if (detector->result.empty())
            detector->result = MarklessUtf16(*detector);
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
