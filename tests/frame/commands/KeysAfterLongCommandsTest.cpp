// Keys typed while a command works at length (under its progress window, while it writes a large rewrite,
// after its dialog) reach the view it acted on once it is done, in the order they were typed and beside what it
// left selected, and so do the keys typed after it; a file handed over by another start meanwhile opens after
// them and receives none.
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "core/util/AppGlobals.h"
#include "editing/find/TextFindReplaceDlg.h"
#include "editing/tools/TextBlockEdit.h"
#include "frame/commands/TextChangingCommands.h"
#include "frame/documents/DocumentManager.h"
#include "platform/LongWriteTurn.h"
#include "platform/Win32xx/Dialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/TypedKeys.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QKeySequence>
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

    // Runs the command over the whole text as its menu item does (or start(), a click that starts the work).
    // Each dialog it shows is answered with OK, and at the first moment of its work (its progress window, a
    // turn of its long write, or the first wait after its dialog closed) during() is called once.
    Seen Run(int id, const std::function<void()>& during, bool asItsDialogCloses = false,
             const std::function<void()>& start = {})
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
        if (start)
            start();
        else
            Trigger(id);
        watch.stop();
        if (!called && during)
            during();
        return seen;
    }

    // The main window shown and made active, as the keys are typed to it.
    bool ShowActiveFrame()
    {
        frame->resize(1000, 700);
        frame->show();
        frame->activateWindow();
        return QTest::qWaitForWindowActive(frame.get());
    }

    // A document of its own holding the text, alone in the window, its view with the keyboard; null when it
    // did not open.
    CTextEditView* OpenText(const std::string& text)
    {
        frame->Documents().CloseAllDocuments();
        CTextEditView* view = OpenEmptyFile(QStringLiteral("long.txt"));
        if (view == nullptr)
            return nullptr;
        view->Calls().SetText(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())));
        view->Calls().EmptyUndoBuffer();
        return Focus(view) ? view : nullptr;
    }

    QWidget* m_previousMain = nullptr;
};

TEST_F(KeysAfterLongCommands, KeysTypedDuringAndAfterTheWorkLandInItsViewInOrder)
{
    TestSupport::MessageCapture boxes(TestSupport::MessageCapture::kDefaultButton);
    ASSERT_TRUE(ShowActiveFrame());
    const std::string original = LongText();
    const QString handedOver = folder.FilePath(QStringLiteral("handed.txt"));
    // Each run works on a document of its own: one command's result (Join Lines makes one long line) is not
    // the next one's text.
    CTextEditView* view = nullptr;
    const auto reset = [&] {
        TestSupport::WriteFile(handedOver, "");
        view = OpenText(original);
        if (view != nullptr)
            view->SetSel(0, view->GetLength());
        return view != nullptr;
    };

    // The keys typed during the work: after moving to the end of the text, or at once. Those typed at once go
    // where the work left the caret (a command that leaves its result selected keeps it, the keys beside it).
    // A key that opens a dialog (Go to Line, through its own shortcut) and the keys for that dialog: they
    // reach the dialog, and the key typed after the work goes where it left the caret.
    constexpr int kLineGoneTo = 50;
    const QKeySequence goToLine(QString::fromLatin1(FindCommandInfo(GoToLine)->shortcut.keys));
    const auto lineStart = [](const std::string& text, int line) {
        std::size_t at = 0;
        for (int i = 1; i < line && at != std::string::npos; ++i) {
            at = text.find('\n', at);
            if (at != std::string::npos)
                ++at;
        }
        return at;
    };
    struct Typing {
        const char* name;
        std::function<void()> keys;
        // The text expected from the command's result, the caret it left and the key typed after it ("b").
        std::function<std::string(std::string, std::size_t)> expected;
        bool atOnce = false;             // typed before any move: only after work the keys wait for
        bool asItsDialogCloses = false;  // queued for the dialog as its OK is pressed
    };
    const std::vector<Typing> typings = {
        {"Ctrl+End and a key", [] {
             TypedKeys::Press(Qt::Key_End, Qt::ControlModifier);
             TypedKeys::Type(QStringLiteral("a"));
         }, [](std::string text, std::size_t) { return text + "ab"; }},
        {"a key at once", [] { TypedKeys::Type(QStringLiteral("a")); },
         [](std::string text, std::size_t caret) { return text.insert(caret, "ab"); }, true},
        {"a key as its dialog closes", [] { TypedKeys::Type(QStringLiteral("a")); },
         [](std::string text, std::size_t caret) { return text.insert(caret, "ab"); }, true, true},
        {"Go to Line and its line number", [&goToLine] {
             TypedKeys::Press(goToLine[0].key(), goToLine[0].keyboardModifiers());
             TypedKeys::Type(QString::number(kLineGoneTo));
             TypedKeys::Press(Qt::Key_Return);
         }, [&lineStart](std::string text, std::size_t) {
             const std::size_t at = lineStart(text, kLineGoneTo);
             return at == std::string::npos ? text : text.insert(at, "b");
         }, true},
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
            if ((typing.atOnce && !worked) || (typing.asItsDialogCloses && !seen.dialog))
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
            const std::string expected = typing.expected(result, caret);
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

// A find page that is not docked hides itself for the work it starts (Replace All over the whole text): the
// keyboard goes back to the view the work acts on, the keys typed during the work and after it land there in
// order, and the save shortcut saves. The pages are those the commands show as windows of their own; each
// button that makes its page hide itself is a road.
TEST_F(KeysAfterLongCommands, KeysAroundTheWorkOfAFindPageThatHidesItselfReachTheViewInOrder)
{
    TestSupport::MessageCapture boxes(TestSupport::MessageCapture::kDefaultButton);
    ASSERT_TRUE(ShowActiveFrame());
    const std::string original = LongText();
    CTextEditView* view = nullptr;
    const auto reset = [&] {
        view = OpenText(original);
        return view != nullptr;
    };
    // Any question a command asks on the way (a file dialog) is answered with Cancel, and a menu a button
    // opens (the folder search's filters) is closed.
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (QWidget* menu = QApplication::activePopupWidget())
            menu->close();
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            dialog != nullptr && qobject_cast<CProgressDlg*>(dialog) == nullptr)
            dialog->reject();
    });
    cancel.start(0);
    const auto stopCancel = qScopeGuard([&cancel] { cancel.stop(); });

    // The pages the commands show as windows of their own.
    ASSERT_TRUE(reset());
    std::vector<QPointer<CTextFindReplaceDlg>> pages;
    for (const CommandInfo& row : CommandTable()) {
        if (row.rule != StateRule::Document || frame->GetCommandAction(row.id) == nullptr ||
            !QByteArray(row.caption).endsWith("..."))
            continue;
        Trigger(row.id);
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* page = qobject_cast<CTextFindReplaceDlg*>(window);
            if (page != nullptr && page->isVisible() && !page->isModal() &&
                std::find(pages.begin(), pages.end(), page) == pages.end())
                pages.emplace_back(page);
        }
    }
    ASSERT_FALSE(pages.empty());

    const QKeySequence save(QString::fromLatin1(FindCommandInfo(Save)->shortcut.keys));
    int roads = 0;
    for (const QPointer<CTextFindReplaceDlg>& page : pages) {
        ASSERT_NE(page, nullptr);
        SCOPED_TRACE(page->windowTitle().toStdString());
        std::vector<QPointer<QPushButton>> buttons;
        for (QPushButton* button : page->findChildren<QPushButton*>())
            buttons.emplace_back(button);
        for (const QPointer<QPushButton>& button : buttons) {
            // Shows the page with its search, clicks the button and calls during() at the first moment of the
            // work: true when the page hid itself.
            const auto click = [&](const std::function<void()>& during) {
                if (!reset())
                    return false;
                page->show();
                page->activateWindow();
                if (!QTest::qWaitForWindowActive(page))
                    return false;
                if (auto* find = qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdFindCombo)))
                    find->setEditText(QStringLiteral("Text"));
                if (auto* replace = qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdReplaceCombo)))
                    replace->setEditText(QStringLiteral("Page"));
                if (button == nullptr || !button->isVisible() || !button->isEnabled())
                    return false;
                Run(0, during, false, [&button] { button->click(); });
                return !page->isVisible();
            };
            if (!click({}))
                continue;
            SCOPED_TRACE(button->text().toStdString());
            ++roads;
            const std::string result = FileText(*view);
            const std::size_t caret = static_cast<std::size_t>(view->FileTextRange(0, view->GetCaret()).size());

            click([] { TypedKeys::Type(QStringLiteral("a")); });
            TypedKeys::Type(QStringLiteral("b"));
            std::string expected = result;
            expected.insert(caret, "ab");
            EXPECT_TRUE(UiWait::Until([&] { return FileText(*view) == expected; }))
                << Difference(FileText(*view), expected);
            EXPECT_EQ(QApplication::focusWidget(), view);
            // What the program's idle pass does (the test's window has none): Save is enabled for the text.
            frame->UpdateCommandStates();
            TypedKeys::Press(save[0].key(), save[0].keyboardModifiers());
            const QString path = view->GetDocument()->GetPathName();
            EXPECT_TRUE(UiWait::Until([&] { return TestSupport::ReadFile(path).toStdString() == expected; }))
                << Difference(TestSupport::ReadFile(path).toStdString(), expected);
        }
        if (page != nullptr)
            page->hide();
    }
    // Replace All on the Replace page is among them.
    EXPECT_GT(roads, 0);
}

} // namespace KeysAfterLongCommandsTest
