// The locator strip: its geometry as pure functions, and what it paints and where a click goes.
#include "editing/locator/Locator.h"
#include "editing/locator/LocatorGeometry.h"
#include "core/textview/ModificationRelay.h"
#include "tests/support/UiWait.h"
#include "tests/support/ViewOnDocument.h"

#include <QCoreApplication>
#include <QCursor>
#include <QMouseEvent>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

using namespace LocatorGeometry;
using LocatorGeometry::Span; // not the document span of core/types

// Checks the locator strip in two halves. The geometry functions are called directly with table
// rows and need no widget, while the widget tests put a CLocator beside a real editor view, feed
// it through its view source and matched lines callbacks, and read back pixels. The geometry test
// pins down the numbers, and the first painting test uses the same functions to find where a mark
// must be. The two tests on edits take a freshly built strip as the reference, so a strip that
// lives through changes must end up with the picture of one that never saw them.
TEST(LocatorGeometry, ScalesLinesOntoTheStripIn64Bits)
{
    struct Row {
        const char* name;
        long long line;
        long long lines;
        int height;
        Span mark;
        int caretY;
        long long lineAtY;  // the line under row mark.top
    };
    const Row rows[] = {
        {"one line", 0, 1, 100, {1, 100}, 0, 0},
        {"fewer lines than pixels: never at y 0", 0, 3, 100, {1, 33}, 0, 0},
        {"fewer lines than pixels", 2, 3, 100, {66, 33}, 66, 1},
        {"five million lines", 4'000'000, 5'000'000, 1000, {800, 1}, 800, 4'000'000},
        {"last of five million", 4'999'999, 5'000'000, 1000, {999, 1}, 999, 4'995'000},
        {"no height", 7, 100, 0, {1, 1}, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const Span mark = MarkedLine(row.line, row.lines, row.height);
        EXPECT_EQ(mark.top, row.mark.top);
        EXPECT_EQ(mark.height, row.mark.height);
        EXPECT_EQ(CaretY(row.line, row.lines, row.height), row.caretY);
        EXPECT_EQ(LineAt(mark.top, row.lines, row.height), row.lineAtY);
    }
    // A y outside the strip is held to the first or last line, so a position above or below it
    // still names a line that exists.
    EXPECT_EQ(LineAt(-5, 100, 100), 0);
    EXPECT_EQ(LineAt(500, 100, 100), 99);
    // Ten visible lines in a document of one line would give a band ten times the strip, so it is
    // cut to the strip's height.
    const Span band = VisibleBand(0, 10, 1, 100);
    EXPECT_EQ(band.top, 0);
    EXPECT_EQ(band.height, 100);
    // Fifty lines out of five million cover a hundredth of a pixel at y 200. The band is expected
    // 4 pixels tall instead, centred there: 198 to 202.
    const Span middle = VisibleBand(1'000'000, 1'000'050, 5'000'000, 1000);
    EXPECT_EQ(middle.top, 198);
    EXPECT_EQ(middle.height, 4);
}

// Adds nothing to the document fixture; it gives the widget tests a suite name of their own.
class LocatorWidget : public ViewOnDocument {};

TEST_F(LocatorWidget, PaintsMarksInTheirLanesAndClicksGoToTheLine)
{
    QString text;
    // Each line ends in a newline, so the document has 101 lines, the last one empty. That is why
    // 101 is passed to the geometry below.
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.SetText(text);
    view.resize(600, 40);  // a visible band of a few lines at the top
    view.AddMarker(50, TextViewIds::MarkerBookmark);
    view.SendEditor(QsciScintillaBase::SCI_MARKERADD, 25, TextViewIds::MarkerChangeUnsaved);
    CLocator locator;
    locator.SetViewSource([this] { return &view; });
    locator.SetMatchedLines([] { return std::make_shared<const std::vector<int>>(std::vector<int>{75}); });
    locator.resize(40, 202);
    const QImage picture = locator.grab().toImage();
    const int bookmarkY = MarkedLine(50, 101, 202).top;
    EXPECT_EQ(picture.pixelColor(6, bookmarkY + 1), QColor(200, 100, 0));
    EXPECT_EQ(picture.pixelColor(20, MarkedLine(25, 101, 202).top + 1), QColor(200, 0, 0));
    EXPECT_EQ(picture.pixelColor(33, MarkedLine(75, 101, 202).top + 1), QColor(0, 200, 200));
    EXPECT_EQ(picture.pixelColor(33, MarkedLine(60, 101, 202).top + 1), QColor(230, 230, 230));

    const QPointF at(20, bookmarkY);
    // The press is sent straight to the widget, so the strip need not be shown. At y 100 the line
    // is 100 * 101 / 202 = 50, the bookmarked one.
    QMouseEvent press(QEvent::MouseButtonPress, at, locator.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(&locator, &press);
    EXPECT_EQ(view.GetCurrentLine(), 50);
}

// After a caret or text change the strip is painted again only when what it shows changed, and then it
// shows what a new strip shows.
TEST_F(LocatorWidget, RefreshRepaintsOnlyAChangedStrip)
{
    using Sci = QsciScintillaBase;
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    view.SetText(text);
    view.resize(600, 40);
    LocatorMatchedLines matched;
    // Used for the strip under test and for each reference strip, so both have the same sources
    // and size. The callback captures the list by reference, so a list assigned later is what the
    // next call returns.
    const auto setUp = [&](CLocator& strip) {
        strip.SetViewSource([this] { return &view; });
        strip.SetMatchedLines([&matched] { return matched; });
        strip.resize(40, 202);
    };
    CLocator locator;
    setUp(locator);
    int paints = 0;
    struct PaintCounter : QObject {
        int* count;
        explicit PaintCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            *count += event->type() == QEvent::Paint ? 1 : 0;
            // Returning false lets the event go on to the strip; true would swallow the paint that
            // is being counted.
            return false;
        }
    } counter(&paints);
    locator.installEventFilter(&counter);
    // Away from the pointer, which would bring the lens.
    locator.move(400, 400);
    QCursor::setPos(0, 0);
    locator.show();
    // The first paint after show() must be over before the steps begin, or it would be counted
    // against the step where nothing changed.
    ASSERT_TRUE(UiWait::Until([&paints] { return paints > 0; }));
    const struct {
        const char* name;
        std::function<void()> change;
        // Whether the step changes something the strip shows. Steps build on each other: the caret
        // moves on from where the step before left it, and the added line pushes the earlier
        // bookmark down.
        bool repaints;
    } steps[] = {
        {"nothing changed", [] {}, false},
        {"caret moved within its line", [this] { view.GotoPos(view.GetCaret() + 2); }, false},
        {"text typed in the caret line", [this] { view.InsertText(view.GetCaret(), QStringLiteral("abc")); }, false},
        {"caret moved to another line", [this] { view.GotoPos(view.Calls().PositionFromLine(1)); }, true},
        {"bookmark added", [this] { view.AddMarker(10, TextViewIds::MarkerBookmark); }, true},
        {"line added", [this] { view.SendEditor(Sci::SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("x\n")); }, true},
        {"lines matched", [&matched] { matched = std::make_shared<const std::vector<int>>(std::vector<int>{5, 60}); }, true},
        {"scrolled", [this] { view.SendEditor(Sci::SCI_SETFIRSTVISIBLELINE, 50); }, true},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.name);
        paints = 0;
        step.change();
        locator.Refresh();
        if (step.repaints) {
            EXPECT_TRUE(UiWait::Until([&paints] { return paints > 0; }));
        } else {
            // An absence can't be waited for, so pending events are run instead. The second round
            // takes what the first one posted.
            QCoreApplication::processEvents();
            QCoreApplication::processEvents();
            EXPECT_EQ(paints, 0);
        }
        CLocator fresh;
        setUp(fresh);
        // Picture() is compared, not grab(), because grab() draws the widget anew and would hide a
        // stale picture.
        EXPECT_EQ(locator.Picture(), fresh.grab().toImage());
    }
}

struct MarkEdit {
    const char* name;
    std::function<void(CTextEditView&)> apply;
};

// The strip keeps its mark rows between paints: after each edit it paints what a new strip paints.
TEST_F(LocatorWidget, MarksStayInPlaceAfterEdits)
{
    using Sci = QsciScintillaBase;
    // Replaces the lines from first up to but not including end. Both are turned into positions
    // before the text changes, and the length -1 tells Scintilla that the text ends at its null
    // character.
    const auto replaceLines = [](CTextEditView& v, sptr_t first, sptr_t end, const char* text) {
        v.SendEditor(Sci::SCI_SETTARGETRANGE, static_cast<uptr_t>(v.Calls().PositionFromLine(first)),
                     v.Calls().PositionFromLine(end));
        v.SendEditor(Sci::SCI_REPLACETARGET, static_cast<uptr_t>(-1), reinterpret_cast<sptr_t>(text));
    };
    const MarkEdit edits[] = {
        {"bookmark added", [](CTextEditView& v) { v.AddMarker(60, TextViewIds::MarkerBookmark); }},
        {"mark deleted", [](CTextEditView& v) { v.SendEditor(Sci::SCI_MARKERDELETE, 20, TextViewIds::MarkerBookmark); }},
        {"every mark deleted", [](CTextEditView& v) { v.SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1)); }},
        {"lines put in above the marks", [](CTextEditView& v) { v.SendEditor(Sci::SCI_INSERTTEXT, 0, reinterpret_cast<sptr_t>("a\nb\nc\n")); }},
        {"marked lines deleted", [&](CTextEditView& v) { replaceLines(v, 15, 35, ""); }},
        {"marked lines replaced by as many", [&](CTextEditView& v) { replaceLines(v, 19, 32, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n"); }},
        {"same, in quiet mode", [&](CTextEditView& v) {
             QuietModifications quiet(v);
             replaceLines(v, 19, 32, "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\nm\n");
         }},
        {"line deletion undone", [&](CTextEditView& v) {
             replaceLines(v, 0, 25, "");
             v.SendEditor(Sci::SCI_UNDO);
         }},
        {"text typed in a marked line", [](CTextEditView& v) { v.SendEditor(Sci::SCI_INSERTTEXT, static_cast<uptr_t>(v.Calls().PositionFromLine(20)), reinterpret_cast<sptr_t>("abc")); }},
    };
    for (const MarkEdit& edit : edits) {
        SCOPED_TRACE(edit.name);
        QString text;
        for (int i = 0; i < 100; ++i)
            text += QStringLiteral("line %1\n").arg(i);
        view.SetText(text);
        // With the undo history empty, the undo step can only take back its own deletion and not
        // the loading of the text.
        view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
        // The view is shared by all the edits, so marks of the previous round are cleared before
        // the four known ones are set.
        view.SendEditor(Sci::SCI_MARKERDELETEALL, static_cast<uptr_t>(-1));
        view.AddMarker(20, TextViewIds::MarkerBookmark);
        view.AddMarker(31, TextViewIds::MarkerBookmark);
        view.SendEditor(Sci::SCI_MARKERADD, 25, TextViewIds::MarkerChangeUnsaved);
        view.SendEditor(Sci::SCI_MARKERADD, 40, TextViewIds::MarkerChangeSaved);
        CLocator kept;
        kept.SetViewSource([this] { return &view; });
        kept.resize(40, 202);
        // Makes the strip collect its mark rows before the edit. Without this paint it would be as
        // new as the reference, and the comparison would prove nothing.
        kept.grab();
        edit.apply(view);
        CLocator fresh;
        fresh.SetViewSource([this] { return &view; });
        fresh.resize(40, 202);
        EXPECT_EQ(kept.grab().toImage(), fresh.grab().toImage());
    }
}

} // namespace
