// Status-bar texts for a few documents, the bar's parts and progress bar, the window title, and the
// bar of a real main window: the preview, clicks in hex mode and menu help.
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"

#include "controls/MyToolBar.h"
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/documents/DocumentManager.h"
#include "frame/splitview/SplitView.h"
#include "frame/toolbars/MainToolBars.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/ViewOnDocument.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

// A document and a view on it without a main window, enough for computing the texts. The cases
// share both, so the loop has to reset them.
class StatusDocument : public ViewOnDocument {
protected:
    StatusDocument() : ViewOnDocument(QStringLiteral("/tmp/notes.txt")) {}
};

struct StatusCase {
    const char* name;
    // Runs after the loop's reset, so it only names what differs from an empty text with CRLF line
    // ends in insert mode.
    std::function<void(CDocument&, CTextEditView&)> setUp;
    bool previewShown;
    std::vector<std::pair<int, QString>> parts;  // parts not listed stay empty
};

// Takes the texts along their whole path for each case: document and view to snapshot, snapshot to
// texts, texts to the bar, whose parts are then read back.
TEST_F(StatusDocument, PartTextsFollowTheDocument)
{
    const std::vector<StatusCase> cases = {
        {"caret at the start, nothing selected",
         [](CDocument& d, CTextEditView& v) {
             d.SetEncoding(QStringLiteral("UTF-8"));
             v.SetText(QStringLiteral("one\r\ntwo\r\n"));
         },
         false,
         {{StatusFileType, "Text File"},
          {StatusPosition, "Ln: 1    Col: 1    Pos: 0    Selected: 0 Lines"},
          {StatusLineEnding, "WIN (CRLF)"},
          {StatusCharset, "UTF-8"},
          {StatusOvertype, "INS"}}},
        {"unix line ends, a selection over two lines, overtype",
         [](CDocument& d, CTextEditView& v) {
             d.SetEncoding(QStringLiteral("GB18030"));
             d.SetEolMode(EolLf);
             v.SetText(QStringLiteral("one\ntwo\nthree\n"));
             v.SetSel(1, 6);
             v.SendEditor(Sci::SCI_SETOVERTYPE, 1);
         },
         false,
         {{StatusFileType, "Text File"},
          {StatusPosition, "Ln: 2    Col: 3    Pos: 6    Selected: 2 Lines"},
          {StatusLineEnding, "UNIX (LF)"},
          {StatusCharset, "Chinese Simplified (GB2312)"},
          {StatusOvertype, "OVR"}}},
        {"a selection inside one line counts one line",
         [](CDocument& d, CTextEditView& v) {
             d.SetEncoding(QStringLiteral("UTF-8"));
             v.SetText(QStringLiteral("one\r\ntwo\r\n"));
             v.SetSel(0, 2);
         },
         false,
         {{StatusFileType, "Text File"},
          {StatusPosition, "Ln: 1    Col: 3    Pos: 2    Selected: 1 Line"},
          {StatusLineEnding, "WIN (CRLF)"},
          {StatusCharset, "UTF-8"},
          {StatusOvertype, "INS"}}},
        {"mac line ends and a Cyrillic set",
         [](CDocument& d, CTextEditView&) {
             d.SetEncoding(QStringLiteral("KOI8-R"));
             d.SetEolMode(EolCr);
         },
         false,
         {{StatusFileType, "Text File"},
          {StatusPosition, "Ln: 1    Col: 1    Pos: 0    Selected: 0 Lines"},
          {StatusLineEnding, "MAC (CR)"},
          {StatusCharset, "Cyrillic (KOI8-R)"},
          {StatusOvertype, "INS"}}},
        {"a set outside the table leaves its part alone",
         [](CDocument& d, CTextEditView&) { d.SetEncoding(QStringLiteral("EBCDIC-US")); },
         false,
         {{StatusFileType, "Text File"},
          {StatusPosition, "Ln: 1    Col: 1    Pos: 0    Selected: 0 Lines"},
          {StatusLineEnding, "WIN (CRLF)"},
          {StatusCharset, "kept"},
          {StatusOvertype, "INS"}}},
        {"preview shown empties the parts",
         [](CDocument&, CTextEditView&) {},
         true,
         {{StatusCharset, ""}}},
    };
    for (const StatusCase& c : cases) {
        // A new bar for each case, so that no part can show a text from the case before.
        CMyStatusBar bar;
        // Primes the character set with "kept", so that a part left alone can be told from one
        // that was emptied. Part 0 is left out, as it carries messages and not the document's
        // texts.
        for (int part = 1; part < StatusPartCount; ++part)
            bar.SetPartText(part, part == StatusCharset ? QStringLiteral("kept") : QString());
        // Undoes what the case before did to the text, the typing mode and the line ends. The
        // encoding is not reset, so each case that expects a character set has to set its own.
        view.SetText(QString());
        view.SendEditor(Sci::SCI_SETOVERTYPE, 0);
        doc.SetEolMode(EolCrLf);
        c.setUp(doc, view);
        // The snapshot is the only step that looks at the document and the view. A text without a
        // value leaves its part as it is, while an empty text clears it.
        bar.ApplyTexts(ComputeStatusTexts(TakeStatusSnapshot(&doc, &view, c.previewShown)));
        for (int part = 1; part < StatusPartCount; ++part) {
            QString expected;
            for (const auto& [index, text] : c.parts) {
                if (index == part)
                    expected = text;
            }
            EXPECT_EQ(bar.PartText(part), expected) << c.name << ", part " << part;
        }
    }
}

TEST(StatusTexts, HexDocumentsKeepTheirPartsInTheIdleUpdate)
{
    // Filled in by hand, since the texts are computed from the snapshot alone and need no real
    // document.
    StatusSnapshot hex;
    hex.hasDocument = true;
    hex.hexMode = true;
    // No value means that the part is not touched. The hex view writes its own parts, and the idle
    // update would otherwise overwrite them.
    for (const auto& text : ComputeStatusTexts(hex))
        EXPECT_FALSE(text.has_value());
    // Asked directly, the single text functions do answer for a hex document, with empty texts
    // where line ends and character sets have no meaning.
    EXPECT_EQ(FileTypeText(hex), QStringLiteral("Hex Edit Mode"));
    EXPECT_EQ(LineEndingText(hex), QString());
    EXPECT_EQ(CharsetText(hex), QString());

    // A default snapshot has no document, and then too nothing may be written.
    const StatusSnapshot none;
    for (const auto& text : ComputeStatusTexts(none))
        EXPECT_FALSE(text.has_value());
}

TEST(StatusTexts, TitleShowsTheActivePath)
{
    EXPECT_EQ(FrameTitle(nullptr), QStringLiteral("Quilldex"));
    const CDocument doc(DocSaved, QStringLiteral("/home/me/a.cpp"), true);
    EXPECT_EQ(FrameTitle(&doc), QStringLiteral("/home/me/a.cpp - Quilldex"));
    // The path has 301 characters and is cut to its first 228, the slash and 227 letters. The
    // program's name is added after the cut, so it stays whole, and the title comes to 239
    // characters.
    const CDocument deep(DocSaved, QStringLiteral("/") + QString(300, u'd'), true);
    EXPECT_EQ(FrameTitle(&deep), QStringLiteral("/") + QString(227, u'd') + QStringLiteral(" - Quilldex"));
}

TEST(MyStatusBar, NarrowBarsKeepTheMessagePartReadable)
{
    using Widths = std::array<int, StatusPartCount>;
    // A C++ file: "C++", a long caret place, "UNIX (LF)", "Western European (WINDOWS-1252)", "INS".
    const CMyStatusBar::PartNeeds cpp = {0, 60, 380, 70, 240, 40};
    const CMyStatusBar::PartNeeds none{};
    // Each row has the bar's width, the width each part's text needs, and the widths due. These
    // add up to the bar's width, as in 300 + 60 + 280 + 70 + 240 + 50 = 1000.
    const std::tuple<int, CMyStatusBar::PartNeeds, Widths> cases[] = {
        {1600, cpp, {620, 200, 400, 80, 250, 50}},
        {1280, cpp, {300, 200, 400, 80, 250, 50}},
        // The default window: the free room first, then the caret place's end; the character set stays whole.
        {1000, cpp, {300, 60, 280, 70, 240, 50}},
        {900, cpp, {300, 60, 250, 70, 170, 50}},
        {600, cpp, {20, 60, 250, 70, 150, 50}},
        // Without a document the empty parts give their room.
        {1000, none, {300, 0, 320, 80, 250, 50}},
        // A message wider than the readable width ("Uploaded /small5.txt on site A (ftp://...)") takes the room
        // the others can give, as far as it goes.
        {1000, {420, 60, 380, 70, 240, 40}, {420, 60, 250, 70, 150, 50}},
        {1280, {420, 60, 380, 70, 240, 40}, {420, 80, 400, 80, 250, 50}},
        {1000, {900, 60, 380, 70, 240, 40}, {420, 60, 250, 70, 150, 50}},
    };
    // With full widths the parts after the message take 980, which leaves it 620 of 1600. They can
    // go down to 580 for the C++ file, so a message that needs 900 gets only 420 of 1000, and at
    // 600 only 20 are left.
    for (const auto& [clientWidth, needs, widths] : cases)
        EXPECT_EQ(CMyStatusBar::PartWidthsFor(clientWidth, needs), widths) << clientWidth;
}

// In the default window a document's character set and a finished operation's message show whole.
TEST(MyStatusBar, TheDefaultWindowShowsTheCharsetAndAMessageWhole)
{
    CMyStatusBar bar;
    bar.resize(1000, 24);
    bar.show();
    const QString message = QStringLiteral("Operation finished, Elapsed 217 milliseconds!");
    const QString charset = QStringLiteral("Western European (WINDOWS-1252)");
    bar.SetPartText(StatusMessage, message);
    bar.SetPartText(StatusFileType, QStringLiteral("C++"));
    // A long caret place on purpose: it competes with the message and the character set for the
    // room, and is the one that may be cut.
    bar.SetPartText(StatusPosition, QStringLiteral("Ln: 1541    Col: 12    Pos: 40233    Selected: 0 Lines"));
    bar.SetPartText(StatusLineEnding, QStringLiteral("UNIX (LF)"));
    bar.SetPartText(StatusCharset, charset);
    bar.SetPartText(StatusOvertype, QStringLiteral("INS"));
    // Lets pending layout work finish, so that the labels are measured at their final widths.
    QApplication::processEvents();
    for (const auto& [part, text] : {std::pair{StatusMessage, message}, std::pair{StatusCharset, charset}}) {
        const auto* label = bar.findChild<QLabel*>(QStringLiteral("statusPart%1").arg(part));
        ASSERT_NE(label, nullptr);
        // Measured in the label's own font against the area inside its margins, so the check holds
        // for whatever font the system gives.
        EXPECT_LE(label->fontMetrics().horizontalAdvance(text), label->contentsRect().width()) << text.toStdString();
    }
}

// A text wider than its part starts at the part's left edge, where a centred one would lose its first letters.
TEST(MyStatusBar, ATextWiderThanItsPartKeepsItsStart)
{
    CMyStatusBar bar;
    bar.resize(1000, 24);
    bar.show();
    // A document's other parts, which leave the caret place less than its full width in the default window.
    bar.SetPartText(StatusFileType, QStringLiteral("C++"));
    bar.SetPartText(StatusLineEnding, QStringLiteral("UNIX (LF)"));
    bar.SetPartText(StatusCharset, QStringLiteral("Western European (WINDOWS-1252)"));
    bar.SetPartText(StatusPosition, QStringLiteral("Ln: 1    Col: 1    Pos: 0"));
    auto* label = bar.findChild<QLabel*>(QStringLiteral("statusPart%1").arg(StatusPosition));
    ASSERT_NE(label, nullptr);
    // Wider than the part in the default window, narrower than its full 400.
    const QString position = QStringLiteral("Ln: 30303    Col: 4011    Pos: 1083777    Selected: 0 Lines");
    const int width = label->fontMetrics().horizontalAdvance(position);
    // This and the next check guard the test's premise. Text widths depend on the font, and if the
    // text fitted at 1000 or did not fit at full width, the steps below would prove nothing.
    ASSERT_GT(width, bar.PartWidth(StatusPosition));
    ASSERT_LT(width, CMyStatusBar::kPartWidths[StatusPosition] - 10);
    struct Step {
        int barWidth;
        QString text;
        Qt::Alignment horizontal;
    };
    // Short and long texts take turns, so the alignment has to change both ways. The last three
    // steps keep the same text and change only the bar, so there the alignment must follow the
    // width.
    const Step steps[] = {
        {1000, QStringLiteral("Ln: 1    Col: 1    Pos: 0"), Qt::AlignHCenter},
        {1000, position, Qt::AlignLeft},
        {1000, QStringLiteral("INS"), Qt::AlignHCenter},
        {1000, position, Qt::AlignLeft},
        {1600, position, Qt::AlignHCenter}, // the bar grows and the part gets its full width
        {1000, position, Qt::AlignLeft},
    };
    for (const Step& step : steps) {
        // The new width comes first. Where the text stays the same, SetPartText has nothing to
        // change, and the resize alone has to correct the alignment.
        bar.resize(step.barWidth, 24);
        bar.SetPartText(StatusPosition, step.text);
        EXPECT_EQ(label->alignment(), step.horizontal | Qt::AlignVCenter)
            << step.barWidth << " " << step.text.toStdString() << " in " << bar.PartWidth(StatusPosition) << " needs "
            << label->fontMetrics().horizontalAdvance(step.text);
    }
}

TEST(MyStatusBar, PartsTextsClicksAndProgress)
{
    CMyStatusBar bar;
    // Wide enough for every part after the message to have its full width, which the loop below
    // checks.
    bar.resize(1600, 24);
    bar.show();
    EXPECT_TRUE(bar.SetPartText(StatusOvertype, QStringLiteral("INS")));
    EXPECT_FALSE(bar.SetPartText(StatusOvertype, QStringLiteral("INS")));  // unchanged: nothing redrawn
    EXPECT_TRUE(bar.SetPartText(StatusMessage, QString(400, u'x')));
    // The text is cut when it is stored, so PartText gives back the cut text and not the 400
    // characters passed in.
    EXPECT_EQ(bar.PartText(StatusMessage).size(), CMyStatusBar::kMaxPartText);
    for (int part = 1; part < StatusPartCount; ++part)
        EXPECT_EQ(bar.PartWidth(part), CMyStatusBar::kPartWidths[static_cast<std::size_t>(part)]);
    EXPECT_GT(bar.PartWidth(StatusMessage), 500);
    bar.resize(900, 24);
    // However little room the other parts leave, the message keeps at least 20 pixels.
    EXPECT_GE(bar.PartWidth(StatusMessage), 20);

    std::vector<int> clicked;
    bar.SetClickHandler([&clicked](int part) { clicked.push_back(part); });
    auto* label = bar.findChild<QLabel*>(QStringLiteral("statusPart5"));
    ASSERT_NE(label, nullptr);
    // The press is sent to the label and not to the bar, as that is where a real click lands. The
    // bar has to turn it into the part's number for the handler.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(label, &press);
    EXPECT_EQ(clicked, std::vector<int>{StatusOvertype});

    QProgressBar* progress = bar.GetProgressBar();
    EXPECT_FALSE(progress->isVisible());
    // Sets the bar up for three steps. The five steps below go two beyond that, and the value must
    // stop at 3.
    bar.Show(3);
    EXPECT_TRUE(progress->isVisible());
    for (int i = 0; i < 5; ++i)
        bar.Step();
    EXPECT_EQ(progress->value(), 3);
    bar.Hide();
    EXPECT_FALSE(progress->isVisible());
}

class FrameStatusBar : public EmptyFrameTest {
protected:
    // Goes through a request, unlike a plain open by path, so that a test can choose text or hex.
    // A result other than 1 gives null, which callers check.
    CDocument* Open(const QString& name, const QByteArray& bytes, int mode)
    {
        OpenFileRequest request;
        request.path = folder.FilePath(name);
        request.mode = mode;
        TestSupport::WriteFile(request.path, bytes);
        return frame->Documents().OpenFile(request) == 1 ? frame->GetActiveDocument() : nullptr;
    }
    QString Part(int part) { return frame->GetStatusBar()->PartText(part); }
    // Sends a press to the part's label, found by its object name. A failing ASSERT in here ends
    // only this helper, and the calling test goes on.
    void Click(int part)
    {
        auto* label = frame->GetStatusBar()->findChild<QLabel*>(QStringLiteral("statusPart%1").arg(part));
        ASSERT_NE(label, nullptr);
        QMouseEvent press(QEvent::MouseButtonPress, QPointF(2, 2), label->mapToGlobal(QPointF(2, 2)), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(label, &press);
    }
};

TEST_F(FrameStatusBar, ThePreviewEmptiesTheDocumentParts)
{
    ASSERT_NE(Open(QStringLiteral("page.html"), "<p>x</p>", OpenAsText), nullptr);
    // Does the idle pass by hand, as the test runs no event loop that would get to it.
    frame->UpdateStatusBar();
    EXPECT_TRUE(Part(StatusPosition).startsWith(QStringLiteral("Ln: 1"))) << Part(StatusPosition).toStdString();
    Trigger(CommandId::HtmlPreview);
    frame->UpdateStatusBar();
    // Starts behind the message, which belongs to no document and may stay during the preview.
    for (int part = StatusFileType; part < StatusPartCount; ++part)
        EXPECT_EQ(Part(part), QString()) << "part " << part;
    // The same command again closes the preview, and the document's parts have to come back.
    Trigger(CommandId::HtmlPreview);
    frame->UpdateStatusBar();
    EXPECT_TRUE(Part(StatusPosition).startsWith(QStringLiteral("Ln: 1"))) << Part(StatusPosition).toStdString();
}

// The main window of the default width: the caret's place far into a long line still shows from "Ln:" on.
TEST_F(FrameStatusBar, TheCaretsPlaceKeepsItsStartInTheDefaultWindow)
{
    CDocument* doc = Open(QStringLiteral("long.txt"), "x\n" + QByteArray(100000, 'a') + "\n", OpenAsText);
    ASSERT_NE(doc, nullptr);
    auto* label = frame->GetStatusBar()->findChild<QLabel*>(QStringLiteral("statusPart%1").arg(StatusPosition));
    ASSERT_NE(label, nullptr);
    frame->resize(1000, 700);
    frame->GetActiveTextView()->SendEditor(Sci::SCI_GOTOPOS, 90000);
    frame->UpdateStatusBar();
    EXPECT_EQ(Part(StatusPosition), QStringLiteral("Ln: 2    Col: 89999    Pos: 90000    Selected: 0 Lines"));
    // Whole, or cut at its end.
    const bool whole = label->fontMetrics().horizontalAdvance(Part(StatusPosition)) <= label->contentsRect().width();
    // Whether the text fits depends on the system's font, so both outcomes are allowed, but a text
    // that does not fit must be aligned left to keep its "Ln:".
    EXPECT_TRUE(whole || label->alignment() == (Qt::AlignLeft | Qt::AlignVCenter)) << label->width();
    // Back at the start the text is short again, and the label must return to being centred.
    frame->GetActiveTextView()->SendEditor(Sci::SCI_GOTOPOS, 0);
    frame->UpdateStatusBar();
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
}

TEST_F(FrameStatusBar, HexClicksFlipTheOffsetFormatAndInsertMode)
{
    CDocument* doc = Open(QStringLiteral("data.bin"), QByteArray("\x01\x02\x03", 3), OpenAsHex);
    ASSERT_NE(doc, nullptr);
    CHexEditView* hex = CSplitView::Of(doc, 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    ServiceScope<IMainFrame> asFrame(*frame);  // the hex view writes its parts through the service
    // This and the next line make the hex view write its parts before the first click, so that
    // there is a text to compare with.
    hex->ShowInsertMode();
    hex->PostNotify(Platform::HexControl::NotifyCursorMoved);
    // The state is a function because it has to be read again after each click: one row looks at a
    // setting, the other at the hex view itself.
    const struct {
        int part;
        std::function<bool()> state;
    } cases[] = {
        {StatusPosition, [this] { return settings.textView.hexSatusInforamtion; }},
        {StatusOvertype, [hex] { return hex->GetInsertMode(); }},
    };
    // The first click must change both the state and the shown text, and the second must bring
    // both back.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.part);
        const bool before = c.state();
        const QString text = Part(c.part);
        Click(c.part);
        EXPECT_NE(c.state(), before);
        EXPECT_NE(Part(c.part), text);
        // The setting is the reverse of the insert mode and must agree with it in both rows, also
        // after a click that only concerns the offset.
        EXPECT_EQ(settings.hexOverstikeEditMode, !hex->GetInsertMode());
        Click(c.part);
        EXPECT_EQ(c.state(), before);
        EXPECT_EQ(Part(c.part), text);
    }
    EXPECT_TRUE(doc->IsHexMode());
}

// Activating a document shows its own parts at once, a hex document's as its hex view gives them.
TEST_F(FrameStatusBar, AnActivatedDocumentShowsItsOwnPartsAtOnce)
{
    ServiceScope<IMainFrame> asFrame(*frame);  // the hex view writes its parts through the service
    // Makes the hex view show the cursor as a hexadecimal offset, which the "0x00000000" below
    // relies on.
    settings.textView.hexSatusInforamtion = true;
    CDocument* text = Open(QStringLiteral("unit.cpp"), "int x;\nint y;\n", OpenAsText);
    ASSERT_NE(text, nullptr);
    // Kept from right after the opening, to compare with when the document is activated again.
    const QString textPosition = Part(StatusPosition);
    EXPECT_TRUE(textPosition.startsWith(QStringLiteral("Ln: 1"))) << textPosition.toStdString();
    CDocument* hex = Open(QStringLiteral("data.bin"), QByteArray("\x01\x02\x03", 3), OpenAsHex);
    ASSERT_NE(hex, nullptr);
    // The first round looks at the parts as opening the file left them, the second as activating
    // the document again left them. UpdateStatusBar is not called in between, so the parts must be
    // right without an idle pass.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // The hex view's own wording, which differs from the "Hex Edit Mode" that FileTypeText
        // gives.
        EXPECT_EQ(Part(StatusFileType), QStringLiteral("Hex Mode"));
        EXPECT_EQ(Part(StatusPosition), QStringLiteral("Cursor: 0x00000000"));
        // Hex documents use the line end part for the byte at the cursor, here the first of the
        // three, and the character set part for the file's size.
        EXPECT_EQ(Part(StatusLineEnding), QStringLiteral("Value: 0x01"));
        EXPECT_EQ(Part(StatusCharset), QStringLiteral("File Size: 3 bytes"));
        EXPECT_FALSE(Part(StatusOvertype).isEmpty());
        frame->ActivateDocument(text);
        EXPECT_EQ(Part(StatusPosition), textPosition);
        // A text left over from the hex view would begin with "Value", so this shows that the part
        // was written anew.
        EXPECT_FALSE(Part(StatusLineEnding).startsWith(QStringLiteral("Value")));
        frame->ActivateDocument(hex);
    }
}

TEST_F(FrameStatusBar, HoveredMenuItemsAndButtonsShowTheirHelpInPartZero)
{
    // The text that has to come back when the help goes away. It must not be empty, or a cleared
    // part would pass for a restored one.
    const QString normal = Part(StatusMessage);
    ASSERT_FALSE(normal.isEmpty());
    // A menu item, hovered in its menu opened from the menu bar.
    QMenu* fileMenu = frame->menuBar()->actions().first()->menu();
    ASSERT_NE(fileMenu, nullptr);
    // Making the title active opens its menu, as moving over the menu bar would. The hover
    // messages below need the menu to be open.
    frame->menuBar()->setActiveAction(fileMenu->menuAction());
    ASSERT_TRUE(fileMenu->isVisible());
    fileMenu->setActiveAction(frame->GetCommandAction(CommandId::Open));
    EXPECT_EQ(Part(StatusMessage), QStringLiteral("Open one or more existing files"));
    fileMenu->setActiveAction(frame->GetCommandAction(CommandId::New));
    EXPECT_EQ(Part(StatusMessage), QStringLiteral("Create a new document"));
    fileMenu->hide();
    EXPECT_EQ(Part(StatusMessage), normal);

    // A toolbar button, with a message set while its help shows.
    QWidget* bold = frame->ToolBars().GetToolBar(MainToolBars::HtmlBar)->GetButtonWidget(CommandId::HtmlBold);
    ASSERT_NE(bold, nullptr);
    // No real mouse is moved, so the enter and leave events are made by hand and sent straight to
    // the button.
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QApplication::sendEvent(bold, &enter);
    EXPECT_EQ(Part(StatusMessage), QStringLiteral("Bold"));
    // A message that comes during the help must neither replace it nor get lost: it waits, and
    // shows once the mouse leaves the button.
    frame->SetStatusText(StatusMessage, QStringLiteral("Loaded"));
    EXPECT_EQ(Part(StatusMessage), QStringLiteral("Bold"));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(bold, &leave);
    EXPECT_EQ(Part(StatusMessage), QStringLiteral("Loaded"));
}

// Part 0's message speaks of the document that was active when it came and of the command that gave it: it
// goes when another document is made active and when a later command begins, and stays otherwise.
TEST_F(FrameStatusBar, AMessageGoesWhenTheUserMovesToAnotherDocumentOrCommand)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    // One way in which a message gets into part 0. The document passed in is the active one, which
    // the message is about.
    struct Message {
        const char* name;
        std::function<void(CMainFrame&, CDocument&)> give;
    };
    const std::vector<Message> messages = {
        {"a progress window's elapsed time",
         [](CMainFrame& f, CDocument&) {
             auto* progress = new CProgressDlg(CProgressDlg::kSingleBarDialog, &f);
             // The work finishes at once, so the modal call below returns without further input
             // and leaves its elapsed time in part 0.
             progress->SetWorkRoutine([](const std::shared_ptr<ProgressOperation>& operation) { operation->Finish(); });
             progress->DoModal(&f);
         }},
        {"a remote file's message", [](CMainFrame& f, CDocument& doc) { f.SetFileStatusText(doc.Location(), QStringLiteral("Uploaded it")); }},
        {"a read-only document's notice on a key typed",
         [](CMainFrame& f, CDocument& doc) {
             // Typing into a read-only document makes the frame give a notice, which is the
             // message this row is after.
             doc.SetReadOnly(true);
             QTest::keyClick(f.GetActiveTextView(), Qt::Key_X);
         }},
    };
    struct Move {
        const char* name;
        std::function<void(CMainFrame&, CDocument& other)> move;
        bool messageGoes;
    };
    // The idle pass is the counterexample: it runs again and again without the user doing
    // anything, so a message that it removed would vanish at once.
    const std::vector<Move> moves = {
        {"the idle pass", [](CMainFrame& f, CDocument&) { f.UpdateStatusBar(); }, false},
        {"a tab switch", [](CMainFrame& f, CDocument& other) { f.ActivateDocument(&other); }, true},
        {"a later command", [](CMainFrame& f, CDocument&) { f.OnCommand(CommandId::SelectAll); }, true},
    };
    // Every message is tried with every move, since each message comes by another way and all of
    // them have to follow the same rule.
    for (const Message& message : messages) {
        for (const Move& move : moves) {
            SCOPED_TRACE(std::string(message.name) + " then " + move.name);
            // One frame serves all the combinations, so the documents of the round before are
            // closed first.
            frame->Documents().CloseAllDocuments();
            // Opened first, so that the second file is the active document when the message comes
            // and this one is there to move to.
            CDocument* other = Open(QStringLiteral("other.txt"), "other\n", OpenAsText);
            CDocument* doc = Open(QStringLiteral("spoken.txt"), "spoken of\n", OpenAsText);
            ASSERT_NE(other, nullptr);
            ASSERT_NE(doc, nullptr);
            // Makes sure that the round starts without a message, so nothing from the round before
            // can be taken for the new one.
            ASSERT_EQ(Part(StatusMessage), QStringLiteral("Ready"));
            message.give(*frame, *doc);
            // Read back and not spelled out, as a text with an elapsed time differs from run to
            // run. It only has to differ from "Ready".
            const QString given = Part(StatusMessage);
            ASSERT_NE(given, QStringLiteral("Ready"));
            move.move(*frame, *other);
            EXPECT_EQ(Part(StatusMessage), move.messageGoes ? QStringLiteral("Ready") : given);
        }
    }
}

} // namespace
