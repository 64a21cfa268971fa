// A conversion of the line ends is undone and redone with its mode: the lines typed after an Undo or a Redo
// end as the text around them, the status bar shows that mode, and the file is saved with it.
#include "core/document/Document.h"
#include "core/encoding/LineEnding.h"
#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/ServiceScope.h"
#include "core/settings/SettingsMacro.h"
#include "core/textview/TextEditView.h"
#include "frame/statusbar/MyStatusBar.h"
#include "frame/statusbar/StatusTexts.h"
#include "scripting/macros/MacroPlayer.h"
#include "scripting/macros/SciMessageTables.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QTest>

#include <functional>
#include <optional>
#include <string>

namespace {

using namespace CommandId;

// Opens real files in a shown main window, converts their line ends and then walks through Undo
// and Redo. After these steps the document's mode, the status bar and what Enter inserts are
// compared, and at last the bytes saved to disk. The first test does so over several ways to start
// a conversion; the second takes a text in which the conversion has no character to change.
// asFrame offers the window as the IMainFrame service while a test runs, which macro playback
// needs to reach it.
class LineEndUndo : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        asFrame.emplace(*frame);
        BuildSciMessageTables();
        frame->show();
        frame->activateWindow();
        // Activation arrives from the window system some time after show, and keyboard focus takes
        // effect in an active window, so the tests wait for it.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }

    void TearDown() override
    {
        // The scope was built on the frame, so it has to end before the base class tears down what
        // it set up.
        asFrame.reset();
        EmptyFrameTest::TearDown();
    }

    std::optional<ServiceScope<IMainFrame>> asFrame;
};

const char* ModeText(int mode)
{
    // These are the status bar's captions, with a space before the bracket; the menu items further
    // down are written without it. A mode that is neither CR nor LF reads as CRLF.
    return mode == EolCr ? "MAC (CR)" : mode == EolLf ? "UNIX (LF)" : "WIN (CRLF)";
}

TEST_F(LineEndUndo, UndoAndRedoBringTheModeBackWithTheText)
{
    struct Case {
        const char* file;     // the file's line ends
        int command;          // the conversion chosen
        int mode;             // the mode it sets
        const char* undone;   // saved after the typed x, the conversion undone, Enter and q
        const char* redone;   // the same with the conversion undone and redone
    };
    // First row: typing x gives one\ntwo\nx, the conversion makes that one\rtwo\rx, and Undo
    // brings the \n back. Enter must then add \n, not \r, which gives one\ntwo\nx\nq. With a Redo
    // the text is CR again and Enter adds \r.
    const Case cases[] = {
        {"one\ntwo\n", LineEndingCr, EolCr, "one\ntwo\nx\nq", "one\rtwo\rx\rq"},
        {"one\ntwo\n", LineEndingCrLf, EolCrLf, "one\ntwo\nx\nq", "one\r\ntwo\r\nx\r\nq"},
        {"one\r\ntwo\r\n", LineEndingLf, EolLf, "one\r\ntwo\r\nx\r\nq", "one\ntwo\nx\nq"},
        {"one\rtwo\r", LineEndingLf, EolLf, "one\rtwo\rx\rq", "one\ntwo\nx\nq"},
    };
    // The roads that convert the active document's line ends.
    const struct {
        const char* name;
        std::function<void(int command)> convert;
    } roads[] = {
        {"command", [this](int command) { frame->SendCommand(command); }},
        {"status bar menu",
         [this](int command) {
             const QString item = QString::fromLatin1(command == LineEndingCr   ? "MAC(CR)"
                                                      : command == LineEndingLf ? "UNIX(LF)"
                                                                                : "WIN(CRLF)");
             // The wait is set up before the click on the status bar part, because the popup menu
             // exists only once that click has opened it.
             UiWait::When([] { return qobject_cast<QMenu*>(QApplication::activePopupWidget()) != nullptr; },
                          [item] {
                              auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                              for (QAction* action : menu->actions()) {
                                  if (action->text() == item)
                                      menu->setActiveAction(action);
                              }
                              // Return chooses the active item, so the keyboard path of the menu
                              // is taken rather than a direct trigger of the action.
                              QTest::keyClick(menu, Qt::Key_Return);
                          });
             frame->OnStatusPartClick(StatusLineEnding);
         }},
        {"stored macro step",
         [](int command) {
             MacroInfo macro;
             // The command id travels inside the step as decimal text, and playback turns it back
             // into a command.
             macro.AddStep(MacroStep{4001, {}, std::to_string(command), {}, 1, 0});
             Macros::Run(macro);
         }},
    };
    int number = 0;
    for (const auto& road : roads) {
        for (const Case& c : cases) {
            // Each road and case runs twice, once ending at the Undo and once going on to the
            // Redo, on a fresh file each time: 3 roads, 4 cases and 2 endings use f0.txt to
            // f23.txt.
            for (const bool redo : {false, true}) {
                const std::string label = std::string(road.name) + ", " + ModeText(c.mode) + (redo ? ", redone" : ", undone");
                const QString path = folder.FilePath(QStringLiteral("f%1.txt").arg(number++));
                TestSupport::WriteFile(path, c.file);
                ASSERT_TRUE(frame->OpenFile(path, CmdLinePos())) << label;
                CDocument* doc = frame->GetActiveDocument();
                CTextEditView* view = frame->GetActiveTextView();
                // Read before the conversion, this is the mode that Undo has to bring back.
                const int fileMode = doc->GetEolMode();
                view->setFocus();
                view->GotoPos(view->GetLength());
                // The x is an edit of its own before the conversion. It stays in the expected
                // results, so the single Undo below may take back the conversion and nothing more.
                QTest::keyClick(view, Qt::Key_X);
                road.convert(c.command);
                ASSERT_EQ(doc->GetEolMode(), c.mode) << label;
                Trigger(Undo);
                EXPECT_EQ(doc->GetEolMode(), fileMode) << label;
                if (redo) {
                    Trigger(Redo);
                    EXPECT_EQ(doc->GetEolMode(), c.mode) << label;
                }
                frame->UpdateStatusBar();
                // The status bar must follow the restored mode too, not the last one chosen by
                // command.
                EXPECT_EQ(frame->GetStatusBar()->PartText(StatusLineEnding),
                          QString::fromLatin1(ModeText(redo ? c.mode : fileMode)))
                    << label;
                // The length is asked for again because it may have changed: a CRLF end takes two
                // characters where LF or CR takes one. Enter and q must land behind the x.
                view->GotoPos(view->GetLength());
                QTest::keyClick(view, Qt::Key_Return);
                QTest::keyClick(view, Qt::Key_Q);
                Trigger(Save);
                // The raw bytes would show a mix of line ends if Enter had used a mode other than
                // that of the text around it.
                EXPECT_EQ(TestSupport::ReadFile(path).toStdString(), std::string(redo ? c.redone : c.undone)) << label;
                Trigger(Close);
            }
        }
    }
}

// A conversion that changes no character is still one step: Undo gives the mode back, and the document
// counts as changed only while the mode differs from the saved one.
TEST_F(LineEndUndo, AConversionOfATextWithoutLineEndsIsUndoneToo)
{
    const QString path = folder.FilePath(QStringLiteral("one.txt"));
    TestSupport::WriteFile(path, "one\n");
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    CTextEditView* view = frame->GetActiveTextView();
    // The file was opened with LF ends, and the new text has none. The document keeps the LF mode,
    // which the Undo below expects to find again.
    view->SetText(QStringLiteral("word"));
    Trigger(Save);
    // This save sets the state that the later checks of IsModified are measured against.
    ASSERT_FALSE(doc->IsModified());
    frame->SendCommand(LineEndingCr);
    EXPECT_EQ(doc->GetEolMode(), EolCr);
    // The characters are the same as those saved, so the mode alone makes the document count as
    // changed.
    EXPECT_TRUE(doc->IsModified());
    Trigger(Undo);
    EXPECT_EQ(doc->GetEolMode(), EolLf);
    // Back at the saved mode the document is unchanged again, without another save.
    EXPECT_FALSE(doc->IsModified());
    Trigger(Redo);
    EXPECT_EQ(doc->GetEolMode(), EolCr);
    EXPECT_TRUE(doc->IsModified());
}

} // namespace
