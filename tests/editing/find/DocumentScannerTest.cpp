// Count and Mark from the document's bytes give Scintilla's matches: each case runs through the byte scan
// and through the view's own search, and both must agree on the count and on the marked lines.
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "editing/find/DocumentScanner.h"
#include "editing/find/MarkScanParts.h"
#include "editing/find/TextFinder.h"
#include "editing/find/TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// One search and the text it runs over. The last four fields have defaults, so a case lists them
// only when it needs a range, expects the scan to hand over, or changes the word characters.
struct ScanCase {
    const char* name;
    std::string text;
    const char* find;
    bool wholeWord;
    bool matchCase;
    bool regex;
    sptr_t start = -1; // the range; -1, -1 for the document
    sptr_t end = -1;
    bool scanned = true; // false: the byte scan hands the search to the view
    // Null leaves the view's own set of word characters in place.
    const char* wordChars = nullptr;
};

std::vector<sptr_t> MarkedLines(CTextEditView& view, int marker)
{
    std::vector<sptr_t> lines;
    // SCI_MARKERNEXT takes a mask of markers, hence the shift, and returns the first marked line
    // at or after the one given, or -1 when there is none. Going on from line + 1 keeps the loop
    // from finding the same line again.
    for (sptr_t line = view.SendEditor(Sci::SCI_MARKERNEXT, 0, 1 << marker); line >= 0;
         line = view.SendEditor(Sci::SCI_MARKERNEXT, static_cast<uptr_t>(line + 1), 1 << marker))
        lines.push_back(line);
    return lines;
}

TEST(DocumentScanner, CountAndMarkMatchTheViewsSearch)
{
    // The word stands next to letters, an underscore, punctuation, multi-byte characters and a
    // byte that is not valid UTF-8, so each kind of word boundary is met. LF, CR LF and a lone CR
    // all end lines here.
    const std::string words = "gamma gammas xgamma gamma_x gamma-x (gamma) gamma\n"
                              "\xC3\xA9gamma gamma\xC3\xA9 \xC2\xABgamma\xC2\xBB gamma\xE2\x80\x94x gamma\xC2\xA0x\n"
                              "gamma\xE2\x80\x8Bx ga\xCC\x81mma gamma\xCC\x81 \xFFgamma\xFF GAMMA Gamma\r\n"
                              "\xD0\xB3\xD0\xB0\xD0\xBC\xD0\xBC\xD0\xB0 gamma\rgamma";
    // Long enough for Mark to scan it in parts, with matches near where the parts are cut.
    const std::string longText = [] {
        std::string text;
        for (int line = 0; text.size() < 3'500'000; ++line)
            text += line % 97 == 0 ? "a gamma line, delta\n" : line % 89 == 0 ? "data\r\n" : "plain text of a line\n";
        return text;
    }();
    // In the first line of words, the range 2 to 45 cuts the gamma at 0 to 5 and the one at 44 to
    // 49. The range 0 to 8 ends inside "gammas", which starts at 6, and the range from 15 starts
    // inside "xgamma", at 13 to 19. In the long text, 1001 is 15 bytes into a line that starts at
    // 986. The cases marked false ignore case where letters outside ASCII could fold.
    const ScanCase cases[] = {
        {"a long document, a word", longText, "gamma", true, true, false},
        {"a long document, an expression", longText, "\\<d[a-z]*a\\>", false, true, true},
        {"a range of a long document, from inside a line", longText, "gamma", true, true, false, 1001, 3'200'000},
        {"whole word, match case", words, "gamma", true, true, false},
        {"whole word, any case", words, "GAMMA", true, false, false},
        {"anywhere", words, "gamma", false, true, false},
        {"anywhere, any case", words, "gAmMa", false, false, false},
        {"a multi-byte word", "\xC3\xA9t\xC3\xA9 x\xC3\xA9t\xC3\xA9 \xC3\xA9t\xC3\xA9- \xC3\xA9t\xC3\xA9s", "\xC3\xA9t\xC3\xA9", true, true, false},
        {"a multi-byte word ignoring case has more than ASCII to fold", "\xC3\x89T\xC3\x89 \xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", true,
         false, false, -1, -1, false},
        {"letters that fold to ASCII", "stra\xC3\x9F" "e strasse \xC5\xBF" "s", "ss", false, false, false, -1, -1, false},
        {"punctuation words", "a-a-a xa-a-a a-a", "a-a", true, true, false},
        {"punctuation as a word character", "a-a-a xa-a-a a-a", "a-a", true, true, false, -1, -1, true, "abcdefghijklmnopqrstuvwxyz-"},
        {"escapes in plain text", "a\tb a\\tb", "a\\tb", false, true, false},
        {"starts that overlap, found by a later byte", "aaaab aab aaaabaab", "aab", false, true, false},
        {"range cuts a match at each end", words, "gamma", false, true, false, 2, 45},
        {"range ends inside a word", words, "gamma", true, true, false, 0, 8},
        {"range starts inside a word", words, "gamma", true, true, false, 15, 100},
        {"expression over words", words, "\\<g[a-z]*a\\>", false, true, true},
        {"expression ignoring case", words, "G[A-Z]MMA", false, false, true},
        {"expression at line starts and ends", "ab\r\nab\rxab\nab", "^ab", false, true, true},
        {"expression at line ends", "ab\r\nab\rab x\nab", "ab$", false, true, true},
        {"expression in a range", words, "[a-z]+", false, true, true, 10, 70},
        {"an empty match ends the search", words, "x*", false, true, true},
        {"nothing found", words, "delta", true, true, false},
    };
    for (const ScanCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> counts;
        std::vector<std::vector<sptr_t>> marks;
        // The byte scan goes first, so counts[0] is already its count when the direct check
        // further down needs it.
        for (bool bytes : {true, false}) {
            // Each pass has a fresh view, so lines marked by the byte scan cannot be taken for
            // marks of the view's own search.
            CTextEditView view;
            view.Create();
            if (c.wordChars != nullptr)
                view.SendEditor(Sci::SCI_SETWORDCHARS, 0, c.wordChars);
            view.SendEditor(Sci::SCI_SETTEXT, 0, c.text.c_str());
            FindOptions options;
            options.findText = QString::fromUtf8(c.find);
            options.wholeWord = c.wholeWord;
            options.matchCase = c.matchCase;
            options.regex = c.regex;
            CTextFinder finder(&options, &view);
            finder.SetByteScan(bytes);
            counts.push_back(finder.FindAll(false, CTextFinder::OpCount, 0, c.start, c.end));
            constexpr int kMarker = 3;
            finder.FindAll(false, CTextFinder::OpMark, kMarker, c.start, c.end);
            marks.push_back(MarkedLines(view, kMarker));
            if (bytes) {
                // The byte scan itself ran, or handed over, as the case says.
                const auto charSet = [&view](unsigned message) {
                    QByteArray chars(static_cast<qsizetype>(view.SendEditor(message)), '\0');
                    view.SendEditor(message, 0, chars.data());
                    return chars;
                };
                // The classes come from this view, so the case that makes the hyphen a word
                // character gives the scanner the same set as the search it is compared with.
                const DocumentScanner::ByteClasses classes = DocumentScanner::ClassesFrom(
                    charSet(Sci::SCI_GETWORDCHARS), charSet(Sci::SCI_GETWHITESPACECHARS));
                const auto length = static_cast<std::ptrdiff_t>(c.text.size());
                DocumentScanner scanner;
                std::vector<std::ptrdiff_t> starts;
                // Either step may refuse: Prepare for the options, Scan for the text. Both count
                // as handing the search over. A start or end of -1 is turned into 0 or the length,
                // because the scanner is given real offsets.
                const bool ran = scanner.Prepare(options, classes)
                    && scanner.Scan(c.text.data(), length, c.start < 0 ? 0 : c.start, c.end < 0 ? length : c.end, false, starts);
                EXPECT_EQ(ran, c.scanned);
                if (ran) {
                    // This ties the scanner called directly to the finder's count, which alone
                    // would not show which way the finder had searched.
                    EXPECT_EQ(static_cast<int>(starts.size()), counts[0]);
                }
            }
        }
        EXPECT_EQ(counts[0], counts[1]);
        EXPECT_EQ(marks[0], marks[1]);
    }
}

// The line ends between two places, counted eight bytes at a time, equal those counted one by one for every
// range of a text whose LFs, CR LFs and lone CRs fall at every place of an eight-byte block.
TEST(DocumentScanner, LineEndsCountedInBlocksEqualThoseCountedByByte)
{
    const std::string text = "a\r\nbc\rd\n\n\r\r\nefghij\r\nk\rl\r\r\r\n\n\xC3\xA9\r\nmnopqrstu\n\r\nv\r";
    const auto length = static_cast<std::ptrdiff_t>(text.size());
    const TextLines lines(text.data(), length);
    // Every pair is tried, the empty ranges with from equal to to included, which must count 0.
    // For 0 to 3, over "a\r\n", the count is 1, as CR LF is a single line end.
    for (std::ptrdiff_t from = 0; from <= length; ++from) {
        for (std::ptrdiff_t to = from; to <= length; ++to) {
            // A place's line is the count of the line ends before it.
            const std::ptrdiff_t expected = lines.LineOf(to) - lines.LineOf(from);
            ASSERT_EQ(TextLines::CountEnds(text.data(), length, from, to), expected) << from << " to " << to;
        }
    }
}

// Mark's scan by 64-byte blocks gives the lines of the matches found one by one, over texts whose lines
// and matches fall on every side of a block's edge, whole or cut into slices at line starts.
TEST(DocumentScanner, LinesScannedByBlocksEqualTheMatchesLines)
{
    // Whole matches are mixed with near misses, such as a letter before or after the word, another
    // case, or the word cut short, so that the scan has to reject as well as find.
    const char* const words[] = {"gamma", "Gamma", "xgamma", "gammas", "delta", "data", "d\xC3\xA9lta", "\xC3\xA9gamma",
                                 "gamma-x", "(gamma)", "alpha", "dada", "gam", "ma"};
    const char* const gaps[] = {" ", " ", " ", "  ", "\n", "\r\n", "\r", "\n\n", "\t"};
    std::string text;
    // The seed is fixed, so each run builds the same text and a failure can be repeated. The
    // numbers are taken from the high bits, because the low bits of such a generator repeat after
    // a short cycle. Unsigned overflow wraps and is well defined.
    unsigned seed = 7;
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // At least 6000 bytes make more than 93 blocks of 64, with words and line ends of uneven
    // length falling at shifting places in them.
    while (text.size() < 6000) {
        text += words[next(std::size(words))];
        text += gaps[next(std::size(gaps))];
    }
    text += std::string(300, 'x') + "\r"; // a line longer than a block, and a CR at the end
    // Each of the 20,000 letters d starts a try of d[a-z]*a that runs to the line's end and finds
    // no a, about 200 million steps if all are carried through. The two short lines after it do
    // match, so the case still has lines to find.
    const std::string givingUp = std::string(20000, 'd') + "\ndelta data\r\ndona\n";

    struct LinesCase {
        const char* name;
        const std::string* text;
        const char* find;
        bool wholeWord;
        bool matchCase;
        bool regex;
    };
    const LinesCase cases[] = {
        {"a whole word", &text, "gamma", true, true, false},
        {"a whole word in any case", &text, "GAMMA", true, false, false},
        {"part of words", &text, "amm", false, true, false},
        {"an expression with one first byte", &text, "\\<d[a-z]*a\\>", false, true, true},
        {"an expression with two first bytes", &text, "[dg]a", false, true, true},
        {"an expression whose tries give up", &givingUp, "d[a-z]*a", false, true, true},
    };
    // There is no view in this test, so the word and space characters are given directly.
    const DocumentScanner::ByteClasses classes = DocumentScanner::ClassesFrom(
        "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ_", " \t");
    for (const LinesCase& c : cases) {
        SCOPED_TRACE(c.name);
        const char* data = c.text->data();
        const auto length = static_cast<std::ptrdiff_t>(c.text->size());
        const TextLines textLines(data, length);
        FindOptions options;
        options.findText = QString::fromUtf8(c.find);
        options.wholeWord = c.wholeWord;
        options.matchCase = c.matchCase;
        options.regex = c.regex;
        // The second range starts three bytes before the block edge at 64 and stops before the
        // text's last byte. The third starts two bytes after 128 and stops one short of 2048, so
        // neither begins or ends on an edge.
        for (const auto& [from, to] : {std::pair<std::ptrdiff_t, std::ptrdiff_t>{0, length}, {61, length - 1}, {130, 2047}}) {
            DocumentScanner reference;
            std::vector<std::ptrdiff_t> starts;
            ASSERT_TRUE(reference.Prepare(options, classes));
            ASSERT_TRUE(reference.Scan(data, length, from, to, true, starts));
            std::vector<std::ptrdiff_t> expected;
            for (const std::ptrdiff_t start : starts)
                expected.push_back(textLines.LineOf(start));
            // Two empty lists would be equal and prove nothing, so the whole text must have
            // matches. The shorter ranges may have none: 130 to 2047 of the text of d's lies
            // wholly inside its first line.
            if (from == 0) {
                ASSERT_FALSE(expected.empty());
            }
            // A million lines is more than either text has, so the first size scans the range in
            // one piece and the second cuts it after every third line.
            for (const std::ptrdiff_t sliceLines : {std::ptrdiff_t{1000000}, std::ptrdiff_t{3}}) {
                SCOPED_TRACE(testing::Message() << "from " << from << " to " << to << ", slices of " << sliceLines);
                DocumentScanner scanner;
                ASSERT_TRUE(scanner.Prepare(options, classes));
                std::vector<std::ptrdiff_t> lines;
                // The scanner takes the line number of the slice's start and moves it on to that
                // of its end, so each slice goes on from the one before. The found lines gather in
                // one list in the same way.
                std::ptrdiff_t line = textLines.LineOf(from);
                std::ptrdiff_t sliceFrom = from;
                for (std::ptrdiff_t cutLine = line + sliceLines;; cutLine += sliceLines) {
                    // The finder cuts its slices at line starts.
                    std::ptrdiff_t cut = sliceFrom;
                    while (cut < to && textLines.LineOf(cut) < cutLine)
                        cut = textLines.End(textLines.Start(cut));
                    // The last line may reach past the range, and a slice must not.
                    cut = std::min(cut, to);
                    ASSERT_TRUE(scanner.ScanLines(data, length, sliceFrom, cut, line, lines));
                    ASSERT_EQ(line, textLines.LineOf(cut));
                    sliceFrom = cut;
                    // The test comes after the scan, so the last slice is scanned before the loop
                    // ends.
                    if (cut >= to)
                        break;
                }
                EXPECT_EQ(lines, expected);
            }
            // The same range cut at every fifth line start, its parts scanned four at once.
            std::vector<std::ptrdiff_t> cuts;
            // The first cut is the first line start after from, which itself may lie inside a
            // line, and the later cuts are five lines apart.
            for (std::ptrdiff_t cut = textLines.End(textLines.Start(from)); cut < to;) {
                cuts.push_back(cut);
                for (int i = 0; i < 5 && cut < to; ++i)
                    cut = textLines.End(cut);
            }
            // The end of the range closes the list, so each entry is the end of a part and there
            // is always at least one part, even when the range holds no line start to cut at.
            cuts.push_back(to);
            MarkScanParts parts;
            ASSERT_TRUE(parts.Prepare(options, classes, 4));
            std::vector<std::ptrdiff_t> lines;
            std::ptrdiff_t line = textLines.LineOf(from);
            // The parts run side by side, yet their lines must come out in the order of the text
            // and with the right numbers, though a part's first line depends on the line ends in
            // all the parts before it.
            ASSERT_TRUE(parts.Scan(data, length, from, cuts, line, lines));
            EXPECT_EQ(line, textLines.LineOf(to));
            EXPECT_EQ(lines, expected) << "in " << cuts.size() << " parts";
        }
    }
}

// Mark's parts begin at line starts, grow with the range, and end where it ends.
TEST(DocumentScanner, MarkPartsAreCutAtLineStarts)
{
    const std::string lines = [] {
        std::string text;
        // Each line is 15 bytes, so the loop stops at 333,334 lines, or 5,000,010 bytes.
        while (text.size() < 5'000'000)
            text += "a line of text\n";
        return text;
    }();
    const std::string oneLine(3'000'000, 'x');
    struct CutsCase {
        const char* name;
        const std::string* text;
        std::ptrdiff_t from;
        std::ptrdiff_t to;
        int parts;
        // The number of parts, which is also the number of cuts, since each part is given by its
        // end.
        std::size_t expected;
    };
    const auto size = static_cast<std::ptrdiff_t>(lines.size());
    // The parts asked for are an upper bound. The text is about 4.77 times 1,048,576 bytes, so
    // eight parts asked for come down to four when none may be under a megabyte. The text of one
    // line is long enough for two, but stays whole because there is no line start to cut at.
    const CutsCase cases[] = {
        {"five megabytes in four", &lines, 0, size, 4, 4},
        {"five megabytes in eight, none under a megabyte", &lines, 0, size, 8, 4},
        {"less than two megabytes", &lines, 7, 1'500'000, 8, 1},
        {"a range ending inside a line", &lines, 3, size - 3, 2, 2},
        {"no line end to cut at", &oneLine, 0, 3'000'000, 8, 1},
    };
    for (const CutsCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::ptrdiff_t> cuts = MarkScanParts::Cuts(c.text->data(), c.from, c.to, c.parts);
        ASSERT_EQ(cuts.size(), c.expected);
        EXPECT_EQ(cuts.back(), c.to);
        // Starting from the range's own start, each cut must lie strictly beyond the one before,
        // so no part is empty.
        std::ptrdiff_t previous = c.from;
        // The last cut is left out, as it is the end of the range and may fall inside a line.
        // Writing i + 1 on the left also avoids subtracting from an unsigned size.
        for (std::size_t i = 0; i + 1 < cuts.size(); ++i) {
            EXPECT_GT(cuts[i], previous);
            // The byte before a cut must be the LF that ends a line, so that no line is shared by
            // two parts and marked from both.
            EXPECT_EQ((*c.text)[static_cast<std::size_t>(cuts[i] - 1)], '\n');
            previous = cuts[i];
        }
    }
}

} // namespace
