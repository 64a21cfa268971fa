// On a shown main window, the caret blinking in a document wakes no idle pass; a typed key does.
#include "core/textview/TextEditView.h"
#include "platform/IdleTimer.h"
#include "tests/app/EditingFrameTest.h"

#include <QEventLoop>
#include <QTest>
#include <QTimer>

namespace {

using IdleBlinkFrame = EditingFrameTest;

// Runs the event loop, which goes idle between events, until its own timer ends it.
void RunLoopFor(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

TEST_F(IdleBlinkFrame, TheCaretBlinkWakesNoIdlePassAndAKeyDoes)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->SendScintilla(QsciScintillaBase::SCI_SETCARETPERIOD, 50UL);
    int passes = 0;
    Platform::IdleTimer idle([&passes](int) {
        ++passes;
        return false;
    });
    idle.SetQuietEvents(&CTextEditView::IsCaretBlink);
    RunLoopFor(200);

    // The loop's own timer is work: at most one pass for each run.
    const int settled = passes;
    RunLoopFor(500); // some ten blinks
    EXPECT_LE(passes, settled + 1);

    const int beforeKey = passes;
    QTest::keyClick(view, Qt::Key_A);
    RunLoopFor(50);
    EXPECT_GT(passes, beforeKey);
}

} // namespace
