// Save As gives a document its new name in the tab, the title and the File List at once.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "frame/documents/DocumentManager.h"
#include "frame/panels/PanelManager.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "panels/FileList/FileListDocker.h"
#include "panels/FileList/FileListModel.h"
#include "tests/frame/EmptyFrameTest.h"

#include <gtest/gtest.h>

// Gives a new document its first path through the Save As command, then reads its name back from
// the tab, the window title and the File List's model. The chooser set for that one command
// supplies the path.
class SaveAsName : public EmptyFrameTest {};

TEST_F(SaveAsName, TheTabTitleAndFileListShowTheNewNameAtOnce)
{
    const ServiceScope<IMainFrame> asFrame(*frame);
    Trigger(CommandId::New);
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Shown first, so that the docker fetched on the next line has been made.
    frame->Panels().ShowPanel(PanelFileList);
    auto* fileList = dynamic_cast<CFileListDocker*>(frame->Panels().GetMadeDocker(PanelFileList));
    ASSERT_NE(fileList, nullptr);
    const FileListModel& model = fileList->Dialog().Model();
    // Looks the row up at each call, so it still finds the document if its row changes.
    const auto listed = [&] { return model.index(model.RowOf(doc), 0).data(Qt::DisplayRole).toString(); };
    EXPECT_EQ(listed(), doc->GetFileName());

    const QString path = folder.FilePath(QStringLiteral("renamed.txt"));
    frame->Documents().SetSavePathChooser([&path](CDocument&, QString&) { return path; });
    Trigger(CommandId::SaveAs);
    // Cleared at once, as the chooser refers to a local of this test.
    frame->Documents().SetSavePathChooser(nullptr);
    ASSERT_EQ(doc->GetPathName(), path);
    CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
    EXPECT_EQ(tab->GetTabText(tab->FindDocumentTab(doc)), QStringLiteral("renamed.txt"));
    frame->UpdateTitle();
    EXPECT_EQ(frame->windowTitle(), path + QStringLiteral(" - Quilldex"));
    // The test never refreshes the list itself, so the new name must have reached the model on its
    // own.
    EXPECT_EQ(listed(), QStringLiteral("renamed.txt"));
}
