// A panel's read-only text (Output, Find Result) says whose text cannot be changed: the panel's name.
#include "controls/docking/DockContainer.h"
#include "controls/docking/Docker.h"
#include "controls/docking/MyDocker.h"
#include "core/services/Registries.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/panels/PanelManager.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QTest>

namespace {

class PanelReadOnlyText : public EmptyFrameTest {};

TEST_F(PanelReadOnlyText, AChangeRefusedNamesThePanel)
{
    ServiceScope<IMainFrame> asFrame(*frame);
    frame->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    QStringList named;
    for (const IPanel* panel : Registries::Panels().Items()) {
        const int id = panel->Info().id;
        frame->Panels().ShowPanel(id);
        CMyDocker* docker = frame->Panels().GetDockerByID(id);
        ASSERT_NE(docker, nullptr) << panel->Info().caption;
        // The panel's page: in a group, it lies in the group's docker, not in its own.
        ASSERT_NE(docker->GetContainer(), nullptr) << panel->Info().caption;
        for (CTextEditView* view : docker->GetContainer()->GetViewPage().findChildren<CTextEditView*>()) {
            if (!view->isVisible() || !view->Calls().ReadOnly())
                continue;
            TestSupport::MessageCapture boxes;
            view->Calls().ReplaceSel("x");
            // Said once the change tried has returned.
            ASSERT_TRUE(UiWait::Until([&boxes] { return !boxes.Texts().empty(); })) << panel->Info().caption;
            ASSERT_EQ(boxes.Texts().size(), 1) << panel->Info().caption;
            EXPECT_TRUE(boxes.Texts().front().startsWith(QString::fromUtf8(panel->Info().caption) + QStringLiteral(" is read-only")))
                << boxes.Texts().front().toStdString();
            named << QString::fromUtf8(panel->Info().caption);
        }
    }
    for (const char* panel : {"Output", "Find Result"})
        EXPECT_TRUE(named.contains(QString::fromUtf8(panel))) << panel << " among " << named.join(u',').toStdString();
}

} // namespace
