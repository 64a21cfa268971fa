// Tag Completion chosen on a main window, with the program's editing tools, shows the language's words with
// their pictures.
#include "core/ids/CommandIds.h"
#include "core/textview/TextEditView.h"
#include "tests/app/EditingFrameTest.h"

#include <QListWidget>
#include <QTest>

namespace {

using CompletionListFrame = EditingFrameTest;

TEST_F(CompletionListFrame, TagCompletionShowsEachWordWithItsPicture)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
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
