// The text view over a real Scintilla: configuration after attach, the door from other threads, folding.
#include "core/util/AppGlobals.h"
#include "core/document/Document.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QListWidget>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <thread>

namespace {

using Sci = QsciScintillaBase;

// A document and a view joined both ways: the view is given the document, and the document gets
// the view in slot 0. The document is declared first, so the view is destroyed first, while the
// document it points at still exists. Create comes before SetDocument because the Scintilla window
// must be there before anything can be sent to it.
struct AttachedView {
    CDocument doc{DocSaved, QString(), true};
    CTextEditView view;
    AttachedView()
    {
        view.Create();
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
    }
};

TEST(TextEditView, MarginsMarkersAndIndicatorsAfterAttach)
{
    AttachedView v;
    CTextEditView& view = v.view;
    struct Margin {
        uptr_t margin;
        int type;
        sptr_t mask;
        bool sensitive;
        int cursor;
    };
    // Each mask picks the marker numbers its margin draws, one bit per marker. 0x1000000 is bit
    // 24, the bookmark marker; 0xFE000000 is bits 25 to 31, Scintilla's folding markers; 0xC00000
    // is bits 22 and 23. A cursor of -1 means the cursor of that margin is not checked.
    const Margin margins[] = {
        {0, Sci::SC_MARGIN_BACK, 0x1000000, true, 8},
        {1, Sci::SC_MARGIN_NUMBER, 0, false, Sci::SC_CURSORREVERSEARROW},
        {2, Sci::SC_MARGIN_SYMBOL, static_cast<sptr_t>(0xFE000000u), true, Sci::SC_CURSORARROW},
        {3, Sci::SC_MARGIN_SYMBOL, 0xC00000, false, -1},
        {4, Sci::SC_MARGIN_SYMBOL, 0, false, -1},
    };
    for (const Margin& m : margins) {
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINTYPEN, m.margin), m.type) << m.margin;
        // The mask can come back as a negative 32-bit number widened to sptr_t. Keeping the low 32
        // bits makes 0xFE000000 compare equal to the positive value in the table.
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINMASKN, m.margin) & 0xFFFFFFFF, m.mask) << m.margin;
        EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINSENSITIVEN, m.margin) != 0, m.sensitive) << m.margin;
        if (m.cursor >= 0) {
            EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINCURSORN, m.margin), m.cursor) << m.margin;
        }
    }
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 0), 16);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 2), 12);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 3), 4);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 4), 0);
    view.ShowMargin(2, false);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 2), 0);

    EXPECT_EQ(view.SendEditor(Sci::SCI_MARKERSYMBOLDEFINED, 22), Sci::SC_MARK_LEFTRECT);
    // Marker 19 is in none of the masks above, so Scintilla paints it behind the text of the line
    // instead of in a margin.
    EXPECT_EQ(view.SendEditor(Sci::SCI_MARKERSYMBOLDEFINED, 19), Sci::SC_MARK_BACKGROUND);

    struct Indicator {
        uptr_t indicator;
        int style;
    };
    const Indicator indicators[] = {
        {9, Sci::INDIC_ROUNDBOX},  {10, Sci::INDIC_PLAIN},   {11, Sci::INDIC_ROUNDBOX},
        {20, Sci::INDIC_ROUNDBOX}, {21, Sci::INDIC_ROUNDBOX}, {22, Sci::INDIC_SQUIGGLE},
        {23, Sci::INDIC_COMPOSITIONTHICK},
    };
    for (const Indicator& i : indicators)
        EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETSTYLE, i.indicator), i.style) << i.indicator;
    // Scintilla colours are ordered blue, green, red from the high byte down, so 0x0000FF is pure
    // red.
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETFORE, 22), 0x0000FF);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETUNDER, 15), 1);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETUSETABS), 1);

    // Completion-list pictures come from the compiled resources; type 20 has none.
    EXPECT_TRUE(view.RegisterListImage(0, QStringLiteral(":/png/211.png")));
    EXPECT_TRUE(view.RegisterListImage(25, QStringLiteral(":/png/251.png")));
    EXPECT_FALSE(view.RegisterListImage(20, QStringLiteral(":/png/213.png")));
}

// The pictures are given when a view first shows a list: every view's list has them, the second view's too
// (decoded once), and a type without a picture shows its word bare.
TEST(TextEditView, CompletionListsShowTheirPictures)
{
    for (int round = 0; round < 2; ++round) {
        AttachedView v;
        v.view.Calls().SetText("al");
        v.view.Calls().GotoPos(2);
        // The 2 is the number of characters already typed before the caret, here "al", which is
        // why the caret is moved to position 2 first. In each entry the number after the question
        // mark is the picture type.
        v.view.Calls().AutoCShow(2, "alpha?0;alpine?25;also?20");
        ASSERT_TRUE(v.view.Calls().AutoCActive()) << round;
        auto* list = v.view.findChild<QListWidget*>();
        ASSERT_NE(list, nullptr) << round;
        ASSERT_EQ(list->count(), 3) << round;
        EXPECT_FALSE(list->item(0)->icon().isNull()) << round;
        EXPECT_FALSE(list->item(1)->icon().isNull()) << round;
        EXPECT_TRUE(list->item(2)->icon().isNull()) << round;
        v.view.Calls().AutoCCancel();
    }
}

TEST(TextEditView, LineNumberWidthFollowsTheDigits)
{
    AttachedView v;
    CTextEditView& view = v.view;
    // The width is measured in the line number style, since fonts differ between machines and a
    // fixed pixel count would not hold. With a digit 7 pixels wide, the first case below gives 4 *
    // 7 + 8 = 36; with 5 pixels it gives 28, and the floor of 30 applies.
    const sptr_t digit = view.SendEditor(Sci::SCI_TEXTWIDTH, Sci::STYLE_LINENUMBER, "8");
    ASSERT_GT(digit, 0);
    view.SetText(QString(11, QLatin1Char('\n'))); // 12 lines: the four-digit minimum
    view.UpdateLineNumberWidth();
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 1), std::max<sptr_t>(4 * digit + 8, 30));
    view.SetText(QString(99998, QLatin1Char('\n'))); // 99,999 lines
    view.UpdateLineNumberWidth();
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 1), std::max<sptr_t>(5 * digit + 8, 30));
}

TEST(TextEditView, SendEditorBeforeCreateGivesZero)
{
    CTextEditView view;
    EXPECT_FALSE(view.IsWindow());
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETLENGTH), 0);

    TestSupport::MessageCapture boxes;
    // DebugMode is a global, so its value is kept and put back for the tests that follow. With it
    // on, the same call still gives zero but also reports the missing window, and the capture must
    // hold that one text.
    const bool debug = DebugMode;
    DebugMode = true;
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETLENGTH), 0);
    DebugMode = debug;
    EXPECT_EQ(boxes.Texts(), QStringList{QStringLiteral("Scintilla window has not been created!")});
}

TEST(TextEditView, SendEditorFromAWorkerRunsOnTheUiThread)
{
    AttachedView v;
    v.view.SetText(QStringLiteral("hello"));
    // Starts at -1 so that a call that never ran cannot be taken for one that returned a length.
    std::atomic<sptr_t> length{-1};
    std::atomic<bool> done{false};
    QEventLoop loop;
    std::thread worker([&] {
        v.view.AppendText(QStringLiteral(" world"));
        length = v.view.SendEditor(Sci::SCI_GETLENGTH);
        done = true;
        // Queued, so the quit is delivered by the loop itself. If the worker finishes before the
        // loop starts, the request waits in the event queue; a direct quit at that moment would be
        // lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    // The UI thread has to run its events here, because the worker's calls are carried out on it.
    // Joining the worker first would leave each thread waiting for the other.
    UiWait::ExecBounded(loop, 60000); // a deadlock fails instead of hanging
    worker.join();
    EXPECT_TRUE(done);
    EXPECT_EQ(length, 11);
    EXPECT_EQ(v.view.GetText(), QStringLiteral("hello world"));
}

TEST(TextEditView, SendEditorToADestroyedViewGivesZero)
{
    auto view = std::make_unique<CTextEditView>();
    view->Create();
    view->SetText(QStringLiteral("abc"));
    CTextEditView* raw = view.get();
    std::atomic<int> stage{0};
    std::atomic<sptr_t> result{-1};
    QEventLoop loop;
    std::thread worker([&] {
        // The worker holds back until the view is gone, so the call below is sure to meet a
        // destroyed view and not one that is about to go.
        while (stage != 1)
            std::this_thread::yield();
        // The static form takes the view as a plain pointer value. A member call through raw would
        // be undefined here, since the object no longer exists.
        result = CTextEditView::SendEditorTo(raw, Sci::SCI_GETLENGTH);
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    view.reset();
    stage = 1;
    UiWait::ExecBounded(loop, 60000);
    worker.join();
    EXPECT_EQ(result, 0);
}

TEST(TextEditView, FoldToLevel)
{
    AttachedView v;
    CTextEditView& view = v.view;
    view.SetLexerId(3); // C++
    view.SetProperty(QStringLiteral("fold"), QStringLiteral("1"));
    view.SetText(QStringLiteral("int f() {\n  if (a) {\n    b();\n  }\n}\nint g() {\n  c();\n}\n"));
    // Fold levels are worked out by the lexer while it styles the text, so the text has to be
    // styled before anything can be folded.
    view.Recolourise();
    auto hidden = [&view] {
        int n = 0;
        for (uptr_t line = 0; line < static_cast<uptr_t>(view.GetLineCount()); ++line)
            n += view.SendEditor(Sci::SCI_GETLINEVISIBLE, line) == 0 ? 1 : 0;
        return n;
    };
    view.FoldToLevel(1);
    EXPECT_FALSE(view.SendEditor(Sci::SCI_GETFOLDEXPANDED, 0));
    EXPECT_FALSE(view.SendEditor(Sci::SCI_GETFOLDEXPANDED, 5));
    EXPECT_TRUE(view.SendEditor(Sci::SCI_GETFOLDEXPANDED, 1));
    EXPECT_EQ(hidden(), 7); // the blank last line goes with the last block
    view.FoldToLevel(2);
    EXPECT_TRUE(view.SendEditor(Sci::SCI_GETFOLDEXPANDED, 0));
    EXPECT_FALSE(view.SendEditor(Sci::SCI_GETFOLDEXPANDED, 1));
    EXPECT_EQ(hidden(), 2);
    view.FoldToLevel(0);
    EXPECT_EQ(hidden(), 0);
}

TEST(TextEditView, BookmarkMarginClickNeedsNoModifiers)
{
    AttachedView v;
    CTextEditView& view = v.view;
    view.SetText(QStringLiteral("a\nb\nc\n"));
    // Records the codes sent to the panels in the order they come, over the three clicks below. It
    // is declared before the scope that installs it, so it outlives its time as the main frame.
    struct PanelFrame : NullMainFrame {
        std::vector<int> codes;
        void NotifyPanel(int, int code, CDocument*, sptr_t) override { codes.push_back(code); }
    } frame;
    ServiceScope<IMainFrame> installed(frame);
    SCNotification scn;
    scn.nmhdr.code = SCN_MARGINCLICK_CODE;
    scn.margin = 0;
    // The notification carries a text position and no line, so the view has to work out the line
    // from it.
    scn.position = view.PositionFromLine(1);
    scn.modifiers = Sci::SCMOD_SHIFT;
    view.OnNotifyReflect(scn);
    EXPECT_FALSE(view.HasMarker(1, 24));
    scn.modifiers = 0;
    view.OnNotifyReflect(scn);
    EXPECT_TRUE(view.HasMarker(1, 24));
    EXPECT_EQ(v.doc.GetBookmarkCount(), 1);
    view.OnNotifyReflect(scn);
    EXPECT_FALSE(view.HasMarker(1, 24));
    EXPECT_EQ(v.doc.GetBookmarkCount(), 0);
    EXPECT_EQ(frame.codes, (std::vector<int>{NotifyBookmarkAdded, NotifyBookmarksChanged, NotifyBookmarksChanged,
                                             NotifyBookmarksChanged}));
}

TEST(TextEditView, SavePointDrivesTheModifiedFlag)
{
    AttachedView v;
    v.view.SendEditor(Sci::SCI_SETSAVEPOINT);
    v.view.AddText(QStringLiteral("x"));
    EXPECT_TRUE(v.doc.IsModified());
    // Undo brings the text back to the save point, and that alone must clear the flag; nothing
    // here tells the document directly.
    v.view.SendEditor(Sci::SCI_UNDO);
    EXPECT_FALSE(v.doc.IsModified());
}

} // namespace

namespace {

TEST(TextEditView, ClearedKeysAreLeftToTheProgramsShortcuts)
{
    CTextEditView view;
    view.Create();
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        bool program;
    };
    // The modifiers count as an exact combination: Shift+Alt+Home is left to the program, while
    // Shift+Home stays with the editor.
    const Case cases[] = {
        {Qt::Key_Home, Qt::NoModifier, true},           {Qt::Key_End, Qt::ControlModifier, true},
        {Qt::Key_Slash, Qt::ControlModifier, true},     {Qt::Key_Backslash, Qt::ControlModifier, true},
        {Qt::Key_C, Qt::ControlModifier, true},         {Qt::Key_Home, Qt::ShiftModifier | Qt::AltModifier, true},
        {Qt::Key_Home, Qt::ShiftModifier, false},       {Qt::Key_Left, Qt::NoModifier, false},
        {Qt::Key_C, Qt::NoModifier, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CTextEditView::IsClearedKey(c.key, c.modifiers), c.program) << c.key;
        QKeyEvent override(QEvent::ShortcutOverride, c.key, c.modifiers);
        // Qt asks the focused widget with a ShortcutOverride whether it wants a key before any
        // shortcut fires; accepting it keeps the key from the shortcut. A new event starts out
        // accepted, so it is ignored first, or the check below would read that initial state.
        override.ignore();
        QCoreApplication::sendEvent(&view, &override);
        if (c.program) {
            EXPECT_FALSE(override.isAccepted()) << c.key;
        }
    }
}

} // namespace
