// Walks the whole main menu over a real main window: with no document, a text document, a hex document
// and a document that shows its preview, every item has a handler, and the commands of the file and
// navigation group are enabled where they should be.
#include "frame/MainFrame.h"

#include "frame/commands/CommandActions.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/CommandTable.h"
#include "frame/commands/MainMenu.h"
#include "frame/documents/DocumentManager.h"
#include "frame/preview/HtmlPreview.h"
#include "tests/frame/EmptyFrameTest.h"


namespace {

using namespace CommandId;

enum Scene { NoDocument, TextDocument, HexDocument, PreviewShown };

class MenuWalk : public EmptyFrameTest {
protected:
    void Enter(Scene scene)
    {
        const QString path = folder.FilePath(scene == PreviewShown ? QStringLiteral("page.html") : QStringLiteral("unit.cpp"));
        TestSupport::WriteFile(path, "<p>int main() { return 0; }</p>\n");
        if (scene != NoDocument) {
            OpenFileRequest request;
            request.path = path;
            request.mode = scene == HexDocument ? OpenAsHex : OpenAsText;
            ASSERT_EQ(frame->Documents().OpenFile(request), 1);
        }
        if (scene == PreviewShown)
            ShowHtmlPreview(*frame->GetActiveDocument());
        frame->UpdateCommandStates();
    }
    bool Enabled(int id)
    {
        QAction* action = frame->Actions().Action(id);  // off the menu: made on first use
        frame->UpdateCommandStates();
        return action->isEnabled();
    }
};

TEST_F(MenuWalk, EveryItemHasAHandler)
{
    for (int id : MainMenuCommandIds()) {
        if (id == CommandRanges::RecentFiles.first)
            continue;  // the place of the recent files, filled when the menu opens
        EXPECT_TRUE(frame->Router().HasHandler(id)) << id << " " << FindCommandInfo(id)->caption << " has no handler";
    }
    // The items off the menu that this group handles: the tab menu, the file list, the forum.
    for (int id : {CopyFullPath, CopyFileName, CopyFileDirectory, FileSummary, HelpForum})
        EXPECT_TRUE(frame->Router().HasHandler(id)) << id;
}

struct StateCase {
    int id;
    bool none, text, hex, preview;  // enabled in each scene
};

class MenuStates : public MenuWalk, public ::testing::WithParamInterface<StateCase> {};

TEST_P(MenuStates, EnabledWhereTheDocumentAllowsIt)
{
    const StateCase& c = GetParam();
    const std::pair<Scene, bool> scenes[] = {{NoDocument, c.none}, {TextDocument, c.text}, {HexDocument, c.hex},
                                             {PreviewShown, c.preview}};
    for (const auto& [scene, expected] : scenes) {
        SetUp();
        Enter(scene);
        EXPECT_EQ(Enabled(c.id), expected) << c.id << " " << FindCommandInfo(c.id)->caption << " in scene " << scene;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, MenuStates,
    ::testing::Values(StateCase{OpenContainingFolder, false, true, true, true},
                      StateCase{CopyFullPath, false, true, true, true},
                      StateCase{RemoveReadOnly, false, false, false, false},       // not read-only
                      StateCase{FindNextWordOnCursor, false, true, false, true},
                      StateCase{SearchAllInCurrentFolder, true, true, true, true},
                      StateCase{SearchAllInCurrentProject, false, false, false, false},  // no project
                      StateCase{FindInFolder, false, true, true, true},
                      StateCase{LocateCursor, true, true, true, true},
                      StateCase{ExportAsHtml, true, true, true, true},
                      StateCase{Print, false, true, false, true},
                      StateCase{HexMode, false, true, true, false},
                      StateCase{About, true, true, true, true}));

} // namespace
