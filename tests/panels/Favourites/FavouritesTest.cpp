// Favourites: the drop-down's items, adding a path twice, and the manage dialog's rename and delete.
#include "panels/Favourites/FavManageDialog.h"
#include "panels/Favourites/FavouritesMenu.h"

#include "core/ids/CommandIds.h"
#include "platform/Win32xx/Resource.h"
#include "tests/support/UiWait.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// The file stands first and the folders after it, so the menu's order (folders, then files)
// differs from the stored one and a mix-up of the two shows.
std::vector<FavoriteItem> Sample()
{
    return {{2, "notes", "/home/u/notes.txt"}, {1, "src", "/home/u/src/"}, {1, "docs", "/home/u/docs/"}};
}

QStringList Labels(const std::vector<FavoriteItem>& items)
{
    QStringList labels;
    for (const FavoriteItem& item : items)
        labels.append(item.label);
    return labels;
}

TEST(FavouritesMenu, FoldersThenFilesEachAfterItsSeparator)
{
    struct Case {
        std::vector<FavoriteItem> favourites;
        std::vector<int> ids;
    };
    const int manage = CommandId::ExplorerManageFavorites;
    // An id of 0 is a separator, and a favourite's id is its position in the list plus one. In
    // Sample the folders src and docs sit at 1 and 2 and get 2 and 3, while notes at 0 comes last
    // with 1. With no favourites there is no separator either.
    const Case cases[] = {
        {{}, {manage}},
        {Sample(), {manage, 0, 2, 3, 0, 1}},
        {{{2, "f", "/f"}}, {manage, 0, 1}},
    };
    for (const Case& c : cases) {
        std::vector<int> ids;
        for (const ContextMenuItem& item : BuildFavouritesMenu(c.favourites))
            ids.push_back(item.id);
        EXPECT_EQ(ids, c.ids) << c.favourites.size();
    }
    EXPECT_EQ(BuildFavouritesMenu(Sample())[2].text, "src");
    // Every item but a separator shows a picture: manage, folders and files.
    for (const ContextMenuItem& item : BuildFavouritesMenu(Sample())) {
        if (item.id != 0) {
            EXPECT_FALSE(Win32xx::LoadIconResource(item.icon).pixmap(16, 16).isNull()) << item.text.toStdString();
        }
    }
}

TEST(FavouritesMenu, AddingAPathAgainReplacesItOnlyWhenConfirmed)
{
    for (const bool replace : {true, false}) {
        std::vector<FavoriteItem> favourites = Sample();
        // The path equals that of src, so the callback decides: true changes the label in place,
        // false keeps it. Both ways the list stays at three entries.
        AddFavourite(favourites, {1, "sources", "/home/u/src/"}, [replace] { return replace; });
        EXPECT_EQ(Labels(favourites), QStringList({"notes", replace ? "sources" : "src", "docs"}));
        // The path differs from src only in case and must count as new. Were it taken for a
        // duplicate, the callback's false would keep the size at 3.
        AddFavourite(favourites, {1, "Src", "/home/u/Src/"}, [] { return false; });  // another path
        EXPECT_EQ(favourites.size(), 4u);
    }
}

class FavManageTest : public ::testing::Test {
protected:
    // Runs the dialog, lets the step act on it, and ends it with OK or Escape.
    void Run(const std::function<void(CFavManageDialog&)>& step, bool ok)
    {
        CFavManageDialog dialog;
        dialog.SetFavorites(m_favourites);
        // DoModal returns only after the dialog has ended, so the step has to be queued before it
        // is called.
        UiWait::When([&dialog] { return dialog.isVisible(); }, [&dialog, step, ok] {
            step(dialog);
            if (ok)
                dialog.OnOK();
            else
                UiWait::SendKey(&dialog, Qt::Key_Escape);
        });
        dialog.DoModal();
    }

    std::vector<FavoriteItem> m_favourites = Sample();
};

TEST_F(FavManageTest, RenameInPlaceKeepsTheTextEvenOnEscapeAndOkCommits)
{
    Run([](CFavManageDialog& dialog) {
            CFavList& list = dialog.List();
            list.setCurrentCell(1, 0);
            list.editItem(list.item(1, 0));
            auto* editor = list.findChild<QLineEdit*>();
            // A failed ASSERT leaves only this lambda, so Run still closes the dialog and the test
            // does not hang.
            ASSERT_NE(editor, nullptr);
            editor->setText("sources");
            UiWait::SendKey(editor, Qt::Key_Escape);  // the edit ends, the text stays
        },
        true);
    EXPECT_EQ(Labels(m_favourites), QStringList({"notes", "sources", "docs"}));
    // This run starts from the labels the first one committed, so a label "changed" below would
    // mean that Escape had committed too.
    Run([](CFavManageDialog& dialog) { dialog.List().item(0, 0)->setText("changed"); }, false);
    EXPECT_EQ(Labels(m_favourites), QStringList({"notes", "sources", "docs"}));  // Escape keeps the old labels
}

TEST_F(FavManageTest, DeleteRemovesTheHighlightedRowAfterKeyboardSelection)
{
    Run([](CFavManageDialog& dialog) {
            CFavList& list = dialog.List();
            list.setFocus();
            UiWait::SendKey(&list, Qt::Key_Down);
            UiWait::SendKey(&list, Qt::Key_Down);
            // Two presses of Down lead to row 2, which is docs, the entry missing from the list at
            // the end.
            ASSERT_EQ(list.currentRow(), 2);
            dialog.DeleteButton()->click();
            EXPECT_EQ(list.rowCount(), 2);
        },
        true);
    EXPECT_EQ(Labels(m_favourites), QStringList({"notes", "src"}));
}

} // namespace
