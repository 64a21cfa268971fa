// The fixed list of character sets offered for reading and writing files, with its lookups.
#pragma once

#include <QString>
#include <cstddef>

struct CharsetEntry {
    int codePage;           // code page of the Scintilla document that holds text of this set
    const char* name;       // converter name (iconv and the detector)
    const char16_t* displayName;
};

class CharsetTable {
public:
    static constexpr unsigned RowCount = 21;

    // The ANSI code page is the locale's code set; tests pass another one to check the tie rules.
    explicit CharsetTable(int ansiCodePage = SystemAnsiCodePage());

    // The process-wide table, made on first use (after the QApplication has set the locale).
    static const CharsetTable& Instance();
    // The code page that stands for the locale's code set: 65001 on a UTF-8 locale.
    static int SystemAnsiCodePage();

    unsigned GetRowCount() const { return RowCount; }
    int AnsiCodePage() const { return m_ansiCodePage; }

    int GetCodePage(unsigned row) const;
    const char* GetName(unsigned row) const;
    QString GetDisplayName(unsigned row) const; // null outside
    int IndexFromName(const char* name) const;
    int IndexFromCodePage(int codePage) const;
    const char* GetNameFromCodePage(int codePage) const;
    QString GetDisplayNameFromCodePage(int codePage) const; // 0: the ANSI row
    const char* GetNameFromDisplayName(const QString& text) const;
    int CodePageFromName(const char* name) const;

    static const char* NameFromEditorCodePage(int codePage);
    static bool IsUnicodeCharset(const char* name);
    static bool IsMultiByteCharset(const char* name);
    static int GetBomLength(const void* buffer, std::size_t length, const char* name);
    // The byte-order mark of a Unicode form; empty for other names.
    static QByteArray BomBytes(const char* name);
    // The iconv name of a converter name: "ANSI" and "" become "" (the locale's code set).
    static const char* IconvName(const char* name);

private:
    // Row 0 takes part in code-page lookups unless its code page is 65001, which belongs to row 1.
    bool RowMatchesCodePage(unsigned row, int codePage) const;

    int m_ansiCodePage;
    CharsetEntry m_rows[RowCount];
};

// Creates the process-wide table; called once in start-up after the QApplication exists.
void CreateCharsetTable();
