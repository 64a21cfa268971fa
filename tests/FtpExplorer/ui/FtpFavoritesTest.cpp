// The FTP session's favourites: the drop-down's order and ids, adding with the replace question, the
// profile in config.xml keeping them, a chosen favourite walked to; the site menu's Site Manager.
#include "FtpExplorer/ui/FtpFavorites.h"

#include "core/ids/CommandIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "tests/FtpExplorer/ui/FtpSessionRig.h"

#include <QMenu>
#include <tinyxml.h>

namespace {

using namespace CommandId;

// Needs no panel or session: the menu is built from the list alone. A separator comes out as id 0,
// so a favourite's id can't be 0.
std::vector<int> MenuIds(const std::vector<FavoriteItem>& favourites)
{
    std::vector<int> ids;
    for (const ContextMenuItem& item : BuildFtpFavoritesMenu(favourites))
        ids.push_back(item.id);
    return ids;
}

// Answers the label prompt with the given text, or cancels with an empty one.
struct LabelAnswer {
    QString label;
    // The lambda holds this object's address, so the object must stay where it was made while the
    // prompt is set. It reads the label when the prompt is called, not here. SetPrompt returns the
    // prompt it replaced, which the destructor puts back.
    CShellContextMenu::Prompt previous = CShellContextMenu::SetPrompt([this](const QString&, const QString&, QString& text) {
        if (label.isEmpty())
            return false;
        text = label;
        return true;
    });
    ~LabelAnswer() { CShellContextMenu::SetPrompt(previous); }
};

// Stands in for the main window and only records the command ids sent to it, so nothing is opened.
struct CommandLog : NullMainFrame {
    std::vector<int> sent;
    void SendCommand(int id) override { sent.push_back(id); }
};

} // namespace

TEST(FtpFavoritesMenu, FoldersComeBeforeFilesAndIdsKeepListPositions)
{
    struct Case {
        std::vector<FavoriteItem> favourites;
        std::vector<int> ids;
    };
    // A favourite's id is its place in the list plus one, whatever its place in the menu. In the
    // second case d1 and d2 (type 1, folders) sit at 1 and 3 and get 2 and 4; f1 and f2 (type 2,
    // files) sit at 0 and 2 and get 1 and 3. The empty list has no separator at its end.
    const Case cases[] = {
        {{}, {FtpAddToFavorites, FtpManageFavorites}},
        {{{2, "f1", "/f1"}, {1, "d1", "/d1"}, {2, "f2", "/f2"}, {1, "d2", "/d2"}},
         {FtpAddToFavorites, FtpManageFavorites, 0, 2, 4, 0, 1, 3}},
        {{{2, "only file", "/x"}}, {FtpAddToFavorites, FtpManageFavorites, 0, 1}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MenuIds(c.favourites), c.ids);
}

TEST(FtpFavorites, AddingAsksForALabelAndTheSamePathAsksBeforeReplacing)
{
    FtpSessionRig rig;
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    CFtpFavorites& favorites = rig.docker->Favorites();
    // A reference into the first profile: adding or removing profiles while it is held could leave
    // it dangling.
    const std::vector<FavoriteItem>& stored = rig.settings.ftp.profiles.front().favorites;
    // The same vector, not a copy: what the panel adds is seen through stored, and saving the
    // settings saves it.
    ASSERT_EQ(favorites.List(), &stored);

    ASSERT_TRUE(rig.Walk(QStringLiteral("/docs")));
    {
        LabelAnswer cancelled;
        favorites.AddToFavorites();
        EXPECT_TRUE(stored.empty());
    }
    struct Step {
        const char* label;
        int answer;        // to the replace question
        const char* kept;  // the label then stored
    };
    // The steps build on each other. The first adds the path with no question, the second is
    // answered No and keeps the old label, the third is answered Yes and changes it. The list
    // holds one entry throughout.
    const Step steps[] = {{"Docs & more", Platform::IdYes, "Docs & more"},
                          {"renamed", Platform::IdNo, "Docs & more"},
                          {"renamed", Platform::IdYes, "renamed"}};
    for (const Step& step : steps) {
        LabelAnswer answer{QString::fromUtf8(step.label)};
        rig.answer = step.answer;
        // Cleared for each step, so that a message found afterwards belongs to this step's add.
        rig.messages.clear();
        favorites.AddToFavorites();
        ASSERT_EQ(stored.size(), 1u) << step.label;
        EXPECT_EQ(stored[0].label, QString::fromUtf8(step.kept));
        EXPECT_EQ(stored[0].path, "/docs");
        EXPECT_EQ(stored[0].type, 1);
        const bool asked = !rig.messages.isEmpty();
        // Comparing addresses picks out the first step, the only one in which the path is not yet
        // stored.
        EXPECT_EQ(asked, &step != &steps[0]) << step.label;
    }
    // The walk leaves the file selected, and the selection is what gets added: a new path makes a
    // second entry, with type 2 for a file.
    ASSERT_TRUE(rig.Walk(QStringLiteral("/a/file.txt")));
    {
        LabelAnswer answer{QStringLiteral("a file")};
        favorites.AddToFavorites();
    }
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1].type, 2);
    EXPECT_EQ(stored[1].path, "/a/file.txt");

    // The profile keeps them in config.xml.
    TiXmlElement element("FtpExplorer");
    // Saved to an element in memory and read into fresh settings, so what is found there can only
    // have come through the XML.
    rig.settings.ftp.Save(&element);
    FTPSettings reread;
    reread.Load(&element);
    ASSERT_EQ(reread.profiles.size(), 1u);
    ASSERT_EQ(reread.profiles[0].favorites.size(), 2u);
    EXPECT_EQ(reread.profiles[0].favorites[1].label, "a file");
}

TEST(FtpFavorites, AChosenFavoriteIsWalkedToFromTheMenu)
{
    FtpSessionRig rig;
    // The first path differs in case from the server's /a/b/c and is still found; the second names
    // nothing on the server.
    rig.settings.ftp.profiles.front().favorites = {{1, QStringLiteral("deep & low"), QStringLiteral("/A/b/C")},
                                                   {1, QStringLiteral("gone"), QStringLiteral("/a/zz")}};
    ASSERT_TRUE(rig.Connect()) << rig.server->Error().toStdString();
    QMenu menu;
    rig.docker->Favorites().FillMenu(menu);
    QStringList texts;
    for (QAction* action : menu.actions())
        texts << action->text();
    // Qt takes a single & in an action's text as a shortcut mark, so the label's & is doubled. The
    // empty text is the separator, which puts the favourites at 3 and 4.
    EXPECT_EQ(texts, QStringList({"Add to Favorites...", "Manage Favorites...", "", "deep && low", "gone"}));

    rig.docker->Favorites().Choose(menu.actions()[3]->data().toInt());
    ASSERT_TRUE(UiWait::Until([&] { return !rig.finished.empty(); }));
    EXPECT_EQ(rig.finished, std::vector<bool>{true});
    EXPECT_EQ(rig.SelectedPath(), "/a/b/c");

    rig.docker->Favorites().Choose(menu.actions()[4]->data().toInt());
    // The results add up over the walks, so the second walk has ended when there are two. The
    // single message below also shows that the first walk gave none.
    ASSERT_TRUE(UiWait::Until([&] { return rig.finished.size() == 2; }));
    EXPECT_EQ(rig.messages, QStringList{"Failed to open item:\n/a/zz"});
}

TEST(FtpSiteMenu, SiteManagerOpensTheProfilesPageThroughTheMainWindow)
{
    CommandLog frame;
    // Declared after the frame, so the scope ends before the frame it refers to is destroyed.
    ServiceScope<IMainFrame> scope(frame);
    CFTPDocker docker(FtpState::Create());
    QMenu menu;
    docker.FillSiteMenu(menu);
    EXPECT_EQ(menu.actions()[1]->text(), "Site Manager...");
    docker.ChooseSiteMenuItem(menu.actions()[1]->data().toInt());
    EXPECT_EQ(frame.sent, std::vector<int>{FtpSiteManager});
}
