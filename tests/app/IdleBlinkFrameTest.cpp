// On a shown main window, the caret blinking in a document wakes no idle pass; a typed key does.
#include "core/textview/TextEditView.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/IdleWatch.h"

#include <QTest>

namespace {

using IdleBlinkFrame = EditingFrameTest;

TEST_F(IdleBlinkFrame, TheCaretBlinkWakesNoIdlePassAndAKeyDoes)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    CTextEditView* view = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    view->SendEditor(QsciScintillaBase::SCI_SETCARETPERIOD, 50UL);
    IdleWatch watch(&CTextEditView::IsCaretBlink);

    // Whatever else the window still does wakes passes; the blinks alone wake none.
    ASSERT_TRUE(watch.RunUntil([&watch] { return watch.quietEvents >= 10; })) << "the caret blinks";
    EXPECT_EQ(watch.passesWithoutWork, 0);

    const int beforeKey = watch.Passes();
    QTest::keyClick(view, Qt::Key_A);
    EXPECT_TRUE(watch.RunUntil([&] { return watch.Passes() > beforeKey; })) << "a pass after the key";
    EXPECT_EQ(watch.passesWithoutWork, 0);
}

} // namespace
