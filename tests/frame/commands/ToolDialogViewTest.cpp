// A line tool's dialog or question keeps the view or document it was opened on while it is open; a command that
// reaches the main window meanwhile (an accessibility action on a menu item, a script) can close that view. OK then
// acts on the view the document shows now, or on nothing: never on the view that is gone (the tests run under
// AddressSanitizer).
#include "controls/ProgressDlg.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "core/search/FindOptions.h"
#include "core/textview/TextEditView.h"
#include "editing/find/TextFinder.h"
#include "frame/dialogs/CharSetSelectionDlg.h"
#include "frame/documents/DocumentManager.h"
#include "frame/splitview/SplitView.h"
#include "frame/statusbar/StatusTexts.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/Dialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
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

// A question or dialog that acts on a document when it is answered: the document is closed while it is open
// (by a command that reaches the window meanwhile). The answer then acts on nothing: no file is written,
// nothing of the closed document is read (the tests run under AddressSanitizer).
TEST_F(ToolDialogView, AnswerAfterItsDocumentClosedActsOnNothing)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    // The file type list offers a language.
    InstallLanguage(QStringLiteral("CPP"));
    const QByteArray onDisk = "on disk\n";
    // Where a save would write.
    const QString elsewhere = folder.FilePath(QStringLiteral("elsewhere.txt"));
    // While the question is open, the document is closed (its own Save question answered No), then the
    // question gets the answer that acts.
    const auto closeThen = [this](int answer) {
        return [this, answer](const Platform::MessageBoxRequest& request) {
            if (request.text.startsWith(QStringLiteral("Save file")))
                return static_cast<int>(Platform::IdNo);
            Trigger(Close);
            return answer;
        };
    };
    // A reload asked to drop the edits is answered Yes; the document is closed at the box of the load that
    // follows (it cannot read the file, or not in the set chosen).
    const auto closeAtTheLoadsBox = [this](const Platform::MessageBoxRequest& request) {
        if (request.text.startsWith(QStringLiteral("Save file")))
            return static_cast<int>(Platform::IdNo);
        if (request.text.startsWith(QStringLiteral("Do you want to reload")))
            return static_cast<int>(Platform::IdYes);
        Trigger(Close);
        return static_cast<int>(Platform::IdOk);
    };
    const auto changeCharsetTo = [this](const char* charset) {
        UiWait::When([] { return qobject_cast<CCharSetSelectionDlg*>(QApplication::activeModalWidget()) != nullptr; },
                     [charset] {
                         auto* dialog = qobject_cast<CCharSetSelectionDlg*>(QApplication::activeModalWidget());
                         auto* combo = dialog->findChild<QComboBox*>();
                         combo->setCurrentIndex(combo->findData(QString::fromLatin1(charset)));
                         dialog->DispatchCommand(Win32xx::IDOK);
                     });
        Trigger(ChangeCharset);
    };
    const struct Road {
        const char* name;
        // What the file on disk is given before the road runs (the change the question is about); null for none.
        std::function<void(const QString& path)> outside;
        // The question's answerer, or null for a road whose dialog is not a message box.
        Platform::MessageBoxAnswerer answer;
        std::function<void(const QString& path)> run;
    } roads[] = {
        {"Save As, closed while the name is chosen", nullptr, nullptr,
         [&](const QString&) {
             frame->Documents().SetSavePathChooser([&](CDocument&, QString&) {
                 Trigger(Close);
                 return elsewhere;
             });
             Trigger(SaveAs);
         }},
        {"Reload of an edited document, closed while it asks", nullptr, closeThen(Platform::IdYes),
         [&](const QString&) { Trigger(Reload); }},
        {"the question about a change outside, Yes", [](const QString& path) {
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime);
         },
         closeThen(Platform::IdYes), [&](const QString&) { frame->Documents().CheckFilesChangedOutside(); }},
        {"the question about a file gone, keep it", [](const QString& path) { QFile::remove(path); },
         closeThen(Platform::IdYes), [&](const QString&) { frame->Documents().CheckFilesChangedOutside(); }},
        {"the file type list of the status bar", nullptr, nullptr,
         [&](const QString&) {
             UiWait::When([] { return dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget()) != nullptr; },
                          [this] {
                              auto* dialog = dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget());
                              Trigger(Close);
                              dialog->OnOK();
                          });
             frame->OnStatusPartClick(StatusFileType);
         }},
        {"Reload of a file gone, closed while the load says it cannot open it", [](const QString& path) { QFile::remove(path); },
         closeAtTheLoadsBox, [&](const QString&) { Trigger(Reload); }},
        // Its text is no UTF-32: the load says so before it reads the file in another set.
        {"Change Charset to a set the bytes do not fit, closed while the load says so", nullptr, closeAtTheLoadsBox,
         [&](const QString&) { changeCharsetTo("UTF-32LE"); }},
        {"Save of a character its set cannot hold, closed while it offers UTF-8, Yes", nullptr,
         [this](const Platform::MessageBoxRequest& request) {
             if (request.text.startsWith(QStringLiteral("Save file")))
                 return static_cast<int>(Platform::IdNo);
             if (request.text.endsWith(QStringLiteral("Save it as UTF-8 instead?")))
                 Trigger(Close);
             return static_cast<int>(Platform::IdYes);
         },
         [&](const QString&) {
             changeCharsetTo("WINDOWS-1252");
             frame->GetActiveTextView()->Calls().AppendText("\xe4\xb8\xad");
             Trigger(Save);
         }},
        // The text control tries the change and hears that the text is read-only; the notice waits until
        // the control's own work has returned, and the document closes while it is open.
        {"Duplicate Line on a read-only text, closed while it says so", nullptr, closeThen(Platform::IdOk),
         [&](const QString&) {
             frame->GetActiveTextView()->Calls().SetReadOnly(true);
             Trigger(DuplicateLine);
             EXPECT_TRUE(UiWait::Until([this] { return frame->Documents().Documents().empty(); }));
         }},
        {"hex mode of an edited document, closed while it asks to save first", nullptr, closeThen(Platform::IdYes),
         [&](const QString&) { Trigger(HexMode); }},
        {"Insert Numbers on a selection no longer a rectangle, closed while it says so", nullptr, closeThen(Platform::IdOk),
         [&](const QString&) {
             CTextEditView* view = frame->GetActiveTextView();
             view->Calls().SetRectangularSelectionAnchor(0);
             view->Calls().SetRectangularSelectionCaret(view->Calls().PositionFromLine(1));
             UiWait::When([] { return dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget()) != nullptr; },
                          [this] {
                              auto* dialog = dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget());
                              frame->GetActiveTextView()->SetSel(0, 1);
                              dialog->OnOK();
                          });
             Trigger(InsertNumbers);
         }},
    };
    int run = 0;
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString path = folder.FilePath(QStringLiteral("held%1.txt").arg(++run));
        TestSupport::WriteFile(path, onDisk);
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        frame->GetActiveTextView()->Calls().AppendText("new");
        ASSERT_TRUE(doc->IsModified());
        if (road.outside)
            road.outside(path);
        const bool existed = QFile::exists(path);
        const Platform::MessageBoxAnswerer previous =
            Platform::SetMessageBoxAnswerer(road.answer ? road.answer : closeThen(Platform::IdNo));
        const auto restore = qScopeGuard([&previous] {
            Platform::SetMessageBoxAnswerer(previous);
        });
        road.run(path);
        ASSERT_TRUE(UiWait::Until([] { return QApplication::activeModalWidget() == nullptr; }));
        frame->Documents().SetSavePathChooser(nullptr);
        EXPECT_TRUE(frame->Documents().Documents().empty());
        EXPECT_FALSE(QFile::exists(elsewhere)) << "nothing is saved";
        if (existed) {
            EXPECT_EQ(TestSupport::ReadFile(path), onDisk) << "nothing is saved";
        }
    }
}

// The check for files changed outside asks nothing while a dialog is open: its question could close the
// document, or read it again, under the dialog. It asks once the dialog has closed.
TEST_F(ToolDialogView, TheOutsideChangeCheckWaitsForAnOpenDialog)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    const struct {
        const char* name;
        std::function<void(const QString& path)> outside;
        const char* asked; // the start of the question asked after the dialog
    } changes[] = {
        {"changed", [](const QString& path) { TestSupport::WriteFile(path, "changed outside\n"); }, "The following file is modified"},
        {"deleted", [](const QString& path) { QFile::remove(path); }, "The file"},
    };
    int run = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        TestSupport::MessageCapture messages(Platform::IdNo);
        const QString path = folder.FilePath(QStringLiteral("checked%1.txt").arg(++run));
        TestSupport::WriteFile(path, kText);
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_TRUE(Focus(frame->GetActiveTextView()));
        std::size_t askedMeanwhile = 0;
        UiWait::When([] { return dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget()) != nullptr; },
                     [&] {
                         auto* dialog = dynamic_cast<Win32xx::CDialog*>(QApplication::activeModalWidget());
                         change.outside(path);
                         // The idle pass; it has not checked before (the check after the dialog is called
                         // directly), so its interval does not hold it back.
                         frame->Documents().OnIdleCheck();
                         askedMeanwhile = messages.Messages().size();
                         dialog->findChild<QLineEdit*>()->setText(QStringLiteral("4"));
                         dialog->OnOK();
                     });
        Trigger(GoToLine);
        ASSERT_TRUE(UiWait::Until([] { return QApplication::activeModalWidget() == nullptr; }));
        EXPECT_EQ(askedMeanwhile, 0U);
        ASSERT_EQ(frame->GetActiveDocument(), doc);
        EXPECT_EQ(frame->GetActiveTextView()->GetCurrentLine(), 3);
        frame->Documents().CheckFilesChangedOutside();
        ASSERT_EQ(messages.Messages().size(), 1U);
        EXPECT_TRUE(messages.Texts().front().startsWith(QLatin1String(change.asked))) << messages.Texts().front().toStdString();
        Trigger(CloseAll);
        ASSERT_EQ(frame->GetActiveDocument(), nullptr);
    }
}

// A progress window's work reads the view from its thread (Find Next beyond its window of lines): a command that
// reaches the window meanwhile (an accessibility action, a script) and would close or remake the view waits
// until the work has ended, and then runs.
TEST_F(ToolDialogView, ACommandReachedDuringAProgressWindowRunsAfterItsWork)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    TestSupport::MessageCapture messages(Platform::IdNo);
    const FindOptions kept = GlobalFindOptions;
    const auto restore = qScopeGuard([&kept] { GlobalFindOptions = kept; });
    GlobalFindOptions.findText = QStringLiteral("needle");
    const struct {
        const char* name;
        int command;
        // Whether the document is open, in hex and split once the command has run.
        bool open;
        bool hex;
        bool split;
    } changes[] = {
        {"closed", Close, false, false, false},
        {"switched to hex", HexMode, true, true, false},
        {"split", SplitVertically, true, false, true},
    };
    std::string text;
    for (int line = 0; line < 300000; ++line)
        text += "x\n";
    int run = 0;
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        const QString path = folder.FilePath(QStringLiteral("searched%1.txt").arg(++run));
        TestSupport::WriteFile(path, QByteArray::fromStdString(text));
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->SetSel(0, 0);
        CTextFinder& finder = CTextFinder::OfView(*view);
        // One blocking call to the view per line: the search outlasts the window's show delay.
        finder.SetLineLimits(1, 1);
        bool heldMeanwhile = false;
        UiWait::When([] { return CProgressDlg::GetCurrent() != nullptr && CProgressDlg::GetCurrent()->WasShown(); },
                     [&] {
                         frame->GetCommandAction(change.command)->trigger();
                         heldMeanwhile = frame->GetActiveDocument() == doc && !doc->IsHexMode()
                                         && CSplitView::Of(doc, 0)->GetSecond() == nullptr;
                         qobject_cast<QPushButton*>(CProgressDlg::GetCurrent()->GetDlgItem(Win32xx::IDCANCEL))->click();
                     });
        EXPECT_EQ(finder.FindNext(true, true), -1);
        EXPECT_TRUE(heldMeanwhile);
        // Then the command runs.
        EXPECT_TRUE(UiWait::Until([&] {
            const bool open = frame->GetActiveDocument() == doc;
            return open == change.open
                && (!open || (doc->IsHexMode() == change.hex && (CSplitView::Of(doc, 0)->GetSecond() != nullptr) == change.split));
        }));
        Trigger(CloseAll);
        ASSERT_EQ(frame->GetActiveDocument(), nullptr);
    }
}

} // namespace
