// Go to line, insert numbers and sort lines, on an off-screen view.
#include "editing/tools/GoToLineDlg.h"
#include "editing/tools/InsertNumberDlg.h"
#include "editing/tools/LineSortDlg.h"
#include "editing/tools/LineSorter.h"
#include "editing/tools/NumberSeries.h"

#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include "controls/ProgressDlg.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// A main window double whose active text view is the fixture's view.
class ActiveViewFrame : public NullMainFrame {
public:
    explicit ActiveViewFrame(CTextEditView* view) : m_view(view) {}
    CTextEditView* GetActiveTextView() override { return m_view; }

private:
    // Borrowed, not owned: the view has to outlive this frame.
    CTextEditView* m_view;
};

// Fixture for the line tools. Its helpers set the document's bytes and selections through raw
// editor messages and read the bytes back, so a test controls line ends, invalid UTF-8 and undo
// history exactly. The tools can find the view through the installed frame.
class LineTools : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        // Rectangles and virtual space are measured in pixels: a fixed-width font keeps columns straight.
        view.SendEditor(Sci::SCI_STYLESETFONT, Sci::STYLE_DEFAULT, "DejaVu Sans Mono");
        // Copies the default style to the other styles, so it has to come after the font is set;
        // the other way round they would keep their earlier font.
        view.SendEditor(Sci::SCI_STYLECLEARALL);
    }
    QByteArray Bytes() { return view.GetTextRangeA(0, view.GetLength()); }
    // Emptying the undo buffer makes the given text the oldest state, so an SCI_UNDO in a test can
    // take back the tool's edit but never this set-up. SCI_SETTEXT reads up to the first zero
    // byte, so the bytes must not hold one.
    void SetBytes(const QByteArray& bytes)
    {
        view.SendEditor(Sci::SCI_SETTEXT, 0, bytes.constData());
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    }
    // A rectangle between two (line, column, virtual space) corners.
    void SelectRectangle(sptr_t anchorLine, sptr_t anchorColumn, sptr_t anchorVirtual, sptr_t caretLine,
                         sptr_t caretColumn, sptr_t caretVirtual)
    {
        view.SendEditor(Sci::SCI_SETVIRTUALSPACEOPTIONS, Sci::SCVS_RECTANGULARSELECTION);
        const auto at = [this](sptr_t line, sptr_t column) {
            // Counts columns with tabs expanded, and a column past the end of the line gives the
            // line's end. A corner beyond the text therefore takes the line's last column plus
            // virtual space: column 1 and virtual 2 on "a" is two columns after the "a".
            return view.SendEditor(Sci::SCI_FINDCOLUMN, static_cast<uptr_t>(line), column);
        };
        // Each corner's position goes in before its virtual space, because setting a position puts
        // that corner's virtual space back to zero.
        view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<uptr_t>(at(anchorLine, anchorColumn)));
        view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONANCHORVIRTUALSPACE, static_cast<uptr_t>(anchorVirtual));
        view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONCARET, static_cast<uptr_t>(at(caretLine, caretColumn)));
        view.SendEditor(Sci::SCI_SETRECTANGULARSELECTIONCARETVIRTUALSPACE, static_cast<uptr_t>(caretVirtual));
    }
    // The order of these members matters: each scope is declared after the object it refers to, so
    // it is built later and destroyed earlier. The view belongs to the base class and is there
    // before the frame takes its address.
    AppSettings settings;
    SettingsScope settingsScope{settings};
    ActiveViewFrame frame{&view};
    ServiceScope<IMainFrame> installed{frame};
};

TEST_F(LineTools, GoToLine)
{
    QString text;
    for (int line = 1; line <= 100; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    view.SetText(text.chopped(1));
    // Lines 6 to 10 folded under line 5.
    view.SendEditor(Sci::SCI_SETFOLDLEVEL, 4, Sci::SC_FOLDLEVELBASE | Sci::SC_FOLDLEVELHEADERFLAG);
    for (uptr_t line = 5; line < 10; ++line)
        view.SendEditor(Sci::SCI_SETFOLDLEVEL, line, Sci::SC_FOLDLEVELBASE + 1);
    view.SendEditor(Sci::SCI_FOLDLINE, 4, Sci::SC_FOLDACTION_CONTRACT);
    ASSERT_EQ(view.SendEditor(Sci::SCI_GETLINEVISIBLE, 7), 0);

    struct Case { const char* entry; sptr_t line; };
    // Entries count from 1, the expected lines from 0. Numbers outside the range go to the nearest
    // end: "1000" gives 99 and "0" gives 0. The cases share one view, so their order matters: "-3"
    // expects 7 because " 8 " left the caret there.
    const Case cases[] = {{"50", 49}, {"1000", 99}, {"0", 0}, {"abc", 0}, {" 8 ", 7}, {"-3", 7}};
    for (const Case& c : cases) {
        CGoToLineDlg dialog(CGoToLineDlg::kResourceId, &view);
        dialog.Create();
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CGoToLineDlg::kEditId));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QString::number(view.GetCurrentLine() + 1));
        EXPECT_EQ(dialog.GetDlgItem(CGoToLineDlg::kLabelId)->property("text").toString(),
                  QStringLiteral("Line number: (1 - 100)"));
        edit->setText(QString::fromUtf8(c.entry));
        dialog.DispatchCommand(Win32xx::IDOK);
        EXPECT_FALSE(dialog.IsWindow()) << c.entry;
        EXPECT_EQ(view.GetCurrentLine(), c.line) << c.entry;
    }
    EXPECT_NE(view.SendEditor(Sci::SCI_GETLINEVISIBLE, 7), 0);
}

// The width comes from both ends of the series, so every number takes the same room: 5 to -12
// needs three characters for "-12", which makes 5 "005" with zeros. Hexadecimal digits are counted
// in pairs, with or without zeros: up to 0x100 there is room for four digits, giving "0x00FF" or
// "0x100 ". A minus sign stands before the "0x".
TEST(NumberSeriesFormat, WidthAndText)
{
    struct Case { long long first; long long last; bool hex; bool zeros; long long value; const char* text; };
    const Case cases[] = {
        {1, 10, false, false, 1, "1 "},
        {1, 10, false, false, 10, "10"},
        {1, 10, false, true, 9, "09"},
        {0, 16, true, true, 0, "0x00"},
        {0, 16, true, true, 16, "0x10"},
        {0, 16, true, false, 0, "0x0 "},
        {0, 0x100, true, true, 255, "0x00FF"},
        {0, 0x100, true, false, 0x100, "0x100 "},
        {10, 1, false, false, 1, "1 "},
        {10, 1, false, true, 1, "01"},
        {5, -5, false, false, 5, "5 "},
        {5, -5, false, true, -5, "-5"},
        {5, -12, false, true, 5, "005"},
        {1, -1, true, true, -1, "-0x01"},
        {7, 7, false, false, 7, "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatSeriesNumber(c.value, MakeNumberSeriesFormat(c.first, c.last, c.hex, c.zeros)),
                  QString::fromUtf8(c.text)) << c.first << ".." << c.last << " value " << c.value;
}

// Each row of the rectangle gets one number in place of what the rectangle covers there. In
// "countdown over text" 10, 5 and 0 replace the "b" of each "abc", padded to the width of 10:
// "a10c", "a05c", "a00c". Rows shorter than the rectangle's column are filled with spaces first,
// so "ab" becomes "ab  2" at column 4.
TEST_F(LineTools, InsertNumbersLandInPlace)
{
    struct Case {
        const char* name;
        QByteArray text;
        sptr_t anchor[3]; // line, column, virtual space
        sptr_t caret[3];
        long long initial;
        long long step;
        bool hex;
        bool zeros;
        QByteArray result;
    };
    const Case cases[] = {
        {"zero-width column", "ab\ncd\nef", {0, 1, 0}, {2, 1, 0}, 1, 1, false, false, "a1b\nc2d\ne3f"},
        {"column over text", "abc\ndef\nghi", {0, 1, 0}, {2, 2, 0}, 8, 1, false, false, "a8 c\nd9 f\ng10i"},
        {"countdown", "x\nx\nx", {0, 1, 0}, {2, 1, 0}, 10, -4, false, false, "x10\nx6 \nx2 "},
        {"countdown over text", "abc\nabc\nabc", {0, 1, 0}, {2, 2, 0}, 10, -5, false, true, "a10c\na05c\na00c"},
        {"into virtual space", "abcd\nab\n\nabcd", {0, 4, 0}, {3, 4, 0}, 1, 1, false, false, "abcd1\nab  2\n    3\nabcd4"},
        {"whole rectangle in virtual space", "a\nb", {0, 1, 2}, {1, 1, 2}, 1, 1, false, false, "a  1\nb  2"},
        {"hex with zeros", "\n\n", {0, 0, 0}, {2, 0, 0}, 254, 1, true, true, "0x00FE\n0x00FF\n0x0100"},
        {"hex padded", "-\n-\n-", {0, 0, 0}, {2, 0, 0}, 254, 1, true, false, "0xFE  -\n0xFF  -\n0x100 -"},
    };
    for (const Case& c : cases) {
        SetBytes(c.text);
        SelectRectangle(c.anchor[0], c.anchor[1], c.anchor[2], c.caret[0], c.caret[1], c.caret[2]);
        // The group is opened here, around the call, so that the one SCI_UNDO below takes back the
        // numbers of all rows together.
        view.BeginUndoAction();
        ASSERT_TRUE(InsertNumberSeries(view, c.initial, c.step, c.hex, c.zeros)) << c.name;
        view.EndUndoAction();
        EXPECT_EQ(Bytes(), c.result) << c.name;
        // A rectangle counts as one selection per line, so 1 means that it has been given up for a
        // single selection.
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETSELECTIONS), 1) << c.name;
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(Bytes(), c.text) << c.name;
    }
}

TEST_F(LineTools, InsertNumbersDialogAndStreamSelection)
{
    SetBytes("ab\ncd\nef");
    // An ordinary selection over two lines, not a rectangle: the command has to refuse it with the
    // message and leave the text alone.
    view.SetSel(0, 4);
    TestSupport::MessageCapture messages;
    EXPECT_EQ(RunInsertNumbers(&view, nullptr), 1);
    EXPECT_EQ(messages.Texts(), QStringList{QStringLiteral("Please select a rectangle block at first!")});
    EXPECT_EQ(Bytes(), "ab\ncd\nef");

    SelectRectangle(0, 2, 0, 2, 2, 0);
    CInsertNumberDlg dialog(CInsertNumberDlg::kResourceId);
    dialog.Create();
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CInsertNumberDlg::kInitialId))->setText(QStringLiteral("9"));
    // A step that is no number counts as 0, so every row gets 9. The series is then one digit
    // wide, and leading zeros add nothing to it.
    qobject_cast<QLineEdit*>(dialog.GetDlgItem(CInsertNumberDlg::kStepId))->setText(QStringLiteral("x"));
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CInsertNumberDlg::kLeadingZeroId))->click();
    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_EQ(Bytes(), "ab9\ncd9\nef9");
    // No undo group is opened by the test here: the dialog's own edits have to form a single undo
    // step.
    view.SendEditor(Sci::SCI_UNDO);
    EXPECT_EQ(Bytes(), "ab\ncd\nef");
}

// The lines are taken by value and so outlive the entries made from them; the result gets strings
// of its own.
std::vector<QString> Sorted(std::vector<QString> lines, const LineSortOptions& options)
{
    std::vector<LineSortEntry> entries;
    for (const QString& line : lines)
        entries.push_back({line, {}, 0, 0});
    // Only "less than zero" may count as before: std::sort needs equal entries to compare false
    // both ways. It also gives equal entries no fixed order, so the lines passed in should all
    // compare different.
    std::sort(entries.begin(), entries.end(),
              [&options](const LineSortEntry& a, const LineSortEntry& b) { return CompareSortEntries(a, b, options) < 0; });
    std::vector<QString> sorted;
    for (const LineSortEntry& entry : entries)
        sorted.push_back(entry.text.toString());
    return sorted;
}

TEST(LineSortCompare, StandardAndLogicalOrders)
{
    using Lines = std::vector<QString>;
    const Lines numbers{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("1")};
    EXPECT_EQ(Sorted(numbers, {}), (Lines{QStringLiteral("1"), QStringLiteral("10"), QStringLiteral("9")}));
    EXPECT_EQ(Sorted(numbers, {.logical = true}), (Lines{QStringLiteral("1"), QStringLiteral("9"), QStringLiteral("10")}));
    EXPECT_EQ(Sorted(numbers, {.logical = true, .ascending = false}),
              (Lines{QStringLiteral("10"), QStringLiteral("9"), QStringLiteral("1")}));
    EXPECT_EQ(Sorted(numbers, {.ascending = false}), (Lines{QStringLiteral("9"), QStringLiteral("10"), QStringLiteral("1")}));

    struct Case { const char* a; const char* b; int logical; };
    // Runs of digits compare by value and letters without regard to case, so "a007" equals "a7"
    // and "File2" comes before "file10". The last pair has 20 and 21 digits, too many for a 64-bit
    // integer.
    const Case cases[] = {
        {"file2", "file10", -1}, {"File2", "file10", -1}, {"a007", "a7", 0}, {"a7b", "a7c", -1},
        {"x", "x1", -1}, {"", "", 0}, {"abc", "ABC", 0}, {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CompareLogical(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.logical) << c.a << " / " << c.b;
        // Swapping the two texts must turn the sign round, and equal texts must stay at 0; a sort
        // relies on this.
        EXPECT_EQ(CompareLogical(QString::fromUtf8(c.b), QString::fromUtf8(c.a)), -c.logical) << c.b << " / " << c.a;
    }
}

TEST(LineSortCompare, KeyStartCountsTabsToTheTabWidth)
{
    struct Case { const char* text; int column; qsizetype start; };
    // In "zz\tb1" the tab fills columns 2 and 3, so column 4 is the "b" at index 3, while column 3
    // falls inside the tab and gives the tab's own index 2. A line that ends before the column
    // gives its length: "ab" at column 4 gives 2.
    const Case cases[] = {
        {"zz\tb1", 4, 3}, {"zz\tb1", 3, 2}, {"\tx", 4, 1}, {"\tx", 2, 0}, {"abcdef", 4, 4},
        {"ab", 4, 2}, {"abcd\tx", 8, 5}, {"abcd\tx", 5, 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SortKeyStart(QString::fromUtf8(c.text), c.column, 4), c.start) << c.text << " @" << c.column;
}

TEST_F(LineTools, SortLines)
{
    enum Select { All, FirstTwoLines, InsideLine, Rectangle };
    struct Case { const char* name; QByteArray text; Select select; LineSortOptions options; QByteArray result; };
    // An empty result stands for "order not fixed". A selection that ends at the start of a line
    // leaves that line out, which is why "a" stays last in "ending at a line start".
    const Case cases[] = {
        {"standard", "10\n9\n1\n", All, {}, "1\n10\n9\n"},
        {"logical", "10\n9\n1\n", All, {.logical = true}, "1\n9\n10\n"},
        {"descending", "b\nc\na\n", All, {.ascending = false}, "c\nb\na\n"},
        {"empty lines go", "b\n\na\n\n", All, {}, "a\nb\n"},
        {"ending at a line start", "c\nb\na\n", FirstTwoLines, {}, "b\nc\na\n"},
        {"inside one line", "b\na\n", InsideLine, {}, "b\na\n"},
        {"last line gains a line end", "b\na", All, {}, "a\nb\n"},
        {"invalid UTF-8 kept", "b\xff\xfe\na\xc3\n", All, {}, "a\xc3\nb\xff\xfe\n"},
        {"case-sensitive merge keeps both", "x\nX\n", All, {.caseSensitive = true, .mergeDuplicates = true}, ""},
        {"exact duplicates merge", "b\na\nb\n", All, {.caseSensitive = true, .mergeDuplicates = true}, "a\nb\n"},
        {"by column with tabs", "zz\tb1\nyy\ta2\nxx\tc0", Rectangle, {.byColumn = true}, "yy\ta2\nzz\tb1\nxx\tc0\n"},
        {"CRLF document", "b\r\na\r\n", All, {}, "a\r\nb\r\n"},
    };
    for (const Case& c : cases) {
        SetBytes(c.text);
        view.SendEditor(Sci::SCI_SETEOLMODE, c.text.contains("\r\n") ? Sci::SC_EOL_CRLF : Sci::SC_EOL_LF);
        // Set before the rectangle is made, since its columns are turned into positions with this
        // width: column 4 of "zz\tb1" is the "b" only while a tab is four wide.
        view.SendEditor(Sci::SCI_SETTABWIDTH, 4);
        switch (c.select) {
        case All: view.SetSel(0, view.GetLength()); break;
        case FirstTwoLines: view.SetSel(0, view.PositionFromLine(2)); break;
        case InsideLine: view.SetSel(0, 1); break;
        case Rectangle: SelectRectangle(0, 4, 0, 2, 5, 0); break;
        }
        SortSelectedLines(view, c.options);
        if (c.result.isEmpty()) {
            // "x" and "X" are different lines here, so both must survive the merge, in either
            // order; only the two line ends are counted.
            EXPECT_EQ(Bytes().count('\n'), 2) << c.name;
        } else {
            EXPECT_EQ(Bytes(), c.result) << c.name;
        }
        // Where the sort changed nothing, as inside one line, the undo buffer is still empty and
        // this does nothing.
        view.SendEditor(Sci::SCI_UNDO);
        EXPECT_EQ(Bytes(), c.text) << c.name;
    }
}

// Sort Lines and Remove Duplicates over many lines run under the progress dialog; its Cancel leaves the text
// as it was, with nothing to undo.
TEST_F(LineTools, ACancelledSortOfManyLinesLeavesTheText)
{
    QByteArray text;
    // The numbers repeat every 1,000 lines, so each of the 1,000 different lines occurs 300 times
    // and the merging pass has real duplicates to remove.
    for (int i = 300000; i > 0; --i)
        text += "line " + QByteArray::number(i % 1000) + "\n";
    for (const bool merge : {false, true}) {
        SetBytes(text);
        view.SetSel(0, view.GetLength());
        // Arranged before the sort starts, because SortSelectedLines comes back only when the sort
        // is over and the dialog can be clicked only meanwhile.
        UiWait::When([] { return CProgressDlg::GetCurrent() != nullptr; },
                     [] { qobject_cast<QAbstractButton*>(CProgressDlg::GetCurrent()->GetDlgItem(Win32xx::IDCANCEL))->click(); });
        SortSelectedLines(view, {.mergeDuplicates = merge});
        EXPECT_EQ(Bytes(), text) << merge;
        EXPECT_FALSE(view.Calls().CanUndo()) << merge;
    }
    // Workers of the cancelled sorts must have ended before the fixture is torn down.
    EXPECT_TRUE(WaitForProgressWorkers(20000));
}

TEST_F(LineTools, SortLinesSelectionAfterwards)
{
    SetBytes("c\nb\na\nrest");
    // The anchor is after the caret, a selection made upwards. The sort has to keep that
    // direction: the caret stays at 0 and the anchor at 6, the start of "rest".
    view.SetSel(view.PositionFromLine(3), 0);
    SortSelectedLines(view, {});
    EXPECT_EQ(Bytes(), "a\nb\nc\nrest");
    EXPECT_EQ(view.GetCaret(), 0);
    EXPECT_EQ(view.GetAnchor(), 6);

    // A rectangle reaching past a short line pads it first; one Undo takes the padding away too.
    SetBytes("bb\na\ncc");
    // The rectangle covers column 1 of each line, and "a" ends before its right edge, so it
    // becomes "a ". Its key is then a space, which sorts before "b" and "c".
    SelectRectangle(0, 1, 0, 2, 2, 0);
    SortSelectedLines(view, {.byColumn = true});
    EXPECT_EQ(Bytes(), "a \nbb\ncc\n");
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETSELECTIONMODE), Sci::SC_SEL_RECTANGLE);
    EXPECT_EQ(view.LineFromPosition(view.SendEditor(Sci::SCI_GETRECTANGULARSELECTIONANCHOR)), 0);
    EXPECT_EQ(view.LineFromPosition(view.SendEditor(Sci::SCI_GETRECTANGULARSELECTIONCARET)), 2);
    view.SendEditor(Sci::SCI_UNDO);
    EXPECT_EQ(Bytes(), "bb\na\ncc");
}

TEST_F(LineTools, SortDialogOptions)
{
    SetBytes("b\na\n");
    SelectRectangle(0, 0, 0, 1, 1, 0);
    CLineSortDlg dialog(CLineSortDlg::kResourceId);
    dialog.Create();
    // The rectangle made before the dialog was created is what turns sorting by column on.
    EXPECT_TRUE(dialog.Options().byColumn);
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CLineSortDlg::kByColumnId))->isChecked());
    EXPECT_TRUE(qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CLineSortDlg::kAscendingId))->isChecked());
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CLineSortDlg::kDescendingId))->click();
    qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CLineSortDlg::kMergeId))->click();
    EXPECT_FALSE(dialog.Options().ascending);
    EXPECT_TRUE(dialog.Options().mergeDuplicates);
    // An ordinary selection replaces the rectangle before OK. Descending order leaves "b", "a" as
    // they are, whereas an ascending sort would have swapped them, so the unchanged text shows
    // that the clicked option was used.
    view.SetSel(0, view.GetLength());
    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_EQ(Bytes(), "b\na\n");
    EXPECT_FALSE(dialog.IsWindow());
}

} // namespace
