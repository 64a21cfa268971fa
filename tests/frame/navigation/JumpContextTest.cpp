// A jump to a line in a file (a definition, a function, a project symbol, a find result) shows the
// target with the lines below it, whether the target was far away or just under the screen.
#include "core/document/Document.h"
#include "core/textview/TextEditView.h"
#include "core/util/AppGlobals.h"
#include "frame/find/FindCommands.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QApplication>

#include <functional>
#include <utility>

namespace {

using Sci = QsciScintillaBase;

class JumpContext : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        previousMainWindow = std::exchange(MainWindowHandle, frame.get());  // the find results' road asks for it
        QByteArray text;
        for (int i = 1; i <= 400; ++i)
            text += "line " + QByteArray::number(i) + "\n";
        path = folder.FilePath(QStringLiteral("long.txt"));
        TestSupport::WriteFile(path, text);
        frame->resize(900, 700);
        frame->show();
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        QApplication::processEvents();
        view = frame->GetActiveTextView();
    }
    void TearDown() override
    {
        MainWindowHandle = previousMainWindow;
        EmptyFrameTest::TearDown();
    }

    QWidget* previousMainWindow = nullptr;
    QString path;
    CTextEditView* view = nullptr;
};

TEST_F(JumpContext, TheTargetShowsWithLinesBelowIt)
{
    ASSERT_NE(view, nullptr);
    const sptr_t onScreen = view->SendEditor(Sci::SCI_LINESONSCREEN);
    ASSERT_GT(onScreen, 8);
    struct Jump {
        const char* road;
        std::function<void(int line)> go;  // 0-based line
    };
    const Jump roads[] = {
        {"definition, function or symbol", [this](int line) { frame->OpenFile(path, CmdLinePos{line + 1, -1}); }},
        {"find result", [this](int line) { OpenFindHit(path, line, 0, 4); }},
    };
    for (const Jump& road : roads) {
        for (const char* where : {"just under the screen", "far below", "last line on screen"}) {
            SCOPED_TRACE(std::string(road.road) + ", " + where);
            view->SendEditor(Sci::SCI_SETFIRSTVISIBLELINE, 100);
            view->GotoPos(view->PositionFromLine(101));
            const sptr_t first = view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE);
            const int target = where[0] == 'j' ? static_cast<int>(first + onScreen)
                               : where[0] == 'f' ? 300
                                                 : static_cast<int>(first + onScreen - 1);
            road.go(target);
            EXPECT_EQ(view->GetCurrentLine(), target);
            const sptr_t top = view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE);
            EXPECT_LE(top, target);
            EXPECT_GE(top + onScreen - 1, target + onScreen / 4) << "too few lines below the target";
        }
        // A target well inside the screen does not move it.
        view->SendEditor(Sci::SCI_SETFIRSTVISIBLELINE, 100);
        road.go(102);
        EXPECT_EQ(view->SendEditor(Sci::SCI_GETFIRSTVISIBLELINE), 100) << road.road;
    }
}

} // namespace
