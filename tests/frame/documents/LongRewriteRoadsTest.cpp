// A long rewrite of a document lets the event loop turn between its steps. What reaches the window meanwhile
// from a timer, a posted call or a finished download (a reload, a close, a command) waits until the rewrite
// is written: it neither writes over the half-written text nor takes the view from under it.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "editing/tools/LineTransforms.h"
#include "editing/tools/TextBlockEdit.h"
#include "frame/documents/DocumentManager.h"
#include "platform/LongWriteTurn.h"
#include "platform/MessageBox.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QScopeGuard>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace {

class LongRewriteRoads : public EmptyFrameTest {
protected:
    bool IsOpen(const CDocument* doc) const
    {
        const std::vector<CDocument*> docs = frame->Documents().Documents();
        return std::find(docs.begin(), docs.end(), doc) != docs.end();
    }
};

TEST_F(LongRewriteRoads, ReloadCloseAndCommandsReachedDuringTheRewriteWaitForItsEnd)
{
    struct Road {
        const char* name;
        std::function<void(CMainFrame&, CDocument*)> act;
        bool closes;
    };
    const std::vector<Road> roads = {
        {"a download that replaced the file", [](CMainFrame& f, CDocument* doc) { f.Documents().ShowReplacedFile(doc, true); }, false},
        {"Reload", [](CMainFrame& f, CDocument* doc) { f.Documents().ReloadDocument(doc); }, false},
        {"closing the document", [](CMainFrame& f, CDocument* doc) { f.Documents().CloseDocument(doc); }, true},
        {"the Close command", [](CMainFrame& f, CDocument*) { f.OnCommand(CommandId::Close); }, true},
    };
    const auto previous = Platform::SetMessageBoxAnswerer([](const Platform::MessageBoxRequest& request) {
        return static_cast<int>(request.text.startsWith(QStringLiteral("Save")) ? Platform::IdNo : Platform::IdYes);
    });
    TextBlockEdit::SetTurnInterval(0);
    const auto restore = qScopeGuard([previous] {
        Platform::SetMessageBoxAnswerer(previous);
        TextBlockEdit::SetTurnInterval(100);
    });
    std::string original;
    while (original.size() < 3'000'000)
        original += "\tint a = b;\n\n";
    const std::string rewritten = LineTransforms::DeleteBlankLines(original, false).text;
    const QByteArray onDisk = "the file on disk\n";
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const QString path = folder.FilePath(QStringLiteral("long.txt"));
        ASSERT_TRUE(TestSupport::WriteFile(path, onDisk));
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->SendEditor(QsciScintillaBase::SCI_SETTEXT, 0, original.c_str());
        view->SetSel(0, view->GetLength());
        int reached = 0;
        QTimer tick;
        QObject::connect(&tick, &QTimer::timeout, [&] {
            if (reached == 0 && Platform::InLongWriteTurn()) {
                ++reached;
                road.act(*frame, doc);
            }
        });
        tick.start(0);
        frame->OnCommand(CommandId::DeleteAllBlankLines);
        tick.stop();
        ASSERT_EQ(reached, 1);
        // The rewrite was written whole, on a document still open.
        ASSERT_TRUE(IsOpen(doc));
        EXPECT_TRUE(TextBlockEdit::Bytes(*view, 0, view->GetLength()) == rewritten);
        // Then what waited runs.
        if (road.closes) {
            EXPECT_TRUE(UiWait::Until([&] { return !IsOpen(doc); }));
        } else {
            EXPECT_TRUE(UiWait::Until([&] {
                CTextEditView* shown = frame->GetActiveTextView();
                return shown != nullptr && TextBlockEdit::Bytes(*shown, 0, shown->GetLength()) == onDisk.toStdString();
            }));
            frame->Documents().CloseDocument(doc);
        }
    }
}

} // namespace
