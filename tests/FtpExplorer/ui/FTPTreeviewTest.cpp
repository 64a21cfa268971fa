// The remote file tree: listing on first opening, folders first, and the notifications of clicks and keys.
#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/ids/NotificationCodes.h"
#include "platform/FileNameBytes.h"
#include "tests/support/UiWait.h"

#include <QTest>

#include <gtest/gtest.h>

namespace {

struct Sent {
    int code;
    QString path;
};

// The tree, the model root and a log of what the tree sends. The root is put in unlisted and
// collapsed, so each test decides when the first opening happens.
struct TreeFixture {
    FTPTreeview tree;
    std::unique_ptr<FileObject> root = std::make_unique<FileObject>("/");
    std::vector<Sent> sent;

    TreeFixture()
    {
        root->SetType(FileObject::Directory);
        tree.SetSink([this](const PanelNotification& record) {
            // Only these two codes are read as carrying a QString pointer in first. Any other
            // record is logged with an empty path, since casting its first would read something
            // else as a string. The string is copied, so the log does not depend on the sender
            // keeping it.
            const bool withPath = record.code == NotifyFtpOpenFile || record.code == NotifyFtpListFolder;
            sent.push_back({record.code, withPath ? *reinterpret_cast<const QString*>(record.first) : QString()});
        });
        tree.InsertFileObject(nullptr, root.get());
        tree.resize(300, 400);
        tree.show();
    }
    // Runs before the members are destroyed, so the nodes and the log that the sink writes to
    // still exist while the items go. After it, root is destroyed before tree.
    ~TreeFixture() { tree.DeleteRoot(); }

    FileObject* Add(FileObject* parent, const QString& name, int type)
    {
        // The root path already ends in a slash: "docs" under "/" becomes "/docs", and "x" under
        // "/docs" becomes "/docs/x".
        auto child = std::make_unique<FileObject>(parent->GetPath() == "/" ? "/" + name : parent->GetPath() + "/" + name);
        child->SetType(type);
        // Taken before the move, after which child is empty. The parent owns the node, so the
        // pointer is good only as long as the parent keeps it.
        FileObject* raw = child.get();
        parent->AddChild(std::move(child));
        return raw;
    }
    // What the FTP Explorer does when a listing has been handled.
    void Listed(FileObject* folder)
    {
        // Cleared before the folder is expanded, because opening a folder that still needs its
        // listing sends another request.
        folder->needsListing = false;
        tree.RefreshItem(folder);
        tree.InsertChildren(folder);
        tree.ExpandIfVisible(folder);
    }
    int Count(int code) const
    {
        return static_cast<int>(std::count_if(sent.begin(), sent.end(), [code](const Sent& s) { return s.code == code; }));
    }
    QStringList ChildTexts(FileObject* folder) const
    {
        QStringList texts;
        for (int i = 0; i < folder->GetTreeItem()->childCount(); ++i)
            texts << folder->GetTreeItem()->child(i)->text(0);
        return texts;
    }
};

} // namespace

TEST(FTPTreeview, AFolderIsListedOnFirstOpeningOnlyAndShowsFoldersFirst)
{
    TreeFixture f;
    // The signal reaches the tree within this call, so the request can be counted at once. Nothing
    // answers it, and the folder stays empty.
    f.root->GetTreeItem()->setExpanded(true);
    ASSERT_EQ(f.Count(NotifyFtpListFolder), 1);
    EXPECT_EQ(f.sent.back().path, "/");
    EXPECT_EQ(f.root->GetTreeItem()->childCount(), 0);

    f.Add(f.root.get(), "b.txt", FileObject::File);
    f.Add(f.root.get(), "<b>z", FileObject::Directory);
    f.Add(f.root.get(), "a.txt", FileObject::File);
    f.Add(f.root.get(), "lib", FileObject::LinkToDirectory);
    // The escape ends at the dot, giving the single byte 0xFF, which is not valid UTF-8. The tree
    // is expected to show it as the four characters \xFF.
    f.Add(f.root.get(), FileNameFromBytes("bad\xFF.c"), FileObject::File);
    f.Listed(f.root.get());
    // Within folders and within files the order of adding is kept: b.txt stays ahead of a.txt. A
    // link to a directory counts as a folder, and markup in a name stays plain text.
    EXPECT_EQ(f.ChildTexts(f.root.get()), QStringList({"<b>z", "lib", "b.txt", "a.txt", "bad\\xFF.c"}));

    f.root->GetTreeItem()->setExpanded(false);
    EXPECT_EQ(f.root->GetTreeItem()->childCount(), 0);
    // Collapsing destroys the items but not the nodes, so the nodes must drop their item pointers.
    // Reopening builds all five again without a new request.
    EXPECT_EQ(f.root->GetChild(0)->GetTreeItem(), nullptr);
    f.root->GetTreeItem()->setExpanded(true);
    EXPECT_EQ(f.Count(NotifyFtpListFolder), 1);
    EXPECT_EQ(f.ChildTexts(f.root.get()).size(), 5);
}

TEST(FTPTreeview, AFailedListingAsksAgainAtTheNextOpening)
{
    TreeFixture f;
    f.root->GetTreeItem()->setExpanded(true);
    f.root->GetTreeItem()->setExpanded(false);
    // Without children Qt would hide the arrow by default, leaving the user no way to ask again.
    EXPECT_EQ(f.root->GetTreeItem()->childIndicatorPolicy(), QTreeWidgetItem::ShowIndicator);
    f.root->GetTreeItem()->setExpanded(true);
    EXPECT_EQ(f.Count(NotifyFtpListFolder), 2);
}

TEST(FTPTreeview, DoubleClickAndEnterOpenFilesAndToggleFolders)
{
    TreeFixture f;
    FileObject* folder = f.Add(f.root.get(), "docs", FileObject::Directory);
    FileObject* file = f.Add(f.root.get(), "-rf %s.txt", FileObject::File);
    folder->needsListing = false;
    f.root->GetTreeItem()->setExpanded(true);
    f.Listed(f.root.get());
    f.sent.clear();

    emit f.tree.itemDoubleClicked(folder->GetTreeItem(), 0);
    EXPECT_EQ(f.Count(NotifyFtpOpenFile), 0);
    EXPECT_EQ(f.tree.SelectedObject(), folder);
    emit f.tree.itemDoubleClicked(file->GetTreeItem(), 0);
    ASSERT_EQ(f.Count(NotifyFtpOpenFile), 1);
    EXPECT_EQ(f.sent.back().path, "/-rf %s.txt");
    EXPECT_GE(f.Count(NotifyEnableToolbarButton), 2);

    f.tree.setCurrentItem(folder->GetTreeItem());
    // Recorded here because the double click above may already have toggled the folder; only the
    // flip by the key matters.
    const bool wasExpanded = folder->GetTreeItem()->isExpanded();
    QTest::keyClick(&f.tree, Qt::Key_Return);
    EXPECT_NE(folder->GetTreeItem()->isExpanded(), wasExpanded);
    EXPECT_EQ(f.Count(NotifyFtpOpenFile), 1);
    f.tree.setCurrentItem(file->GetTreeItem());
    // Qt reports the keypad key as Key_Enter, apart from Key_Return, so both are tried.
    QTest::keyClick(&f.tree, Qt::Key_Enter);
    EXPECT_EQ(f.Count(NotifyFtpOpenFile), 2);
}

TEST(FTPTreeview, ARightClickOnAnItemAsksForTheMenuAndOnEmptySpaceSendsNothing)
{
    TreeFixture f;
    f.sent.clear();
    // The root is the only row, at the top of a tree 400 pixels high, so this point lies below it.
    emit f.tree.customContextMenuRequested(QPoint(5, 390));
    EXPECT_TRUE(f.sent.empty());
    const QRect rect = f.tree.visualItemRect(f.root->GetTreeItem());
    emit f.tree.customContextMenuRequested(rect.center());
    EXPECT_EQ(f.Count(NotifyFtpContextMenu), 1);
    EXPECT_EQ(f.tree.SelectedObject(), f.root.get());
}

TEST(FTPTreeview, RemovingItemsForgetsThemInTheNodesAndTheSelection)
{
    TreeFixture f;
    FileObject* file = f.Add(f.root.get(), "a.txt", FileObject::File);
    f.root->GetTreeItem()->setExpanded(true);
    f.Listed(f.root.get());
    f.tree.setCurrentItem(file->GetTreeItem());
    ASSERT_EQ(f.tree.SelectedObject(), file);

    f.tree.InsertChildren(f.root.get());  // a refresh replaces the items
    EXPECT_NE(f.tree.SelectedObject(), file);
    f.tree.DeleteRoot();
    EXPECT_EQ(f.root->GetTreeItem(), nullptr);
    EXPECT_EQ(file->GetTreeItem(), nullptr);
    EXPECT_EQ(f.tree.SelectedObject(), nullptr);
    EXPECT_EQ(f.tree.topLevelItemCount(), 0);
}

TEST(FTPTreeview, ALargeFolderComesInSlicesAndARefreshMidwayStartsAgainCleanly)
{
    TreeFixture f;
    const auto fill = [&](int files) {
        for (int i = 0; i < files; ++i)
            f.Add(f.root.get(), QStringLiteral("f%1.txt").arg(i), FileObject::File);
        // Added last, so finding it first shows that folders are picked out before slicing begins.
        f.Add(f.root.get(), QStringLiteral("zdir"), FileObject::Directory);
    };
    fill(5000);
    f.root->needsListing = false;
    int firstAdded = 0;
    int secondAdded = 0;
    f.tree.InsertChildren(f.root.get(), [&] { ++firstAdded; });
    QTreeWidgetItem* item = f.root->GetTreeItem();
    ASSERT_TRUE(f.tree.IsAddingChildren());
    EXPECT_LT(item->childCount(), 5001);
    EXPECT_EQ(item->child(0)->text(0), "zdir");  // folders first

    // A refresh while slices are still due: the old nodes go, the new listing starts over.
    f.tree.DeleteChildren(item);
    // The items went first, so none is left pointing at a node destroyed here.
    f.root->ClearChildren(true);
    fill(3000);
    f.tree.InsertChildren(f.root.get(), [&] { ++secondAdded; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.tree.IsAddingChildren(); }, 20000));
    EXPECT_EQ(firstAdded, 0);
    EXPECT_EQ(secondAdded, 1);
    ASSERT_EQ(item->childCount(), 3001);
    EXPECT_EQ(item->child(0)->text(0), "zdir");
    // Nodes keep the order of adding: f2999.txt is node 2999 and zdir node 3000. With zdir shown
    // first, each file moves down one row, so the last row, 3000, belongs to node 2999.
    EXPECT_EQ(f.tree.ObjectOf(item->child(3000)), f.root->GetChild(2999));

    // Removed midway, whether collapsed or gone with the session: the rest never comes.
    for (bool collapse : {true, false}) {
        f.tree.InsertChildren(f.root.get(), [&] { ++secondAdded; });
        ASSERT_TRUE(f.tree.IsAddingChildren());
        // Collapsing comes in the first round because DeleteRoot takes away the root item that
        // another insertion would need.
        if (collapse)
            f.tree.DeleteChildren(f.root->GetTreeItem());
        else
            f.tree.DeleteRoot();
        EXPECT_FALSE(f.tree.IsAddingChildren());
        UiWait::RunDueWork();
        // Still 1 from the completed listing, so neither abandoned insertion called back.
        EXPECT_EQ(secondAdded, 1);
    }
    EXPECT_EQ(f.tree.topLevelItemCount(), 0);
}
