// Hex find, count and replace on a control: selections, wrap, case, replacements and block boundaries.
#include "editing/hex/HexSearch.h"

#include "editing/hex/HexDataType.h"
#include "platform/hexview/HexControl.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using Platform::HexControl;

// Runs CHexSearch on controls filled from memory or from a file and checks the return value,
// selection, data and message. HexSearchState carries the options and the parsed patterns, and its
// dataType has to be set before ParseFindText and ParseReplaceText, because it decides how text
// turns into bytes. A search starts from the control's current selection and a hit becomes the new
// selection, so repeated runs walk from match to match. After the table come tests for insert
// mode, read-only data, failed parsing, read blocks, batches and cancelling.
struct SearchCase {
    const char* name;
    QByteArray data;
    const char* find;
    int type; // 0 hex, 1 string
    bool matchCase;
    bool wrap;
    bool inSelection;
    quint64 anchor; // the selection before: anchor and cursor
    // A cursor below the anchor describes a selection made backward.
    quint64 cursor;
    HexOperation operation;
    const char* replace;
    bool insertMode;
    // Afterwards.
    bool ok;
    // Start and end are equal when nothing is selected, and the end is exclusive: a match at 6
    // ends at 8.
    quint64 selStart;
    quint64 selEnd;
    QByteArray dataAfter;
    const char* message;
};

TEST(HexSearch, FindsCountsAndReplaces)
{
    using Op = HexOperation;
    const QByteArray d = "xxABxxABxx";
    // Long enough for the message to show only its beginning followed by dots. It needs a name
    // because its row keeps just the pointer from constData(), which must stay valid while the
    // table is in use.
    const QByteArray pattern65(65, 'q');
    // A wrapped search must read past its old start: with the cursor at 1 in "ABxxxx", the match
    // covers 0 to 2. Replace All goes on behind what it wrote, so A replaced by AA ends after two
    // matches. A selection's end moves with the data: in "ABABxAB" with 0 to 4 selected, the first
    // xyz shifts the second match to 3 to 5 and the end to 5, so that match still counts and the
    // last AB stays.
    const SearchCase cases[] = {
        {"forward from the cursor", d, "AB", 1, true, false, false, 0, 0, Op::FindForward, "", false, true, 2, 4, d, ""},
        {"forward after a selected match", d, "AB", 1, true, false, false, 2, 4, Op::FindForward, "", false, true, 6, 8, d, ""},
        {"forward at the end without wrap", d, "AB", 1, true, false, false, 6, 8, Op::FindForward, "", false, false, 6, 8, d,
         "Search string \"AB\" not found!"},
        {"forward wraps to the first", d, "AB", 1, true, true, false, 6, 8, Op::FindForward, "", false, true, 2, 4, d, ""},
        {"wrap takes a match across the old start", "ABxxxx", "AB", 1, true, true, false, 1, 1, Op::FindForward, "", false, true, 0, 2,
         "ABxxxx", ""},
        {"pattern at the very start, cursor after it", "ABxAB", "AB", 1, true, false, false, 2, 2, Op::FindForward, "", false, true, 3, 5,
         "ABxAB", ""},
        {"backward from the end", d, "AB", 1, true, false, false, 10, 10, Op::FindBackward, "", false, true, 6, 8, d, ""},
        {"backward before a selected match", d, "AB", 1, true, false, false, 6, 8, Op::FindBackward, "", false, true, 2, 4, d, ""},
        {"backward wraps to the last", d, "AB", 1, true, true, false, 2, 4, Op::FindBackward, "", false, true, 6, 8, d, ""},
        {"hex bytes", d, "41 42", 0, true, false, false, 0, 0, Op::FindForward, "", false, true, 2, 4, d, ""},
        {"string without match case", d, "ab", 1, false, false, false, 0, 0, Op::FindForward, "", false, true, 2, 4, d, ""},
        {"string with match case", d, "ab", 1, true, false, false, 0, 0, Op::FindForward, "", false, false, 0, 0, d,
         "Search string \"ab\" not found!"},
        {"hex bytes ignore the case box", d, "61 62", 0, false, false, false, 0, 0, Op::FindForward, "", false, false, 0, 0, d,
         "Search string \"61 62\" not found!"},
        {"in selection", d, "AB", 1, true, false, true, 3, 10, Op::FindForward, "", false, true, 6, 8, d, ""},
        {"a long pattern's message is cut", d, pattern65.constData(), 1, true, false, false, 0, 0, Op::FindForward, "", false, false, 0, 0,
         d, "Search string \"qqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqqq ...\" not found!"},
        {"count", d, "AB", 1, true, false, false, 9, 9, Op::Count, "", false, true, 9, 9, d, "2 occurrences found!"},
        {"count on empty data", "", "AB", 1, true, false, false, 0, 0, Op::Count, "", false, false, 0, 0, "", "0 occurrences found!"},
        {"count in selection", d, "AB", 1, true, false, true, 0, 5, Op::Count, "", false, true, 0, 5, d, "1 occurrences found!"},
        {"replace all, shorter", d, "AB", 1, true, false, false, 0, 0, Op::ReplaceAll, "C", true, true, 6, 6, "xxCxxCxx",
         "2 occurrences replaced."},
        {"replace all, overwrite of the same length", d, "AB", 1, true, false, false, 0, 0, Op::ReplaceAll, "cd", false, true, 8, 8,
         "xxcdxxcdxx", "2 occurrences replaced."},
        {"replace all with the pattern inside the replacement", "AxA", "A", 1, true, false, false, 0, 0, Op::ReplaceAll, "AA", true, true,
         5, 5, "AAxAA", "2 occurrences replaced."},
        {"replace all deletes with an empty replacement", d, "AB", 1, true, false, false, 0, 0, Op::ReplaceAll, "", true, true, 4, 4,
         "xxxxxx", "2 occurrences replaced."},
        {"replace all inside a selection whose end moves", "ABABxAB", "AB", 1, true, false, true, 0, 4, Op::ReplaceAll, "xyz", true, true,
         6, 6, "xyzxyzxAB", "2 occurrences replaced."},
        {"replace all, none", d, "zz", 1, true, false, false, 1, 1, Op::ReplaceAll, "C", true, false, 1, 1, d, "0 occurrences replaced."},
        {"replace selects a match first", d, "AB", 1, true, false, false, 0, 0, Op::Replace, "C", true, true, 2, 4, d, ""},
        {"replace writes the selected match and selects the next", d, "AB", 1, true, false, false, 2, 4, Op::Replace, "C", true, true, 5, 7,
         "xxCxxABxx", ""},
        {"replace the last match", d, "AB", 1, true, false, false, 6, 8, Op::Replace, "C", true, true, 7, 7, "xxABxxCxx",
         "Search string \"AB\" not found!"},
        {"replace backward", d, "AB", 1, true, false, false, 8, 6, Op::Replace, "C", true, true, 2, 4, "xxABxxCxx", ""},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.name);
        TestSupport::MessageCapture boxes;
        HexControl control;
        control.SetBytes(c.data);
        control.SetInsertMode(c.insertMode);
        // The first call puts the anchor down with nothing selected and the second moves the
        // cursor, which allows a cursor before the anchor.
        control.SetSel(c.anchor, 0);
        control.SetSelEnd(c.cursor);
        HexSearchState state;
        state.dataType = c.type;
        state.matchCase = c.matchCase;
        state.wrapAround = c.wrap;
        state.inSelection = c.inSelection;
        // Replace has no direction of its own in the table, so a cursor before the anchor marks
        // the backward row.
        state.backward = c.operation == Op::FindBackward || (c.operation == Op::Replace && c.cursor < c.anchor);
        ASSERT_TRUE(state.ParseFindText(QString::fromUtf8(c.find)));
        // An empty replacement has to parse as well, since Replace All uses it to delete matches.
        ASSERT_TRUE(state.ParseReplaceText(QString::fromUtf8(c.replace)));
        CHexSearch search(state, &control);
        EXPECT_EQ(search.Run(c.operation), c.ok);
        EXPECT_EQ(control.GetSelStart(), c.selStart);
        EXPECT_EQ(control.GetSelEnd(), c.selEnd);
        EXPECT_EQ(control.GetData(0, control.GetFileLength()), c.dataAfter);
        EXPECT_EQ(state.message, QString::fromUtf8(c.message));
        // A replacement may switch the mode while it writes, but the mode set before must be back
        // afterwards.
        EXPECT_EQ(control.GetInsertMode(), c.insertMode);
        if (c.operation == Op::FindBackward) {
            EXPECT_EQ(control.GetCursorPos(), c.selStart) << "the cursor goes to the start of a match found backward";
        }
    }
}

TEST(HexSearch, ReplacingWithAnotherLengthInOverwriteModeInsertsForTheReplaceOnly)
{
    HexControl control;
    control.SetBytes("xxABxx");
    control.SetInsertMode(false);
    // The match must already be selected, or Replace would only select it and write nothing.
    control.SetSel(2, 2);
    HexSearchState state;
    state.dataType = 1;
    ASSERT_TRUE(state.ParseFindText("AB"));
    ASSERT_TRUE(state.ParseReplaceText("long"));
    CHexSearch search(state, &control);
    EXPECT_TRUE(search.Run(HexOperation::Replace));
    // Two bytes give way to four and the data grows from 6 to 8. Plain overwriting would have
    // eaten the trailing xx.
    EXPECT_EQ(control.GetData(0, control.GetFileLength()), QByteArray("xxlongxx"));
    EXPECT_FALSE(control.GetInsertMode());
}

TEST(HexSearch, ReadOnlyDataIsNotReplaced)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ro.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("xxABxx");
    // Closing flushes the bytes to disk before the control opens the file.
    file.close();
    HexControl control;
    ASSERT_TRUE(control.OpenFile(path, true));
    HexSearchState state;
    state.dataType = 1;
    ASSERT_TRUE(state.ParseFindText("AB"));
    ASSERT_TRUE(state.ParseReplaceText("C"));
    CHexSearch search(state, &control);
    // On writable data a Replace with nothing selected would select the match and return true.
    // Here both operations return false and the bytes stay as they were.
    for (HexOperation op : {HexOperation::Replace, HexOperation::ReplaceAll})
        EXPECT_FALSE(search.Run(op));
    EXPECT_EQ(control.GetData(0, control.GetFileLength()), QByteArray("xxABxx"));
}

TEST(HexSearch, TextThatDoesNotParseRunsNothing)
{
    struct Case { const char* text; int type; const char* box; };
    const Case cases[] = {
        {"4g", 0, "The string is not in Hex format!"},
        {"", 0, ""},
        {"", 1, ""},
    };
    for (const Case& c : cases) {
        TestSupport::MessageCapture boxes;
        HexSearchState state;
        state.dataType = c.type;
        // A marker value: a failed parse must leave the earlier pattern in place.
        state.pattern = "kept";
        EXPECT_FALSE(state.ParseFindText(QString::fromUtf8(c.text))) << c.text;
        EXPECT_EQ(state.pattern, QByteArray("kept"));
        // Text that is not hex opens a message box, while empty text is refused silently for both
        // types.
        EXPECT_EQ(boxes.Texts(), *c.box != 0 ? QStringList{QString::fromUtf8(c.box)} : QStringList()) << c.text;
    }
}

// Matches that straddle the document's read blocks (16 MiB forward, 64 KiB backward) in a file on disk, in
// both directions and without match case.
TEST(HexSearch, FindsAcrossReadBlocksBothWays)
{
    constexpr qsizetype kSize = (16 << 20) + (256 << 10);
    // The first needle crosses the 64 KiB border and the second the 16 MiB border, with four bytes
    // before it and two behind. The third has one byte before a later 64 KiB border. The last one
    // ends exactly at the end of the file.
    const quint64 needles[] = {(64 << 10) - 3, (16 << 20) - 4, (16 << 20) + (128 << 10) - 1, quint64(kSize) - 6};
    QByteArray data(kSize, '.');
    // Odd offsets get the lower-case spelling and even ones the mixed spelling. Neither equals the
    // upper-case search text, so each hit depends on ignoring case.
    for (quint64 at : needles)
        data.replace(qsizetype(at), 6, at % 2 == 0 ? "NeEdLe" : "needle");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(data), kSize);
    file.close();
    data.clear();

    HexControl control;
    ASSERT_TRUE(control.OpenFile(path, false));
    HexSearchState state;
    state.dataType = 1;
    state.matchCase = false;
    ASSERT_TRUE(state.ParseFindText("NEEDLE"));
    CHexSearch search(state, &control);
    // Each hit stays selected and the next run starts behind it, so the matches come in file
    // order.
    for (quint64 at : needles) {
        ASSERT_TRUE(search.Run(HexOperation::FindForward));
        EXPECT_EQ(control.GetSelStart(), at);
    }
    // Wrapping is not switched on, so the search fails after the last match and leaves it
    // selected.
    EXPECT_FALSE(search.Run(HexOperation::FindForward));
    // Starts at the second to last needle, because the last one is still selected and a backward
    // search looks before it.
    for (auto it = std::rbegin(needles) + 1; it != std::rend(needles); ++it) {
        ASSERT_TRUE(search.Run(HexOperation::FindBackward));
        EXPECT_EQ(control.GetSelStart(), *it);
    }
    EXPECT_FALSE(search.Run(HexOperation::FindBackward));
    // The count covers the whole file, although the cursor is at the first match by now.
    EXPECT_EQ(search.CountMatches(), 4);
    // The search reads the state it was given and not a copy, so the change applies without a new
    // CHexSearch.
    state.matchCase = true;
    EXPECT_EQ(search.CountMatches(), 0);
}

TEST(HexSearch, ReplaceAllInManyBatchesMatchesOneBatch)
{
    QByteArray data;
    // 500 groups of three bytes make 1500 bytes. Each replacement adds one, so 2000 are expected.
    for (int i = 0; i < 500; ++i)
        data += "ab-";
    QByteArray expected = data;
    expected.replace("ab", "xyz");
    // A batch of 1 writes each match alone, 7 leaves a rest of three (71 * 7 = 497), and 4096
    // takes all 500 at once. Because the replacement is longer than the match, a batch that
    // ignored the shift from earlier ones would write in the wrong place.
    for (int batch : {1, 7, 4096}) {
        HexControl control;
        control.SetBytes(data);
        control.SetInsertMode(true);
        HexSearchState state;
        state.dataType = 1;
        ASSERT_TRUE(state.ParseFindText("ab"));
        ASSERT_TRUE(state.ParseReplaceText("xyz"));
        CHexSearch search(state, &control);
        search.SetReplaceBatch(batch);
        EXPECT_EQ(search.ReplaceAll(), 500) << batch;
        EXPECT_EQ(control.GetData(0, control.GetFileLength()), expected) << batch;
        // The cursor ends behind the last replacement, at 1999, just before the final dash.
        EXPECT_EQ(control.GetCursorPos(), quint64(expected.size() - 1)) << batch;
    }
}

TEST(HexSearch, ACancelledCountStopsAtTheFirstBlockWithoutAMatch)
{
    HexControl control;
    // The only match lies 16 bytes behind the first 16 MiB block, so a count that stops after that
    // block cannot have seen it.
    control.SetBytes(QByteArray((16 << 20) + 16, 'a') + "AB");
    HexSearchState state;
    state.dataType = 1;
    ASSERT_TRUE(state.ParseFindText("AB"));
    for (bool cancel : {false, true}) {
        CHexSearch search(state, &control);
        int calls = 0;
        // Returning true from the callback asks the search to stop.
        search.SetProgress([&calls, cancel](int) {
            ++calls;
            return cancel;
        });
        // A cancelled count returns what it had found so far, which is 0 here. The run that goes
        // through finds the one match.
        EXPECT_EQ(search.CountMatches(), cancel ? 0 : 1);
        // Shows that the callback was asked at all, in both the full and the cancelled run.
        EXPECT_GT(calls, 0);
    }
}

} // namespace
