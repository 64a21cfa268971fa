// A line tool's dialog or question keeps the view or document it was opened on while it is open; a command that
// reaches the main window meanwhile (an accessibility action on a menu item, a script) can close that view. OK then
// acts on the view the document shows now, or on nothing: never on the view that is gone (the tests run under
// AddressSanitizer).
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/splitview/SplitView.h"
#include "platform/Win32xx/Dialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include <functional>

namespace {

using namespace CommandId;

constexpr char kText[] = "e\nd\nc\nb\na\n";

using ToolDialogView = EmptyFrameTest;

struct Tool {
    const char* name;
    int command;
    // The same selection in both halves: the tool finds it in whichever half it acts on.
    std::function<void(CTextEditView&)> select;
    // What the tool's field is given before OK; null to leave it as it opened.
    const char* typed;
    // What the text reads once the tool acted; empty for a tool that moves the caret only.
    const char* acted;
};

struct Change {
    const char* name;
    int command;
    // The document still shows its text afterwards: the tool acts on the view that shows it now.
    bool textStays;
    // The tool opens in the second half of a split; hex mode is for a document that is not split.
    bool split;
};

TEST_F(ToolDialogView, OkAfterItsViewClosedActsOnThePresentViewOrOnNothing)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    TestSupport::MessageCapture messages(TestSupport::MessageCapture::kDefaultButton);

    const Tool tools[] = {
        {"Go to Line", GoToLine, [](CTextEditView& view) { view.Calls().GotoLine(0); }, "4", ""},
        {"Insert Numbers", InsertNumbers,
         [](CTextEditView& view) {
             view.Calls().SetRectangularSelectionAnchor(0);
             view.Calls().SetRectangularSelectionCaret(view.Calls().PositionFromLine(2));
         },
         nullptr, "1e\n2d\n3c\nb\na\n"},
        {"Sort Lines", SortLines, [](CTextEditView& view) { view.SetSel(0, view.Calls().Length()); }, nullptr,
         "a\nb\nc\nd\ne\n"},
        // A question for a text, then the command acts with it on the view.
        {"Append Text", AppendTextToLines, [](CTextEditView& view) { view.SetSel(0, view.Calls().PositionFromLine(2)); },
         "X", "eX\ndX\ncX\nb\na\n"},
        // The document is read again in the set chosen, the one it has.
        {"Change Charset", ChangeCharset, [](CTextEditView&) {}, nullptr, kText},
    };
    const Change changes[] = {
        // The split turned the other way: the second half, where the dialog was opened, is closed and made again.
        {"split remade", SplitHorizontally, true, true},
        {"document closed", Close, false, true},
        {"switched to hex", HexMode, false, false},
        {"reloaded", Reload, true, true},
    };
    int run = 0;
    for (const Tool& tool : tools) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(tool.name) + ", " + change.name);
            const QString path = folder.FilePath(QStringLiteral("lines%1.txt").arg(++run));
            TestSupport::WriteFile(path, kText);
            ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
            CDocument* doc = frame->GetActiveDocument();
            ASSERT_NE(doc, nullptr);
            if (change.split)
                Trigger(SplitVertically);
            CSplitView* page = CSplitView::Of(doc, 0);
            ASSERT_TRUE(page != nullptr && (page->GetSecond() != nullptr) == change.split);
            CTextEditView* first = page->GetTextView();
            CTextEditView* toolView = change.split ? page->GetSecond()->GetTextView() : first;
            tool.select(*first);
            tool.select(*toolView);
            ASSERT_TRUE(Focus(toolView));
            ASSERT_EQ(frame->GetActiveTextView(), toolView);

            bool changed = false;
            UiWait::When([] { return dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget()) != nullptr; },
                         [this, &tool, &change, &changed] {
                             auto* dialog = dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget());
                             if (tool.typed != nullptr)
                                 dialog->findChild<QLineEdit*>()->setText(QString::fromUtf8(tool.typed));
                             // As an accessibility action on the menu item reaches it: through its action.
                             frame->GetCommandAction(change.command)->trigger();
                             changed = true;
                             dialog->OnOK();
                         });
            Trigger(tool.command);
            ASSERT_TRUE(UiWait::Until([] { return QApplication::activeModalWidget() == nullptr; }));
            EXPECT_TRUE(changed);

            const bool open = frame->GetActiveDocument() == doc;
            EXPECT_EQ(open, change.command != Close);
            EXPECT_EQ(TestSupport::ReadFile(path), QByteArray(kText)) << "nothing is saved";
            CTextEditView* present = open ? frame->GetActiveTextView() : nullptr;
            if (change.textStays) {
                ASSERT_NE(present, nullptr);
                if (*tool.acted != 0)
                    EXPECT_EQ(Bytes(*present), QByteArray(tool.acted));
                else
                    EXPECT_EQ(present->GetCurrentLine(), 3);
            } else if (open) {
                EXPECT_TRUE(doc->IsHexMode());
                EXPECT_EQ(present, nullptr);
            }
            Trigger(CloseAll);
            ASSERT_EQ(frame->GetActiveDocument(), nullptr);
        }
    }
}

} // namespace
