// Tag Completion chosen on a main window, with the program's editing tools, shows the language's words with
// their pictures.
#include "app/EditingServices.h"
#include "core/ids/CommandIds.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QListWidget>
#include <QTest>

namespace {

class CompletionListFrame : public EmptyFrameTest {
protected:
    void TearDown() override
    {
        EmptyFrameTest::TearDown();
        LexerMap.clear();
    }
};

TEST_F(CompletionListFrame, TagCompletionShowsEachWordWithItsPicture)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    EditingServices tools;
    InstallLanguage(QStringLiteral("CPP"));
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    CTextEditView* view = OpenEmptyFile(QStringLiteral("a.cpp"));
    ASSERT_NE(view, nullptr);
    view->setFocus();
    QTest::keyClicks(view, QStringLiteral("retu"));
    view->Calls().AutoCCancel();
    Trigger(CommandId::TagCompletion);
    ASSERT_TRUE(view->Calls().AutoCActive());
    // The list window of a list closed before may still wait for its deletion: the shown one counts.
    QListWidget* list = nullptr;
    for (QListWidget* candidate : view->findChildren<QListWidget*>()) {
        if (candidate->isVisible())
            list = candidate;
    }
    ASSERT_NE(list, nullptr);
    ASSERT_GT(list->count(), 0);
    for (int row = 0; row < list->count(); ++row)
        EXPECT_FALSE(list->item(row)->icon().isNull()) << list->item(row)->text().toStdString();
}

} // namespace
