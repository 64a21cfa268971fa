// Keys typed while a command works at length (under its progress window, while it writes a large rewrite,
// after its dialog) reach the view it acted on once it is done, in the order they were typed and beside what it
// left selected, and so do the keys typed after it; a file handed over by another start meanwhile opens after
// them and receives none.
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/util/AppGlobals.h"
#include "editing/tools/TextBlockEdit.h"
#include "frame/commands/TextChangingCommands.h"
#include "frame/documents/DocumentManager.h"
#include "platform/LongWriteTurn.h"
#include "platform/Win32xx/Dialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/TypedKeys.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QScopeGuard>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <string>
#include <vector>

namespace KeysAfterLongCommandsTest {

using namespace CommandId;

// What a command showed while it ran.
struct Seen {
    bool progressWindow = false;
    bool longWrite = false;
    bool dialog = false;
    bool Any() const { return progressWindow || longWrite || dialog; }
};

class KeysAfterLongCommands : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        m_previousMain = MainWindowHandle;
        MainWindowHandle = frame.get();
        TextBlockEdit::SetTurnInterval(0);
    }
    void TearDown() override
    {
        TextBlockEdit::SetTurnInterval(100);
        MainWindowHandle = m_previousMain;
        EmptyFrameTest::TearDown();
    }

    static std::string FileText(CTextEditView& view) { return view.FileText().toStdString(); }

    // Where two texts part, with a few bytes of each from there.
    static std::string Difference(const std::string& actual, const std::string& expected)
    {
        const auto parted = std::mismatch(actual.begin(), actual.end(), expected.begin(), expected.end());
        const auto at = static_cast<std::size_t>(parted.first - actual.begin());
        return "at byte " + std::to_string(at) + " of " + std::to_string(actual.size()) + ": \"" + actual.substr(at, 24) +
               "\" where \"" + expected.substr(at, 24) + "\" was expected";
    }

    // Lines enough for the progress window of a sort and for a rewrite written in many pieces: out of order,
    // in mixed case, with blank lines and runs of spaces.
    static std::string LongText()
    {
        std::string text;
        for (int i = 100'000; i > 0; --i)
            text += i % 10 == 0 ? std::string("\n") : "Line  " + std::to_string(i * 7919 % 100'003) + " of the Text\n";
        return text;
    }

    // Runs the command over the whole text as its menu item does. Each dialog it shows is answered with OK,
    // and at the first moment of its work (its progress window, a turn of its long write, or the first wait
    // after its dialog closed) during() is called once.
    Seen Run(int id, const std::function<void()>& during, bool asItsDialogCloses = false)
    {
        Seen seen;
        bool called = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (auto* dialog = dynamic_cast<Win32xx::CDialog*>(modal); dialog != nullptr && qobject_cast<CProgressDlg*>(modal) == nullptr) {
                seen.dialog = true;
                if (asItsDialogCloses && !called && during) {
                    called = true;
                    during();
                }
                dialog->OnOK();
                return;
            }
            seen.progressWindow = seen.progressWindow || CProgressDlg::GetCurrent() != nullptr;
            seen.longWrite = seen.longWrite || Platform::InLongWriteTurn();
            if (!called && (seen.progressWindow || seen.longWrite) && during) {
                called = true;
                during();
            }
        });
        watch.start(0);
        Trigger(id);
        watch.stop();
        if (!called && during)
            during();
        return seen;
    }

    QWidget* m_previousMain = nullptr;
};

TEST_F(KeysAfterLongCommands, KeysTypedDuringAndAfterTheWorkLandInItsViewInOrder)
{
    TestSupport::MessageCapture boxes(TestSupport::MessageCapture::kDefaultButton);
    frame->resize(1000, 700);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const std::string original = LongText();
    const QString handedOver = folder.FilePath(QStringLiteral("handed.txt"));
    // Each run works on a document of its own: one command's result (Join Lines makes one long line) is not
    // the next one's text.
    CTextEditView* view = nullptr;
    const auto reset = [&] {
        frame->Documents().CloseAllDocuments();
        TestSupport::WriteFile(handedOver, "");
        view = OpenEmptyFile(QStringLiteral("long.txt"));
        if (view == nullptr)
            return false;
        view->Calls().SetText(QByteArrayView(original.data(), static_cast<qsizetype>(original.size())));
        view->Calls().EmptyUndoBuffer();
        view->SetSel(0, view->GetLength());
        view->setFocus();
        return UiWait::Until([&] { return QApplication::focusWidget() == view; });
    };

    // The keys typed during the work: after moving to the end of the text, or at once. Those typed at once go
    // where the work left the caret (a command that leaves its result selected keeps it, the keys beside it).
    struct Typing {
        const char* name;
        std::function<void()> keys;
        bool atTheEnd;
        bool asItsDialogCloses = false;  // queued for the dialog as its OK is pressed
    };
    const std::vector<Typing> typings = {
        {"Ctrl+End and a key", [] {
             TypedKeys::Press(Qt::Key_End, Qt::ControlModifier);
             TypedKeys::Type(QStringLiteral("a"));
         }, true},
        {"a key at once", [] { TypedKeys::Type(QStringLiteral("a")); }, false},
        {"a key as its dialog closes", [] { TypedKeys::Type(QStringLiteral("a")); }, false, true},
    };

    std::vector<int> rows;
    for (const CommandInfo& row : CommandTable()) {
        // Those the menus and toolbars run; playback of a recorded macro has nothing recorded here.
        if (!ChangesDocumentText(row.id) || row.id == MacroPlayback || frame->GetCommandAction(row.id) == nullptr)
            continue;
        SCOPED_TRACE(row.caption);
        ASSERT_TRUE(reset());
        const Seen seen = Run(row.id, {});
        if (!seen.Any())
            continue;
        rows.push_back(row.id);
        // The file's text: a line the command made too long is shown broken for reading.
        const std::string result = FileText(*view);
        const std::size_t caret = static_cast<std::size_t>(view->FileTextRange(0, view->GetCaret()).size());
        const bool worked = seen.progressWindow || seen.longWrite;

        for (const Typing& typing : typings) {
            // Keys typed after a dialog, with no work to wait for, are typed as at any other time.
            if ((!typing.atTheEnd && !worked) || (typing.asItsDialogCloses && !seen.dialog))
                continue;
            SCOPED_TRACE(typing.name);
            ASSERT_TRUE(reset());
            bool handed = false;
            Run(row.id, [&] {
                typing.keys();
                // Handed over during the work: it waits for the keys typed before it.
                if (worked) {
                    frame->OpenHandedOverFile(handedOver, CmdLinePos());
                    handed = true;
                }
            }, typing.asItsDialogCloses);
            TypedKeys::Type(QStringLiteral("b"));
            std::string expected = result;
            expected.insert(typing.atTheEnd ? expected.size() : caret, "ab");
            // A line the command made too long is broken for reading before the keys come: the text is
            // read-only then, and keeps the result as it is.
            const auto typedAsExpected = [&] {
                const CDocument* doc = view->GetDocument();
                return FileText(*view) == (doc != nullptr && doc->IsBrokenForReading() ? result : expected);
            };
            EXPECT_TRUE(UiWait::Until(typedAsExpected)) << Difference(FileText(*view), expected);
            if (handed) {
                EXPECT_TRUE(UiWait::Until([&] { return frame->Documents().Documents().size() == 2; }));
                const CDocument* opened = frame->GetActiveDocument();
                ASSERT_NE(opened, nullptr);
                EXPECT_EQ(opened->GetPathName(), handedOver);
                EXPECT_EQ(FileText(*frame->GetActiveTextView()), std::string());
            }
        }
    }
    // The commands the user waits for are among them: the sort shows its dialog and then its progress window.
    EXPECT_NE(std::find(rows.begin(), rows.end(), SortLines), rows.end());
}

} // namespace KeysAfterLongCommandsTest
