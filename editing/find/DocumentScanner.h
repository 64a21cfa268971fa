// Every match of a search in a UTF-8 document's bytes, found in the bytes themselves (a fast literal scan
// or the program's regular-expression matcher) with the matches Scintilla's own search would give.
#pragma once

#include "core/search/RegexExtents.h"
#include "core/search/RegexMatcher.h"

#include <QByteArray>

#include <array>
#include <cstddef>
#include <memory>
#include <vector>

struct FindOptions;

class DocumentScanner {
public:
    // Scintilla's character classes, which decide whole words.
    enum CharClass : unsigned char { Space = 0, NewLine = 1, Word = 2, Punctuation = 3 };
    using ByteClasses = std::array<CharClass, 256>;
    // The classes of a view whose word and white-space characters were set: the rest is punctuation.
    static ByteClasses ClassesFrom(const QByteArray& wordChars, const QByteArray& whitespaceChars);

    // False when the search is one this scanner does not give exactly as Scintilla: an empty text, an
    // expression the program's matcher does not take, or a text with other letters than ASCII ignoring case.
    bool Prepare(const FindOptions& options, const ByteClasses& classes);

    // Adds the matches in [from, to) of the document's bytes, each search going on at the previous match's
    // end, or at the start of the next line with nextLine. False when Scintilla's search must decide (an
    // expression that gave up, or characters that fold to ASCII letters when case is ignored). A document is
    // scanned in any number of ranges, in order, with the same data.
    bool Scan(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, std::ptrdiff_t to, bool nextLine,
              std::vector<std::ptrdiff_t>& starts);

    // Mark's scan: adds the lines that hold a match in [from, to), each search going on at the next line, the
    // same lines Scan with nextLine gives. line is the number of the line holding from, and becomes that of
    // the line holding to. Line ends are counted as the scan passes them, 64 bytes at a time. False as Scan.
    bool ScanLines(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, std::ptrdiff_t to, std::ptrdiff_t& line,
                   std::vector<std::ptrdiff_t>& lines);

    // Whether ScanLines goes by blocks, needing no index of the document's lines (unless an expression gives up).
    bool ScansLinesByBlocks() const;

private:
    // False when the range holds characters that fold to ASCII letters, which a scan ignoring case misses.
    bool FoldsOnlyAscii(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, std::ptrdiff_t to) const;
    void ChooseAnchor(const char* data, std::ptrdiff_t length, std::ptrdiff_t from);
    // The bytes a match's first byte may be, with where that byte stands in a match; false when the scan by
    // blocks cannot find the matches (a literal with line ends, an expression with many first bytes).
    bool BlockKeys(unsigned char& key, unsigned char& other, std::ptrdiff_t& index) const;
    // Whether a literal match starts at start in [from, to).
    bool LiteralAt(const char* data, std::ptrdiff_t length, std::ptrdiff_t start, std::ptrdiff_t to) const;
    bool IsWholeWord(const char* data, std::ptrdiff_t length, std::ptrdiff_t start, std::ptrdiff_t end) const;
    CharClass ClassOf(char32_t ch) const;

    QByteArray m_literal; // lower-cased ASCII when case is ignored
    std::ptrdiff_t m_anchor = -1; // the literal's byte looked for first, chosen from the first bytes scanned
    bool m_regex = false;
    bool m_matchCase = true;
    bool m_wholeWord = false;
    RegexMatcher m_matcher;
    RegexExtents m_extents;
    bool m_extentsOnly = false; // the expression's matches come from m_extents
    ByteClasses m_classes{};
    std::unique_ptr<RegexMatcher::Lines> m_lines; // of the data scanned, found at its first scan
};
