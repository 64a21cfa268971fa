// The character-set table: 21 rows, lookups that always take the first matching row.
#include "core/encoding/CharsetTable.h"

#include <QByteArray>
#include <cstring>
#include <langinfo.h>
#include <strings.h>

namespace {

// Translates between row numbers, converter names, code pages and display names by scanning a
// fixed list of rows, and matches byte-order marks by converter name. The order of the rows
// decides the result wherever several rows would match. Row 0 stands for the system's own set and
// gets its code page at construction; the other rows are constant. A failed lookup gives -1, null
// or an empty string, except that CodePageFromName falls back to the code page of row 0.
constexpr int kUtf8CodePage = 65001;

struct Bom {
    const char* name;
    const char* bytes;
    // Kept explicitly because the UTF-32 marks contain NUL bytes, at which a string function would
    // stop.
    int length;
};

constexpr Bom kBoms[] = {
    {"UTF-8", "\xEF\xBB\xBF", 3},
    {"UTF-16BE", "\xFE\xFF", 2},
    {"UTF-16LE", "\xFF\xFE", 2},
    {"UTF-32BE", "\x00\x00\xFE\xFF", 4},
    {"UTF-32LE", "\xFF\xFE\x00\x00", 4},
};

// Null equals nothing, not even another null, and case counts.
bool Equal(const char* a, const char* b)
{
    return a != nullptr && b != nullptr && std::strcmp(a, b) == 0;
}

bool OneOf(const char* name, std::initializer_list<const char*> names)
{
    for (const char* n : names) {
        if (Equal(name, n))
            return true;
    }
    return false;
}

const Bom* FindBom(const char* name)
{
    for (const Bom& bom : kBoms) {
        if (Equal(name, bom.name))
            return &bom;
    }
    return nullptr;
}

} // namespace

// The ANSI row has to stay first: RowMatchesCodePage, GetDisplayNameFromCodePage and the loop in
// SystemAnsiCodePage all treat index 0 specially.
CharsetTable::CharsetTable(int ansiCodePage)
    : m_ansiCodePage(ansiCodePage),
      m_rows{
          {ansiCodePage, "ANSI", u"ANSI"},
          {65001, "UTF-8", u"UTF-8"},
          {65001, "UTF-16BE", u"UTF-16 Big Endian"},
          {65001, "UTF-16LE", u"UTF-16 Little Endian"},
          {65001, "UTF-32BE", u"UTF-32 Big Endian"},
          {65001, "UTF-32LE", u"UTF-32 Little Endian"},
          {936, "GB18030", u"Chinese Simplified (GB2312)"},
          {950, "BIG5", u"Chinese Traditional (Big5)"},
          {28595, "ISO-8859-5", u"Cyrillic (ISO-8859-5)"},
          {20866, "KOI8-R", u"Cyrillic (KOI8-R)"},
          {855, "IBM855", u"Cyrillic (OEM-855)"},
          {866, "IBM866", u"Cyrillic (OEM-866)"},
          {1251, "WINDOWS-1251", u"Cyrillic (WINDOWS-1251)"},
          {28597, "ISO-8859-7", u"Greek (ISO-8859-7)"},
          {1253, "WINDOWS-1253", u"Greek (WINDOWS-1253)"},
          {28598, "ISO-8859-8", u"Hebrew (ISO-8859-8)"},
          {1255, "WINDOWS-1255", u"Hebrew (WINDOWS-1255)"},
          {932, "SHIFT_JIS", u"Japanese (Shift-JIS)"},
          {50220, "ISO-2022-JP", u"Japanese (ISO-2022-JP)"},
          {949, "EUC-KR", u"Korean (EUC-KR)"},
          {1252, "WINDOWS-1252", u"Western European (WINDOWS-1252)"},
      }
{
}

const CharsetTable& CharsetTable::Instance()
{
    static const CharsetTable table;
    return table;
}

void CreateCharsetTable()
{
    CharsetTable::Instance();
}

// The answer follows the locale in force at the time of the call, so setlocale has to run first
// for the user's own locale to count.
int CharsetTable::SystemAnsiCodePage()
{
    const char* codeset = nl_langinfo(CODESET);
    if (codeset == nullptr || strcasecmp(codeset, "UTF-8") == 0 || strcasecmp(codeset, "UTF8") == 0)
        return kUtf8CodePage;
    if (strcasecmp(codeset, "ISO-8859-1") == 0 || strcasecmp(codeset, "ISO-8859-15") == 0)
        return 1252;
    // Any other code set of a row takes that row's code page; an unknown one counts as UTF-8.
    const CharsetTable probe(kUtf8CodePage);
    // Row 0 is left out because it only repeats the code page given to the probe. A code set
    // "koi8-r" matches KOI8-R regardless of case and gives 20866.
    for (unsigned row = 1; row < RowCount; ++row) {
        if (strcasecmp(codeset, probe.m_rows[row].name) == 0)
            return probe.m_rows[row].codePage;
    }
    return kUtf8CodePage;
}

bool CharsetTable::RowMatchesCodePage(unsigned row, int codePage) const
{
    // With a UTF-8 system, rows 0 and 1 both carry 65001; skipping row 0 makes that code page find
    // "UTF-8" and not "ANSI".
    if (row == 0 && m_ansiCodePage == kUtf8CodePage)
        return false;
    return m_rows[row].codePage == codePage;
}

int CharsetTable::GetCodePage(unsigned row) const
{
    return row < RowCount ? m_rows[row].codePage : -1;
}

const char* CharsetTable::GetName(unsigned row) const
{
    return row < RowCount ? m_rows[row].name : nullptr;
}

QString CharsetTable::GetDisplayName(unsigned row) const
{
    return row < RowCount ? QString::fromUtf16(m_rows[row].displayName) : QString();
}

int CharsetTable::IndexFromName(const char* name) const
{
    for (unsigned row = 0; row < RowCount; ++row) {
        if (Equal(m_rows[row].name, name))
            return static_cast<int>(row);
    }
    return -1;
}

// The UTF-16 and UTF-32 rows share 65001 with the earlier UTF-8 row, so they can't be reached by
// code page. On a system with code page 1252, 1252 gives row 0 and not the WINDOWS-1252 row.
int CharsetTable::IndexFromCodePage(int codePage) const
{
    for (unsigned row = 0; row < RowCount; ++row) {
        if (RowMatchesCodePage(row, codePage))
            return static_cast<int>(row);
    }
    return -1;
}

const char* CharsetTable::GetNameFromCodePage(int codePage) const
{
    const int row = IndexFromCodePage(codePage);
    return row < 0 ? nullptr : m_rows[row].name;
}

QString CharsetTable::GetDisplayNameFromCodePage(int codePage) const
{
    if (codePage == 0)
        return GetDisplayName(0);
    const int row = IndexFromCodePage(codePage);
    return row < 0 ? QString() : GetDisplayName(static_cast<unsigned>(row));
}

const char* CharsetTable::GetNameFromDisplayName(const QString& text) const
{
    // An empty text is contained in every display name and would otherwise select row 0.
    if (text.isEmpty())
        return nullptr;
    for (unsigned row = 0; row < RowCount; ++row) {
        // Part of a display name is enough: "Cyrillic" gives ISO-8859-5, the first of the Cyrillic
        // rows.
        if (GetDisplayName(row).contains(text, Qt::CaseSensitive))
            return m_rows[row].name;
    }
    return nullptr;
}

// A null, empty or unknown name gives the ANSI code page, so the result doesn't tell whether the
// name was found.
int CharsetTable::CodePageFromName(const char* name) const
{
    const int row = (name == nullptr || *name == '\0') ? -1 : IndexFromName(name);
    return row < 0 ? m_ansiCodePage : m_rows[row].codePage;
}

const char* CharsetTable::NameFromEditorCodePage(int codePage)
{
    switch (codePage) {
    case 0: return "";
    case 932: return "SHIFT_JIS";
    case 936: return "GB18030";
    case 949: return "EUC-KR";
    case 950: return "BIG5";
    case kUtf8CodePage: return "UTF-8";
    // Single-byte code pages end here too: 1251 gives null although the table has a row for it.
    default: return nullptr;
    }
}

bool CharsetTable::IsUnicodeCharset(const char* name)
{
    return FindBom(name) != nullptr;
}

bool CharsetTable::IsMultiByteCharset(const char* name)
{
    return OneOf(name, {"UTF-8", "GB18030", "BIG5", "SHIFT_JIS", "EUC-KR"});
}

int CharsetTable::GetBomLength(const void* buffer, std::size_t length, const char* name)
{
    const Bom* bom = FindBom(name);
    // The length test keeps memcmp inside the buffer. The name picks the mark to compare: FF FE 00
    // 00 gives 2 for UTF-16LE and 4 for UTF-32LE.
    if (bom == nullptr || buffer == nullptr || length < static_cast<std::size_t>(bom->length))
        return 0;
    return std::memcmp(buffer, bom->bytes, static_cast<std::size_t>(bom->length)) == 0 ? bom->length : 0;
}

QByteArray CharsetTable::BomBytes(const char* name)
{
    const Bom* bom = FindBom(name);
    return bom == nullptr ? QByteArray() : QByteArray(bom->bytes, bom->length);
}

const char* CharsetTable::IconvName(const char* name)
{
    if (name == nullptr || Equal(name, "ANSI"))
        return "";
    return name;
}
