// Files the program itself renames or moves through the explorer take their open documents along, as Save As
// does: the new name in the tab, the title and the recent files, the edits kept, and nothing asked.
#include "core/document/Document.h"
#include "core/services/ServiceScope.h"
#include "frame/documents/DocumentManager.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "tests/frame/EmptyFrameTest.h"

#include <gtest/gtest.h>

// Takes one edited document through a chain of three moves: sub/old.txt becomes sub/new.c, then
// moved/new.c, then dest/new.c. Each step starts from the path the step before left, so the order
// of the table matters and a failed ASSERT ends the whole chain. After each step the same checks
// run against the same CDocument pointer, which shows that the document was kept and not closed
// and opened anew.
class MovedFile : public EmptyFrameTest {};

TEST_F(MovedFile, ARenameOrMoveTakesTheOpenModifiedDocumentAlongWithoutAQuestion)
{
    const ServiceScope<IMainFrame> asFrame(*frame);
    ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(QStringLiteral("sub/old.txt")), "saved"));
    ASSERT_TRUE(QDir().mkpath(folder.FilePath(QStringLiteral("dest"))));
    ASSERT_TRUE(frame->OpenFile(folder.FilePath(QStringLiteral("sub/old.txt")), CmdLinePos()));
    CDocument* doc = frame->GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Never saved, so the view holds "edited" while the disk holds "saved"; the checks below can
    // tell the two apart.
    frame->GetActiveTextView()->SetText(QStringLiteral("edited"));
    ASSERT_TRUE(doc->IsModified());

    struct Road {
        const char* what;
        std::function<void()> move;
        const char* path;  // where the document is afterwards, in the test's folder
    };
    const auto renameThrough = [](const QString& target, const QString& newName) {
        // The prompt is shared by all menus, so the one replaced here is kept and put back after
        // the command.
        const CShellContextMenu::Prompt previous = CShellContextMenu::SetPrompt([newName](const QString&, const QString&, QString& text) {
            text = newName;
            return true;
        });
        CShellContextMenu menu(nullptr);
        menu.SetObjects({target});
        menu.Run(CShellContextMenu::IdRename);
        CShellContextMenu::SetPrompt(previous);
    };
    // The paths are built when a step runs, not here: moved/new.c exists only after the first two
    // steps.
    const Road roads[] = {
        {"the file renamed", [&] { renameThrough(folder.FilePath(QStringLiteral("sub/old.txt")), QStringLiteral("new.c")); },
         "sub/new.c"},
        {"its folder renamed", [&] { renameThrough(folder.FilePath(QStringLiteral("sub/")), QStringLiteral("moved")); },
         "moved/new.c"},
        {"the file cut and pasted", [&] {
             // Passing true marks the file as cut, so the paste moves it rather than copying it.
             PutFilesOnClipboard({folder.FilePath(QStringLiteral("moved/new.c"))}, true);
             CShellContextMenu menu(nullptr);
             menu.SetObjects({folder.FilePath(QStringLiteral("dest/"))});
             menu.Run(CShellContextMenu::IdPaste);
         },
         "dest/new.c"},
    };
    for (const Road& road : roads) {
        // Made before the move, so that questions asked during it count as well as those from the
        // check after it.
        TestSupport::MessageCapture messages;
        road.move();
        const QString path = folder.FilePath(QString::fromLatin1(road.path));
        ASSERT_TRUE(QFileInfo::exists(path)) << road.what;
        // A document still tied to its old path would be asked about here as a file that is gone.
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_TRUE(messages.Texts().isEmpty()) << road.what << ": " << messages.Texts().join(u'\n').toStdString();
        ASSERT_EQ(frame->GetActiveDocument(), doc) << road.what;
        EXPECT_EQ(doc->GetPathName(), path) << road.what;
        EXPECT_TRUE(doc->IsModified()) << road.what;
        EXPECT_EQ(frame->GetActiveTextView()->GetText(), QStringLiteral("edited")) << road.what;
        CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
        EXPECT_EQ(tab->GetTabText(tab->FindDocumentTab(doc)), QStringLiteral("new.c")) << road.what;
        frame->UpdateTitle();
        EXPECT_TRUE(frame->windowTitle().startsWith(path)) << road.what << ": " << frame->windowTitle().toStdString();
        EXPECT_EQ(frame->Documents().RecentFiles().Path(0), path) << road.what;
    }
    // The moves carried the saved bytes along and did not write the edits.
    EXPECT_EQ(TestSupport::ReadFile(folder.FilePath(QStringLiteral("dest/new.c"))), "saved");
}
