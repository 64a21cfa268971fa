// Marks over the visible lines: occurrence highlights, hyperlinks, colour preview and line markers.
#include "core/settings/AppSettings.h"
#include "core/document/Document.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/SimpleEditView.h"
#include "core/textview/TextEditView.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// The document is declared before the view, so the view is destroyed first and can still reach its
// document while it goes.
class Highlights : public ::testing::Test {
protected:
    // The link is made from both sides: the view learns its document, and the document gets the
    // view at index 0. The size gives the view visible lines, which is where the marks are set.
    void SetUp() override
    {
        view.Create();
        view.resize(600, 300);
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
    }
    // Finds the nth occurrence, counted from 0, and gives -1 when the text does not occur. The
    // result is an index into a QString used as a Scintilla byte position, which agree only as
    // long as the test texts are plain ASCII.
    sptr_t At(const QString& text, int nth = 0)
    {
        const QString all = view.GetText();
        qsizetype at = -1;
        // Each round starts one past the last hit, and the first at 0. In "foo bar foo\nfoobar
        // foo\n" the hits for "foo" are 0, 8, 12 and 19, so the one inside "foobar" counts too.
        for (int i = 0; i <= nth; ++i)
            at = all.indexOf(text, at + 1);
        return at;
    }
    CDocument doc{DocSaved, QString(), true};
    CTextEditView view;
};

TEST_F(Highlights, ColourPreviewTable)
{
    struct Case {
        const char* text;
        const char* hover;
        int colour; // -1: nothing shown
    };
    // Colours are in Scintilla's order, red in the lowest byte: rgb(0,128,1) is 0x018000 and
    // #00ff80 is 0x80FF00. The rows with -1 cover a missing third value, a bracket too far off,
    // four hex digits and a missing "#".
    const Case cases[] = {
        {"c = RGB(255, 0, 0);", "RGB", 0x0000FF},
        {"c = rgb(0,128,1);", "rgb", 0x018000},
        {"c = RGB(255, 0);", "RGB", -1},
        {"c = RGB(255,      0,           0);", "RGB", -1}, // closing bracket 20 or more away
        {"color: #f00;", "f00", 0x0000FF},
        {"color: #ff0000;", "ff0000", 0x0000FF},
        {"color: #00ff80;", "00ff80", 0x80FF00},
        {"color: #ff00;", "ff00", -1},
        {"color: f00;", "f00", -1},
    };
    for (const Case& c : cases) {
        view.SetText(QString::fromLatin1(c.text));
        // One past the start puts the hover inside the word: "rgb" starts at 4 in its row, so the
        // position is 5.
        const sptr_t at = At(QString::fromLatin1(c.hover)) + 1;
        const bool shown = view.PreviewColourAt(at);
        EXPECT_EQ(shown, c.colour >= 0) << c.text;
        EXPECT_EQ(view.HasIndicatorAt(at, 23), c.colour >= 0) << c.text;
        if (c.colour >= 0) {
            EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETFORE, 23), c.colour) << c.text;
        }
        // The end of the dwell has to take the mark away, or it could still be there for the next
        // row.
        view.OnDwellEnd();
        EXPECT_FALSE(view.HasIndicatorAt(at, 23));
    }
    view.SetText(QStringLiteral("x = RGB(1, 2, 3) + 1"));
    // The call runs from 4 to its bracket at 15, and the "+" at 17 lies outside the mark.
    view.PreviewColourAt(At(QStringLiteral("RGB")));
    EXPECT_TRUE(view.HasIndicatorAt(At(QStringLiteral(")")), 23)); // the whole call, bracket included
    EXPECT_FALSE(view.HasIndicatorAt(At(QStringLiteral("+")), 23));
}

TEST_F(Highlights, DoubleClickHighlightsAndAClickClears)
{
    view.SetText(QStringLiteral("foo bar foo\nfoobar foo\n"));
    // Position 1 is inside the first "foo", so the double click takes that word.
    view.GotoPos(1);
    view.OnDoubleClick();
    EXPECT_EQ(doc.Highlights().count(QStringLiteral("foo")), 1u);
    EXPECT_EQ(view.GetHighlightAt(At(QStringLiteral("foo"), 1)), 21);
    EXPECT_EQ(view.GetHighlightAt(At(QStringLiteral("foobar"))), 0); // whole words only
    EXPECT_EQ(view.GetHighlightAt(At(QStringLiteral("bar"))), 0);

    // Editing a marked word removes its mark on the next update.
    const sptr_t second = At(QStringLiteral("foo"), 1);
    // Turns the "foo" at 8 into "fxoo". The highlight is still registered in the document, so the
    // refresh has to drop this mark and keep the one at 0.
    view.InsertText(second + 1, QStringLiteral("x"));
    view.RefreshIndicators();
    EXPECT_EQ(view.GetHighlightAt(second), 0);
    EXPECT_EQ(view.GetHighlightAt(At(QStringLiteral("foo"))), 21);

    SCNotification click;
    click.nmhdr.code = SCN_INDICATORCLICK_CODE;
    click.position = At(QStringLiteral("foo"));
    view.OnNotifyReflect(click);
    EXPECT_TRUE(doc.Highlights().empty());
    // After the edit the third hit is the last whole word, at 20. Its mark goes too, though the
    // click was on the first: a click clears the word, not one occurrence.
    EXPECT_EQ(view.GetHighlightAt(At(QStringLiteral("foo"), 2)), 0);
}

TEST_F(Highlights, HyperlinksOpenOnlyWithCtrl)
{
    // Stands in for the main frame and records the addresses, so no browser is started.
    struct UrlFrame : NullMainFrame {
        std::vector<QUrl> opened;
        void OpenUrl(const QUrl& url) override { opened.push_back(url); }
    } frame;
    ServiceScope<IMainFrame> installed(frame);
    const std::vector<QUrl>& opened = frame.opened;
    view.SetText(QStringLiteral("see https://example.org/a?b=1 and ftp://host/x"));
    view.MarkHyperlinks();
    const sptr_t link = At(QStringLiteral("example"));
    EXPECT_TRUE(view.HasIndicatorAt(link, 10));
    EXPECT_FALSE(view.HasIndicatorAt(At(QStringLiteral("host")), 10));
    // Asked from a position in the middle of the link, the view returns all of it, from the scheme
    // up to the space.
    EXPECT_EQ(view.GetHyperlinkText(link), QStringLiteral("https://example.org/a?b=1"));
    SCNotification click;
    click.nmhdr.code = SCN_INDICATORCLICK_CODE;
    click.position = link;
    view.OnNotifyReflect(click);
    EXPECT_TRUE(opened.empty());
    click.modifiers = Sci::SCMOD_CTRL;
    view.OnNotifyReflect(click);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].toString(), QStringLiteral("https://example.org/a?b=1"));

    // A changed link loses its stale mark; with the option off nothing is marked.
    AppSettings settings;
    SettingsScope scope(settings);
    // The text is the same as before, so a missing mark can only come from the switch.
    settings.textView.showHyperlink = false;
    view.MarkHyperlinks();
    EXPECT_FALSE(view.HasIndicatorAt(link, 10));
}

TEST_F(Highlights, LineMarkersTakeTheFirstMatchingEntry)
{
    AppSettings settings;
    SettingsScope scope(settings);
    settings.lineMarkers = {{QStringLiteral("TODO"), 1, true, true, false},
                            {QStringLiteral("FIXME"), 2, true, true, false}};
    view.SetText(QStringLiteral("a TODO\nb FIXME and TODO\nc FIXME\nd\n"));
    doc.SetLineMarkersOn(true);
    // It says when it marked a line, so the lines a paint drew already are painted again.
    EXPECT_TRUE(view.RefreshLineMarkers());
    // Nothing changed since the last refresh, so it reports false; a true here would ask for
    // another paint each time.
    EXPECT_FALSE(view.RefreshLineMarkers());
    EXPECT_TRUE(view.HasMarker(0, 1));
    EXPECT_TRUE(view.HasMarker(1, 1));
    EXPECT_FALSE(view.HasMarker(1, 2));
    EXPECT_TRUE(view.HasMarker(2, 2));
    EXPECT_FALSE(view.HasMarker(3, 1) || view.HasMarker(3, 2));
    // The word goes away: the marker goes with it at the next refresh.
    view.SendEditor(Sci::SCI_SETTARGETRANGE, 2, 6);
    view.ReplaceTarget(QStringLiteral("done"));
    EXPECT_TRUE(view.RefreshLineMarkers());
    EXPECT_FALSE(view.HasMarker(0, 1));
}

// In "(word) word" the caret at 1 is right behind the bracket, where a block selection could
// start. The second word, at 7, has to be marked while caret and anchor stay together.
TEST(SimpleEditView, DoubleClickMarksWordsButNeverSelectsBlocks)
{
    CSimpleEditView view;
    view.Create();
    view.resize(400, 200);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 1), 0);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETWRAPMODE), Sci::SC_WRAP_WORD);
    view.SetText(QStringLiteral("(word) word"));
    view.GotoPos(1);
    view.OnDoubleClick();
    EXPECT_EQ(view.GetHighlightAt(7), 21);
    EXPECT_EQ(view.GetAnchor(), view.GetCaret()); // no block selected at the bracket
    view.SendEditor(Sci::SCI_SETSAVEPOINT);
    view.AddText(QStringLiteral("x"));
    // No document was set here, so the view brings one of its own. The typed "x" comes after a
    // save point and still leaves that document unmodified.
    EXPECT_FALSE(view.GetDocument()->IsModified()); // no save-point handling
}

} // namespace
