// A long rewrite of a document lets the event loop turn between its steps. What reaches the window meanwhile
// from a timer, a posted call, a finished download or another process (a reload, a close, a move, a command,
// the outside-change check, the window's close) waits until the rewrite is written, and then runs.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"
#include "frame/dialogs/SaveFileConfirmDlg.h"
#include "frame/documents/DocumentManager.h"
#include "platform/LongWriteTurn.h"
#include "platform/MessageBox.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QDateTime>
#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

// Runs one long command, the deletion of blank lines, once per road, and lets a timer start that
// road's action in the middle of the writing. The fixture's two helpers look at the window from
// outside: whether a document is still listed, and what text is shown. Each round checks first
// that the rewrite came out whole and nothing else had happened yet, then turns the event loop
// until the road's expected result appears. Rounds share the window, the file path and the list of
// questions asked.
class LongRewriteRoads : public EmptyFrameTest {
protected:
    bool IsOpen(const CDocument* doc) const
    {
        // Compares addresses only and never reads through doc, so it can still be called once the
        // document has been closed.
        const std::vector<CDocument*> docs = frame->Documents().Documents();
        return std::find(docs.begin(), docs.end(), doc) != docs.end();
    }
    std::string ShownText() const
    {
        // Asks for the active view at every call, so a polling check does not depend on a view
        // taken before the reload. No text view gives an empty string.
        CTextEditView* shown = frame->GetActiveTextView();
        return shown != nullptr ? std::string(TextBlockEdit::Bytes(*shown, 0, shown->GetLength())) : std::string();
    }
};

TEST_F(LongRewriteRoads, WorkReachedDuringTheRewriteWaitsForItsEndAndThenRuns)
{
    enum class After { ShowsTheFile, Closed, Moved, WindowClosed };
    struct Road {
        const char* name;
        std::function<void(CMainFrame&, CDocument*, const QString& path)> act;
        After after;
    };
    const std::vector<Road> roads = {
        {"a download that replaced the file", [](CMainFrame& f, CDocument* doc, const QString&) { f.ShowReplacedFile(doc, true); },
         After::ShowsTheFile},
        {"Reload", [](CMainFrame& f, CDocument* doc, const QString&) { f.Documents().ReloadDocument(doc); }, After::ShowsTheFile},
        {"the Reload command from a posted call or script", [](CMainFrame& f, CDocument*, const QString&) { f.OnCommand(CommandId::Reload); },
         After::ShowsTheFile},
        {"the outside-change check of the idle pass",
         [](CMainFrame& f, CDocument*, const QString& path) {
             // Changed on disk a while ago, so that the check sees a new time.
             QFile file(path);
             // A failed ASSERT here leaves only this lambda; the round itself goes on.
             ASSERT_TRUE(file.open(QIODevice::ReadWrite));
             file.setFileTime(QDateTime::currentDateTime().addSecs(-30), QFileDevice::FileModificationTime);
             f.Documents().OnIdleCheck();
         },
         After::ShowsTheFile},
        {"closing the document", [](CMainFrame& f, CDocument* doc, const QString&) { f.Documents().CloseDocument(doc); }, After::Closed},
        {"the Close command", [](CMainFrame& f, CDocument*, const QString&) { f.OnCommand(CommandId::Close); }, After::Closed},
        {"a move of its file", [](CMainFrame& f, CDocument*, const QString& path) {
             f.Documents().FollowMovedFile(path, path + QStringLiteral(".moved"));
         }, After::Moved},
        {"the window's close", [](CMainFrame& f, CDocument*, const QString&) { f.close(); }, After::WindowClosed},
    };
    QStringList asked;
    // Questions starting with "Save" get No, all others Yes, and every text is recorded so that a
    // round can tell whether anything was asked too early.
    const auto previous = Platform::SetMessageBoxAnswerer([&asked](const Platform::MessageBoxRequest& request) {
        asked.append(request.text);
        return static_cast<int>(request.text.startsWith(QStringLiteral("Save")) ? Platform::IdNo : Platform::IdYes);
    });
    TextBlockEdit::SetTurnInterval(0);
    // Runs on an early ASSERT return too. The answerer refers to the local list, so it must be
    // replaced before that list goes away.
    const auto restore = qScopeGuard([previous] {
        Platform::SetMessageBoxAnswerer(previous);
        TextBlockEdit::SetTurnInterval(100);
    });
    std::string original;
    // Each copy is 13 bytes, so the loop stops after 230,770 copies, at 3,000,010 bytes, with
    // every second line blank.
    while (original.size() < 3'000'000)
        original += "\tint a = b;\n\n";
    const std::string rewritten = LineTransforms::DeleteBlankLines(original, false).text;
    const QByteArray onDisk = "the file on disk\n";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        asked.clear();
        const QString path = folder.FilePath(QStringLiteral("long.txt"));
        QFile::remove(path + QStringLiteral(".moved"));
        ASSERT_TRUE(TestSupport::WriteFile(path, onDisk));
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        // Only the view gets the long text; the file keeps its one line. Seeing that line later
        // therefore proves a reload.
        view->SendEditor(QsciScintillaBase::SCI_SETTEXT, 0, original.c_str());
        view->SetSel(0, view->GetLength());
        int reached = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            // The timer also fires in ordinary event loop turns, so the action waits for a turn
            // inside the rewrite. Counting before acting keeps a nested timeout from starting it
            // twice.
            if (reached == 0 && Platform::InLongWriteTurn()) {
                ++reached;
                road.act(*frame, doc, path);
            }
        });
        tick.start(0);
        // Set up before the command, because the closing window's modal dialog is answered through
        // its own command and not by the message box answerer.
        if (road.after == After::WindowClosed) {
            UiWait::When([] { return qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()) != nullptr; },
                         [] { qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget())->DispatchCommand(CSaveFileConfirmDlg::kSaveNoneId); });
        }
        frame->OnCommand(CommandId::DeleteAllBlankLines);
        tick.stop();
        // With zero the action never met the rewrite, and the checks below would prove nothing.
        ASSERT_EQ(reached, 1);
        // The rewrite was written whole, on a document still open under its name, nothing asked meanwhile.
        ASSERT_TRUE(IsOpen(doc));
        EXPECT_EQ(doc->GetPathName(), path);
        // Compared inside EXPECT_TRUE so that a failure does not print megabytes of text.
        EXPECT_TRUE(TextBlockEdit::Bytes(*view, 0, view->GetLength()) == rewritten);
        EXPECT_TRUE(asked.isEmpty()) << asked.join(u'|').toStdString();
        // Then what waited runs.
        switch (road.after) {
        case After::ShowsTheFile:
            EXPECT_TRUE(UiWait::Until([&] { return ShownText() == onDisk.toStdString(); }));
            // The next round opens the same path, so this document must be gone first.
            frame->Documents().CloseDocument(doc);
            break;
        case After::Closed:
            EXPECT_TRUE(UiWait::Until([&] { return !IsOpen(doc); }));
            break;
        case After::Moved:
            EXPECT_TRUE(UiWait::Until([&] { return doc->GetPathName() == path + QStringLiteral(".moved"); }));
            EXPECT_TRUE(TextBlockEdit::Bytes(*view, 0, view->GetLength()) == rewritten);
            frame->Documents().CloseDocument(doc);
            break;
        case After::WindowClosed:
            // This road has to stay last in the list, since later rounds would need the window it
            // closes.
            EXPECT_TRUE(UiWait::Until([&] { return frame->Documents().Documents().empty(); }));
            break;
        }
    }
}

} // namespace
