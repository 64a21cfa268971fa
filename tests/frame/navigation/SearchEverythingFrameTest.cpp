// Search Everything over the main window: choosing an open document's row switches to that document,
// also an untitled one, which has no file to open.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/ServiceScope.h"
#include "panels/SearchEverything/SearchEverythingDialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

class SearchEverythingOverFrame : public EmptyFrameTest {};

TEST_F(SearchEverythingOverFrame, ChoosingAnOpenDocumentsRowSwitchesToIt)
{
    TestSupport::MessageCapture capture;
    ServiceScope<IMainFrame> asFrame(*frame);  // the pop-up reaches the main window through the service
    ASSERT_NE(OpenEmptyFile(QStringLiteral("named.txt")), nullptr);
    Trigger(CommandId::New);
    Trigger(CommandId::New);
    const std::vector<CDocument*> documents = frame->GetTabbedDocuments();
    ASSERT_EQ(documents.size(), 3u);
    frame->show();
    for (CDocument* wanted : {documents[1], documents[0], documents[2]}) {
        SCOPED_TRACE(wanted->GetFileName().toStdString());
        ASSERT_NE(frame->GetActiveDocument(), wanted);
        bool typed = false;
        UiWait::When([] { return qobject_cast<CSearchEverythingDialog*>(QApplication::activeModalWidget()) != nullptr; },
                     [&typed, wanted] {
                         auto* dialog = qobject_cast<CSearchEverythingDialog*>(QApplication::activeModalWidget());
                         QTest::keyClicks(dialog->FilterBox(), wanted->GetFileName());
                         QTest::keyClick(dialog->FilterBox(), Qt::Key_Return);
                         typed = true;
                     });
        frame->OnCommand(static_cast<unsigned>(CommandId::SearchEverything));
        EXPECT_TRUE(typed);
        EXPECT_EQ(frame->GetActiveDocument(), wanted);
        EXPECT_EQ(capture.Texts(), QStringList());
    }
}

} // namespace
