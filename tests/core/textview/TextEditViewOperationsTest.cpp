// Text view operations chosen for risk: text ranges, selection, line counts, markers, braces, target search.
#include "core/document/Document.h"
#include "core/textview/TextEditView.h"
#include "platform/EscapedBytes.h"
#include "platform/hexview/HexControl.h"
#include "tests/support/ViewOnDocument.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QDrag>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Sci = QsciScintillaBase;

using Operations = ViewOnDocument;

// Bytes as the table writes them: every byte that is not UTF-8 escaped, NULs included.
template <std::size_t N>
QString Escaped(const char (&bytes)[N])
{
    return BytesToEscapedText(QByteArrayView(bytes, N - 1));
}

// A point inside the character at a position, in the view's viewport.
QPoint PointOf(CTextEditView& v, sptr_t position)
{
    const ScintillaCalls calls = v.Calls();
    return {calls.PointXFromPosition(position) + 1, calls.PointYFromPosition(position) + 2};
}

// A drag of the selection started as the mouse starts one, a press inside it at the position and a move; the
// data the drag carries. (The offscreen platform runs no drag: it ends at once, its data left behind.)
std::unique_ptr<QMimeData> DragSelection(CTextEditView& v, sptr_t inside)
{
    v.show();
    const QPoint from = PointOf(v, inside);
    QTest::mousePress(v.viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(v.viewport(), from + QPoint(40, 40));
    auto copy = std::make_unique<QMimeData>();
    const QList<QDrag*> drags = v.findChildren<QDrag*>();
    EXPECT_FALSE(drags.isEmpty()) << "no drag started";
    if (!drags.isEmpty() && drags.back()->mimeData() != nullptr) {
        const QMimeData& carried = *drags.back()->mimeData();
        for (const QString& format : carried.formats())
            copy->setData(format, carried.data(format));
    }
    QTest::mouseRelease(v.viewport(), Qt::LeftButton, {}, from + QPoint(40, 40));
    for (QDrag* drag : drags)
        delete drag;
    return copy;
}

// A drop from another program at a position, as the window system delivers it: enter, move, drop.
void DropFromAnotherProgram(CTextEditView& v, const QMimeData& data, sptr_t at, Qt::DropAction action)
{
    const QPoint point = PointOf(v, at);
    QDragEnterEvent enter(point, action, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.viewport(), &enter);
    QDragMoveEvent move(point, action, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.viewport(), &move);
    QDropEvent drop(QPointF(point), action, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(v.viewport(), &drop);
    EXPECT_TRUE(drop.isAccepted());
}

TEST_F(Operations, TextRangesAndUtf8Lengths)
{
    view.SetText(QStringLiteral("0123456789abcdefghijklmnopqrstuvwxyzABCD"));
    EXPECT_EQ(view.GetTextRange(0, 40, 15), QStringLiteral("0123456789abcde"));
    EXPECT_TRUE(view.GetTextRange(5, 5).isEmpty());
    EXPECT_EQ(view.GetTextRangeA(38, 99), QByteArray("CD"));
    view.SetText(QString());
    EXPECT_EQ(view.AddText(QStringLiteral("é")), 2);
    EXPECT_EQ(view.AddText(QStringLiteral("€")), 3);
    EXPECT_EQ(view.GetText(), QStringLiteral("é€"));
    view.SetText(QStringLiteral("first\r\nsecond"));
    EXPECT_EQ(view.GetLineText(0), QStringLiteral("first"));
    EXPECT_EQ(view.GetLineText(0, true), QStringLiteral("first\r\n"));
    EXPECT_EQ(view.LineLength(0), 7);
    EXPECT_EQ(view.LineLengthNoEol(0), 5);
}

TEST_F(Operations, SelectionSaveRestoreAndLineCounts)
{
    view.SetText(QStringLiteral("l0\nl1\nl2\nl3\nl4\nl5\n"));
    const sptr_t line3 = view.PositionFromLine(3);
    const sptr_t line5 = view.PositionFromLine(5);
    EXPECT_EQ(view.GetSelectedLineCount(), 0);
    view.SetSel(line3, line5);
    EXPECT_EQ(view.GetSelectedLineCount(), 2); // caret at the start of the last line
    view.SetSel(line5, line3);
    EXPECT_EQ(view.GetSelectedLineCount(), 3);
    view.SetSel(line3, line3 + 1);
    EXPECT_EQ(view.GetSelectedLineCount(), 1);

    view.SetSel(2, 7);
    view.SaveSelection();
    view.SetSel(0, 0);
    view.RestoreSelection();
    EXPECT_EQ(view.GetAnchor(), 2);
    EXPECT_EQ(view.GetCaret(), 7);
    view.SetSel(4, 4);
    view.SaveSelection(); // an empty saved selection restores nothing
    view.SetSel(1, 3);
    view.RestoreSelection();
    EXPECT_EQ(view.GetCaret(), 3);
}

TEST_F(Operations, WordQueries)
{
    view.SetText(QStringLiteral("alpha beta_2 (gamma)"));
    EXPECT_EQ(view.GetWordAt(8), QStringLiteral("beta_2"));
    view.GotoPos(15);
    EXPECT_EQ(view.GetWordAtCaret(), QStringLiteral("gamma"));
    EXPECT_TRUE(view.SelectWordAtCaret());
    EXPECT_EQ(view.GetSelOrWordText(false), QStringLiteral("gamma"));
    view.GotoPos(13); // on the space-less bracket boundary
    EXPECT_EQ(view.GetSelOrWordText(true), QString());
    EXPECT_FALSE(view.SelectWordAt(5) && view.GetSelOrWordText(false).isEmpty());
}

TEST_F(Operations, BraceMatchingAndBlockSelection)
{
    view.SetText(QStringLiteral("f(a[1], {b}) x"));
    struct Case {
        sptr_t position;
        sptr_t bracket, match;
    };
    const Case cases[] = {
        {2, 1, 11},  // after "(": the bracket before the caret
        {1, 1, 11},  // on "(": nothing before is a bracket, the one at the caret
        {12, 11, 1}, // after ")"
        {5, 5, 3},   // on "]" after a non-bracket
        {14, -1, -1},
    };
    for (const Case& c : cases) {
        view.GotoPos(c.position);
        sptr_t bracket = 0;
        sptr_t match = 0;
        view.FindMatchingBrace(bracket, match);
        EXPECT_EQ(bracket, c.bracket) << c.position;
        EXPECT_EQ(match, c.match) << c.position;
    }
    view.GotoPos(1);
    view.SelectBlock();
    EXPECT_EQ(view.GetAnchor(), 1);
    EXPECT_EQ(view.GetCaret(), 12);
    view.GotoPos(12); // after ")": the position before the caret; both brackets inside
    view.SelectBlock();
    EXPECT_EQ(view.GetAnchor(), 12);
    EXPECT_EQ(view.GetCaret(), 1);
    view.GotoPos(3);
    EXPECT_TRUE(view.HighlightMatchingBrace());
    view.SetText(QStringLiteral("(("));
    view.GotoPos(1);
    EXPECT_TRUE(view.HighlightMatchingBrace()); // a bracket without a match still counts as found
}

TEST_F(Operations, MarkersToggleAndWrap)
{
    view.SetText(QStringLiteral("a\nb\nc\nd\n"));
    view.AddMarker(1, 24);
    view.AddMarker(1, 24); // already there: not added again
    EXPECT_EQ(doc.GetBookmarkCount(), 1);
    view.SendEditor(Sci::SCI_MARKERADD, 1, 24);
    view.ToggleMarker(1, 24); // marked twice: both go
    EXPECT_FALSE(view.HasMarker(1, 24));
    EXPECT_EQ(doc.GetBookmarkCount(), -1);
    view.GotoPos(view.PositionFromLine(2));
    view.ToggleMarker(-1, 24);
    EXPECT_TRUE(view.HasMarker(2, 24));
    view.AddMarker(0, 24);
    view.GotoNextMarker(true, 24); // from line 2: wraps to line 0
    EXPECT_EQ(view.GetCurrentLine(), 0);
    view.GotoNextMarker(false, 24); // from line 0 backwards: wraps to line 2
    EXPECT_EQ(view.GetCurrentLine(), 2);
    view.InvertBookmarks();
    EXPECT_FALSE(view.HasMarker(0, 24));
    EXPECT_TRUE(view.HasMarker(1, 24));
    view.DeleteAllMarkers(24);
    EXPECT_EQ(doc.GetBookmarkCount(), 0);
}

TEST_F(Operations, ALineThatGatheredCopiesOfItsBookmarkLosesThemAllOnEveryRoad)
{
    // Deleting the line ends between bookmarked lines leaves their copies on the line they join.
    const struct {
        const char* road;
        std::function<void(CTextEditView&)> clear;
        int bookmarksAfter; // Invert marks the lines that had none
    } roads[] = {
        {"toggle", [](CTextEditView& v) { v.ToggleMarker(0, 24); }, 0},
        {"invert", [](CTextEditView& v) { v.InvertBookmarks(); }, 2},
        {"delete the bookmarks", [](CTextEditView& v) { v.DeleteBookmarks({0}); }, 0},
        {"delete the line", [](CTextEditView& v) { v.DeleteLine(0); }, 0},
    };
    for (const auto& r : roads) {
        SCOPED_TRACE(r.road);
        view.SetText(QStringLiteral("a\nb\nc\nd\n"));
        view.DeleteAllMarkers(24);
        for (const sptr_t line : {0, 1, 2})
            view.AddMarker(line, 24);
        view.Calls().SetTargetRange({1, 4});
        view.Calls().ReplaceTarget("");
        ASSERT_EQ(view.GetLineText(0), QStringLiteral("ac"));
        ASSERT_TRUE(view.HasMarker(0, 24));
        r.clear(view);
        EXPECT_FALSE(view.HasMarker(0, 24));
        int marked = 0;
        for (sptr_t line = 0; line < view.GetLineCount(); ++line)
            marked += view.HasMarker(line, 24) ? 1 : 0;
        EXPECT_EQ(marked, r.bookmarksAfter);
        EXPECT_EQ(doc.GetBookmarkCount(), r.bookmarksAfter);
    }
}

// Copy, Cut, Copy Line and a drag hand out the text whole: Scintilla's own copy makes each NUL a space, its drag
// ends the text at the first one, and its own paste of a rectangle or over several selections stops at one. A
// drop moves or copies every byte, within the view, between the two views of a split and from another
// program; bytes that are not UTF-8 (shown here as escaped bytes) go from view to view as they are.
TEST_F(Operations, CopyAndPasteCarryTheTextAndTheRectangle)
{
    // The other view of a split: the same document.
    CTextEditView half;
    half.Create();
    half.resize(600, 400);
    half.Calls().SetDocPointer(view.Calls().DocPointer());
    half.show();
    std::unique_ptr<QMimeData> dragged;
    // A drag of the selection made by select, from inside it, dropped at a position of the view or the other half.
    const auto drag = [&dragged](std::function<void(CTextEditView&)> select, sptr_t inside) {
        return [select, inside, &dragged](CTextEditView& v) {
            select(v);
            dragged = DragSelection(v, inside);
        };
    };
    const auto drop = [&dragged](CTextEditView* into, bool move) {
        return [into, move, &dragged](CTextEditView& v, sptr_t at) {
            CTextEditView& target = into != nullptr ? *into : v;
            ASSERT_TRUE(dragged != nullptr);
            EXPECT_TRUE(target.DropText(*dragged, PointOf(target, at), move, &v));
        };
    };
    const auto fromAnotherProgram = [](QString text) {
        return [text](CTextEditView&) { QGuiApplication::clipboard()->setText(text); };
    };
    const auto dropOfTheClipboard = [](CTextEditView* into, Qt::DropAction action) {
        return [into, action](CTextEditView& v, sptr_t at) {
            QMimeData data;
            data.setText(QGuiApplication::clipboard()->text());
            DropFromAnotherProgram(into != nullptr ? *into : v, data, at, action);
        };
    };
    const auto lineOne = [](CTextEditView& v) { v.SetSel(0, 11); };
    const auto rectangleOfTwoColumns = [](CTextEditView& v) {
        v.Calls().Call(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, 0);
        v.Calls().Call(Sci::SCI_SETRECTANGULARSELECTIONCARET, 6);
    };
    const QString nulLines = QStringLiteral(u"ab\0cd ef\0gh\nline2 \0x\n");
    const auto rectangle = [](sptr_t anchor, sptr_t caret) {
        return [anchor, caret](CTextEditView& v) {
            v.Calls().Call(Sci::SCI_SETRECTANGULARSELECTIONANCHOR, static_cast<uptr_t>(anchor));
            v.Calls().Call(Sci::SCI_SETRECTANGULARSELECTIONCARET, static_cast<uptr_t>(caret));
            v.Calls().Copy();
        };
    };
    // Two selections (the first the main one), pasted into each or once at the main one's start.
    const auto twoSelections = [](int multiPaste, Span first, Span second) {
        return [=](CTextEditView& v) {
            v.Calls().SetMultiPaste(multiPaste);
            v.Calls().SetSelection(first.end, first.start);
            v.Calls().AddSelection(second.end, second.start);
            v.SendEditor(Sci::SCI_SETMAINSELECTION, 0);
        };
    };
    const auto streamOfNul = [](CTextEditView& v) { v.SetSel(0, 3); v.Calls().Copy(); };
    const struct {
        const char* kind;
        QString text;
        std::function<void(CTextEditView&)> copy;
        sptr_t pasteAt;
        QString copied;
        QString after;
        std::function<void(CTextEditView&)> select = nullptr; // instead of a caret at pasteAt
        std::function<void(CTextEditView&, sptr_t)> paste = nullptr; // instead of a paste at pasteAt
    } cases[] = {
        {"stream", QStringLiteral("ab\ncd\n"), [](CTextEditView& v) { v.SetSel(1, 4); v.Calls().Copy(); }, 6,
         QStringLiteral("b\nc"), QStringLiteral("ab\ncd\nb\nc")},
        {"rectangle", QStringLiteral("ab\ncd\n"), rectangle(0, 4), 2, QStringLiteral("a\nc\n"), QStringLiteral("aba\ncdc\n")},
        {"stream holding a NUL", QStringLiteral(u"a\0b\ncd\n"), [](CTextEditView& v) { v.SetSel(0, 3); v.Calls().Copy(); }, 7,
         QStringLiteral(u"a\0b"), QStringLiteral(u"a\0b\ncd\na\0b")},
        {"Cut of a stream holding a NUL", QStringLiteral(u"a\0b\ncd\n"), [](CTextEditView& v) { v.SetSel(0, 3); v.Calls().Cut(); },
         4, QStringLiteral(u"a\0b"), QStringLiteral(u"\ncd\na\0b")},
        {"rectangle holding NULs", QStringLiteral(u"a\0\nc\0\n"), rectangle(0, 5), 2, QStringLiteral(u"a\0\nc\0\n"),
         QStringLiteral(u"a\0a\0\nc\0c\0\n")},
        {"rectangle holding NULs past the end, a short line padded", QStringLiteral(u"a\0\nc\0\nzzzz"), rectangle(0, 5), 10,
         QStringLiteral(u"a\0\nc\0\n"), QStringLiteral(u"a\0\nc\0\nzzzza\0\n    c\0")},
        {"stream holding a NUL into each of two carets", QStringLiteral(u"a\0b\nxy\nzw"), streamOfNul, 0, QStringLiteral(u"a\0b"),
         QStringLiteral(u"a\0b\nxa\0by\nza\0bw"), twoSelections(Sci::SC_MULTIPASTE_EACH, {5, 5}, {8, 8})},
        {"stream holding a NUL into each of two selections", QStringLiteral(u"a\0b\nxy\nzw"), streamOfNul, 0,
         QStringLiteral(u"a\0b"), QStringLiteral(u"a\0b\na\0b\na\0bw"), twoSelections(Sci::SC_MULTIPASTE_EACH, {4, 6}, {7, 8})},
        {"stream holding a NUL once over two selections", QStringLiteral(u"a\0b\nxy\nzw"), streamOfNul, 0,
         QStringLiteral(u"a\0b"), QStringLiteral(u"a\0b\na\0b\nw"), twoSelections(Sci::SC_MULTIPASTE_ONCE, {4, 6}, {7, 8})},
        {"Copy Line of a line holding a NUL", QStringLiteral(u"a\0b\ncd\n"),
         [](CTextEditView& v) { v.SetSel(1, 1); v.Calls().LineCopy(); }, 7, QStringLiteral(u"a\0b\n"),
         QStringLiteral(u"a\0b\ncd\na\0b\n")},
        {"drag of a line holding NULs to the end of the next", nulLines, drag(lineOne, 5), 20,
         QStringLiteral(u"ab\0cd ef\0gh"), QStringLiteral(u"\nline2 \0xab\0cd ef\0gh\n"), nullptr, drop(nullptr, true)},
        {"Ctrl+drag of a line holding NULs to the end of the next", nulLines, drag(lineOne, 5), 20,
         QStringLiteral(u"ab\0cd ef\0gh"), QStringLiteral(u"ab\0cd ef\0gh\nline2 \0xab\0cd ef\0gh\n"), nullptr,
         drop(nullptr, false)},
        {"drag of a line holding NULs onto itself", nulLines, drag(lineOne, 5), 8, QStringLiteral(u"ab\0cd ef\0gh"),
         nulLines, nullptr, drop(nullptr, true)},
        {"drag of a line holding NULs into the other half of a split", nulLines, drag(lineOne, 5), 20,
         QStringLiteral(u"ab\0cd ef\0gh"), QStringLiteral(u"\nline2 \0xab\0cd ef\0gh\n"), nullptr, drop(&half, true)},
        {"Ctrl+drag of a line holding NULs into the other half of a split", nulLines, drag(lineOne, 5), 12,
         QStringLiteral(u"ab\0cd ef\0gh"), QStringLiteral(u"ab\0cd ef\0gh\nab\0cd ef\0ghline2 \0x\n"), nullptr,
         drop(&half, false)},
        {"drag of a rectangle holding NULs to the end of its first line", QStringLiteral(u"a\0b\nc\0d\n"),
         drag(rectangleOfTwoColumns, 1), 3, QStringLiteral(u"a\0\nc\0\n"), QStringLiteral(u"ba\0\ndc\0\n"), nullptr,
         drop(nullptr, true)},
        {"Ctrl+drag of a rectangle holding NULs past the end", QStringLiteral(u"a\0b\nc\0d\n"),
         drag(rectangleOfTwoColumns, 1), 8, QStringLiteral(u"a\0\nc\0\n"), QStringLiteral(u"a\0b\nc\0d\na\0\nc\0"),
         nullptr, drop(&half, false)},
        {"drag of bytes that are not UTF-8", Escaped("\xE9\xFF\xFE x \xC3\n\xE2\x82 \0y\n"),
         drag([](CTextEditView& v) { v.SetSel(0, 8); }, 1), 14, QStringLiteral(u"\uFFFD\uFFFD\uFFFD x \uFFFD\n"),
         Escaped("\xE2\x82 \0y\n\xE9\xFF\xFE x \xC3\n"), nullptr, drop(nullptr, true)},
        {"drop of text holding a NUL from another program", nulLines, fromAnotherProgram(QStringLiteral(u"1\0\r\n2")),
         20, QStringLiteral(u"1\0\r\n2"), QStringLiteral(u"ab\0cd ef\0gh\nline2 \0x1\0\n2\n"), nullptr,
         dropOfTheClipboard(nullptr, Qt::MoveAction)},
        {"drop from another program into the other half", nulLines, fromAnotherProgram(QStringLiteral(u"\0")), 0,
         QStringLiteral(u"\0"), QStringLiteral(u"\0ab\0cd ef\0gh\nline2 \0x\n"), nullptr,
         dropOfTheClipboard(&half, Qt::CopyAction)},
        {"paste of bytes that are not UTF-8", Escaped("a\xE9\0\xC3\n"),
         [](CTextEditView& v) { v.SetSel(0, 4); v.Calls().Copy(); }, 5, QStringLiteral(u"a\uFFFD\0\uFFFD"),
         Escaped("a\xE9\0\xC3\na\xE9\0\xC3")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        dragged.reset();
        view.Calls().SetText(EscapedTextToBytes(c.text));
        c.copy(view);
        EXPECT_EQ(dragged != nullptr ? dragged->text() : QGuiApplication::clipboard()->text(), c.copied);
        if (c.select)
            c.select(view);
        else if (!c.paste)
            view.Calls().Call(Sci::SCI_SETEMPTYSELECTION, static_cast<uptr_t>(c.pasteAt));
        if (c.paste)
            c.paste(view, c.pasteAt);
        else
            view.Calls().Paste();
        view.Calls().SetMultiPaste(Sci::SC_MULTIPASTE_EACH);
        EXPECT_EQ(BytesToEscapedText(view.Calls().StringOfRange({0, view.Calls().Length()})), c.after);
        // A drag or a drop is one step to undo.
        if (c.paste && c.after != c.text) {
            view.Calls().Undo();
            EXPECT_EQ(BytesToEscapedText(view.Calls().StringOfRange({0, view.Calls().Length()})), c.text);
        }
    }
}

// Text copied in a text view and pasted into a hex view goes in as the document's bytes: NULs and bytes that
// are not UTF-8 as they are, not as the plain text's replacement characters.
TEST_F(Operations, AHexViewPastesTheBytesATextViewCopied)
{
    const struct {
        const char* kind;
        QByteArray text;
        std::function<void(CTextEditView&)> copy;
        QByteArray pasted;
    } cases[] = {
        {"stray bytes and a NUL", QByteArray("a\xFF\xFE\xE9" "b\xC3 \0c\xE2\x82\n", 12),
         [](CTextEditView& v) { v.SetSel(0, 11); v.Calls().Copy(); }, QByteArray("a\xFF\xFE\xE9" "b\xC3 \0c\xE2\x82", 11)},
        {"Cut of a character and a cut one", QByteArray("\xE2\x82\xAC\xE2\x82"),
         [](CTextEditView& v) { v.SetSel(0, 5); v.Calls().Cut(); }, QByteArray("\xE2\x82\xAC\xE2\x82")},
        {"Copy Line of a line holding a NUL", QByteArray("\xE9\0x\n", 4),
         [](CTextEditView& v) { v.SetSel(1, 1); v.Calls().LineCopy(); }, QByteArray("\xE9\0x\n", 4)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        view.Calls().SetText(c.text);
        c.copy(view);
        Platform::HexControl hex;
        hex.SetBytes(QByteArray());
        hex.SetInsertMode(true);
        ASSERT_TRUE(hex.CBPaste());
        EXPECT_EQ(hex.GetData(0, 100), c.pasted);
    }
}

// Up and Down after a paste or a replacement of the selection go on from the column the caret was left at.
TEST_F(Operations, APasteOrReplacementLeavesUpAndDownTheCaretsNewColumn)
{
    const QByteArray pasted("Q\nZ");
    const struct {
        const char* road;
        std::function<void(CTextEditView&)> write;
    } roads[] = {
        {"paste", [](CTextEditView& v) { v.PasteClipboard(); }},
        {"paste step", [](CTextEditView& v) { v.SendEditor(Sci::SCI_PASTE); }},
        {"replacement", [&pasted](CTextEditView& v) { v.ReplaceSelection(pasted); }},
        {"replacement step",
         [&pasted](CTextEditView& v) { v.SendEditor(Sci::SCI_REPLACESEL, 0, reinterpret_cast<sptr_t>(pasted.constData())); }},
    };
    for (const auto& road : roads) {
        SCOPED_TRACE(road.road);
        view.SetText(QStringLiteral("alpha\nbeta\ngamma\n"));
        QGuiApplication::clipboard()->setText(QString::fromLatin1(pasted));
        view.Calls().Call(Sci::SCI_SETEMPTYSELECTION, 5);
        view.Calls().Call(Sci::SCI_CHOOSECARETX);
        road.write(view);
        view.Calls().Call(Sci::SCI_LINEDOWN);
        EXPECT_EQ(view.LineFromPosition(view.GetCaret()), 2);
        EXPECT_EQ(view.Calls().Call(Sci::SCI_GETCOLUMN, static_cast<uptr_t>(view.GetCaret())), 1);
    }
}

TEST_F(Operations, TargetSearchEscapesOnlyWithoutRegex)
{
    view.SetText(QStringLiteral("a\tb a\\tb"));
    view.SendEditor(Sci::SCI_SETSEARCHFLAGS, 0);
    EXPECT_EQ(view.SearchInTarget(QStringLiteral("a\\tb"), 0, view.GetLength()), 0);
    view.SendEditor(Sci::SCI_SETSEARCHFLAGS, Sci::SCFIND_REGEXP | Sci::SCFIND_CXX11REGEX);
    EXPECT_EQ(view.SearchInTarget(QStringLiteral("a\\\\tb"), 0, view.GetLength()), 4);
    view.SendEditor(Sci::SCI_SETSEARCHFLAGS, 0);
    EXPECT_EQ(view.ReplaceTarget(QStringLiteral("\\n"), 1, 2), 1);
    EXPECT_EQ(view.GetLineText(1), QStringLiteral("b a\\tb"));
}

TEST_F(Operations, LineEditing)
{
    view.SetText(QStringLiteral("text \t \nmore"));
    view.TrimTrailingSpaces(0);
    EXPECT_EQ(view.GetLineText(0), QStringLiteral("text"));

    view.SetText(QStringLiteral("one\ntwo\nthree"));
    view.SetSel(view.PositionFromLine(1), 1); // caret before the anchor
    view.InsertAtLineEnds(QStringLiteral(";"));
    EXPECT_EQ(view.GetText(), QStringLiteral("one;\ntwo;\nthree"));
    EXPECT_EQ(view.GetCaret(), 0);
    EXPECT_EQ(view.GetAnchor(), view.PositionFromLine(2));

    view.SendEditor(Sci::SCI_SETUSETABS, 0);
    view.SetText(QStringLiteral("    body"));
    view.SetSel(6, 8);
    view.SetLineIndent(0, 8);
    EXPECT_EQ(view.GetAnchor(), 10);
    EXPECT_EQ(view.GetCaret(), 12);
    view.SetLineIndent(0, 2);
    EXPECT_EQ(view.GetAnchor(), 4);
}

TEST_F(Operations, EnsureLineVisibleCenteredScrollsOnlyOffScreenLines)
{
    QString text;
    for (int i = 0; i < 500; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.SetText(text);
    view.show();
    const sptr_t onScreen = view.SendEditor(Sci::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 4);
    view.EnsureLineVisibleCentered(2);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETFIRSTVISIBLELINE), 0);
    view.EnsureLineVisibleCentered(300);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETFIRSTVISIBLELINE), 300 - onScreen + onScreen / 2);
}

} // namespace
