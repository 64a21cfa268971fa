// On a shown main window, a folder search's 45,000 result lines cost nothing once the search has ended and
// the window has settled: the caret's blink is all that still runs, whichever view has the focus, and the
// result's rows are neither laid out nor painted again.
#include "core/ids/PanelIds.h"
#include "editing/find/FindResultDocker.h"
#include "frame/panels/PanelManager.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/LibrarySearchResults.h"
#include "tests/support/RestWatch.h"

#include <QTest>

#include <string>
#include <vector>

namespace {

using ResultIdleFrame = EditingFrameTest;

TEST_F(ResultIdleFrame, AfterTheSearchEndsOnlyTheCaretBlinks)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* editor = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(editor, nullptr);
    DeliverLibrarySearch(*frame, folder.FilePath(QStringLiteral("lib")));
    auto* results = dynamic_cast<CFindResultDocker*>(frame->Panels().GetDockerByID(PanelFindResult));
    ASSERT_NE(results, nullptr);
    CFindResultView& resultView = results->GetView();
    ASSERT_GE(resultView.GetLineCount(), 45'000);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&resultView));

    RestWatch watch(&resultView, static_cast<int>(resultView.SendEditor(QsciScintillaBase::SCI_TEXTHEIGHT, 0UL)));
    for (CTextEditView* focused : {static_cast<CTextEditView*>(&resultView), editor}) {
        SCOPED_TRACE(focused == editor ? "the document has the focus" : "the result has the focus");
        focused->SendEditor(QsciScintillaBase::SCI_SETCARETPERIOD, 50UL);
        focused->setFocus();
        // Settled: what the end of the search and the focus change left for display ran before these blinks.
        watch.Reset();
        QTRY_VERIFY_WITH_TIMEOUT(watch.blinks >= 5, 30'000);
        watch.Reset();
        QTRY_VERIFY_WITH_TIMEOUT(watch.blinks >= 20, 30'000);
        EXPECT_EQ(watch.timers, std::vector<std::string>()) << "timers that still fire";
        EXPECT_EQ(watch.layouts, 0) << "layouts of the result view";
        EXPECT_EQ(watch.rowPaints, 0) << "paints of the result's rows";
    }
}

} // namespace
