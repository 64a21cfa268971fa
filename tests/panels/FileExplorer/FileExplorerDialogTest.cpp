// The File Explorer offscreen: path selection, a refresh that keeps expansion and selection, hidden
// folders, the back history, the drag bar's size, recursive listing and opening from the list.
#include "panels/FileExplorer/FileExplorerDialog.h"

#include "controls/FileExplorerFilterCombo.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/AppSettings.h"
#include "core/shell/ShellIconCache.h"
#include "core/settings/SettingsExplorer.h"
#include "core/language/LexerMap.h"
#include "panels/FileExplorer/ExplorerFileListModel.h"
#include "panels/FileExplorer/ExplorerFileListView.h"
#include "panels/FileExplorer/FileExplorerDocker.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "panels/FileExplorer/FolderScan.h"
#include "panels/FileList/FileListDocker.h"
#include "platform/FileNameBytes.h"

#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFont>
#include <QStyledItemDelegate>
#include <QTreeWidgetItemIterator>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMouseEvent>
#include <QSplitter>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace {

class ExplorerDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        for (const char* folder : {"a/sub", "b", "c", ".hid"})
            ASSERT_TRUE(QDir(m_dir.path()).mkpath(QString::fromLatin1(folder)));
        for (const char* file : {"one.txt", "two.cpp", "a/three.txt", "a/sub/four.txt"})
            ASSERT_TRUE(TestSupport::WriteFile(m_dir.filePath(QString::fromLatin1(file)), "x"));
        m_dialog = std::make_unique<CFileExplorerDialog>(m_layout, ExplorerHost{[this](const QString& path) {
                                                             m_opened.append(path);
                                                             return true;
                                                         },
                                                                                 {}});
        ASSERT_TRUE(Settled());
    }
    QString Path(const char* name = "") const { return WithSlash(m_dir.path()) + QString::fromLatin1(name); }
    CFileExplorerTreeView& Tree() const { return m_dialog->Tree(); }
    CExplorerFileListView& List() const { return m_dialog->List(); }
    bool Settled() const
    {
        return UiWait::Until([this] { return !Tree().IsLoading() && !List().IsLoading(); });
    }
    bool SelectAndSettle(const QString& path)
    {
        return Tree().SelectPath(path) == 1 && Settled();
    }
    QString Current() const { return CFileExplorerTreeView::GetItemPath(Tree().currentItem()); }
    QStringList ListedNames() const
    {
        QStringList names;
        for (int row = 0; row < List().Model().Count(); ++row)
            names.append(List().Model().GetItemFileName(row));
        return names;
    }
    QStringList ChildTexts(const QTreeWidgetItem* item) const
    {
        QStringList texts;
        for (int index = 0; index < item->childCount(); ++index)
            texts.append(item->child(index)->text(0));
        return texts;
    }

    QTemporaryDir m_dir;
    ExplorerLayout m_layout;
    QStringList m_opened;
    std::unique_ptr<CFileExplorerDialog> m_dialog;
};

TEST_F(ExplorerDialogTest, StartsAtTheHomeFolderWithNothingToGoBackTo)
{
    EXPECT_EQ(Current(), WithSlash(QDir::homePath()));
    EXPECT_TRUE(m_dialog->History().isEmpty()) << m_dialog->History().join(u' ').toStdString();
}

TEST_F(ExplorerDialogTest, APathWithATrailingSlashSelectsTheFolderWithoutOneItsParent)
{
    ASSERT_TRUE(SelectAndSettle(Path("a")));
    EXPECT_EQ(Current(), Path());
    EXPECT_EQ(ListedNames(), QStringList({"a", "b", "c", "one.txt", "two.cpp"}));
    ASSERT_TRUE(SelectAndSettle(Path("a/sub/")));
    EXPECT_EQ(Current(), Path("a/sub/"));
    EXPECT_EQ(ListedNames(), QStringList({"four.txt"}));
    TestSupport::MessageCapture messages;
    EXPECT_EQ(Tree().SelectPath(Path("absent/")), 0);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith("Can't open the specified folder:\n"));
    EXPECT_EQ(Current(), Path("a/sub/"));
    // Folders made since their parent was listed are found; a hidden one leaves its nearest shown folder.
    ASSERT_TRUE(QDir(m_dir.path()).mkpath("made/later"));
    ASSERT_TRUE(SelectAndSettle(Path("made/later/")));
    EXPECT_EQ(Current(), Path("made/later/"));
    ASSERT_TRUE(SelectAndSettle(Path(".hid/")));
    EXPECT_EQ(Current(), Path());
}

TEST_F(ExplorerDialogTest, RefreshMergesFoldersKeepingExpansionAndSelection)
{
    ASSERT_TRUE(SelectAndSettle(Path("a/")));
    QTreeWidgetItem* a = Tree().currentItem();
    a->setExpanded(true);
    ASSERT_TRUE(Settled());
    QTreeWidgetItem* root = a->parent();
    EXPECT_EQ(ChildTexts(root), QStringList({"a", "b", "c"}));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("b2"));
    ASSERT_TRUE(QDir(m_dir.filePath("c")).removeRecursively());
    m_dialog->OnCommand(CommandId::ExplorerRefresh);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ChildTexts(root), QStringList({"a", "b", "b2"}));
    EXPECT_EQ(Tree().currentItem(), a);
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(ChildTexts(a), QStringList({"sub"}));
    // The selected folder vanishes: the selection moves to its parent, which is listed.
    ASSERT_TRUE(QDir(m_dir.filePath("a")).removeRecursively());
    m_dialog->OnCommand(CommandId::ExplorerRefresh);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Current(), Path());
    EXPECT_EQ(ChildTexts(root), QStringList({"b", "b2"}));
    EXPECT_EQ(ListedNames(), QStringList({"b", "b2", "one.txt", "two.cpp"}));
}

TEST_F(ExplorerDialogTest, HiddenFoldersFollowTheToggleInTreeAndList)
{
    ASSERT_TRUE(SelectAndSettle(Path()));
    Tree().currentItem()->setExpanded(true);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(ChildTexts(Tree().currentItem()).contains(".hid"));
    EXPECT_FALSE(ListedNames().contains(".hid"));
    m_dialog->OnCommand(CommandId::ExplorerShowHiddenFiles);
    ASSERT_TRUE(Settled());
    EXPECT_EQ(ChildTexts(Tree().currentItem()), QStringList({".hid", "a", "b", "c"}));
    EXPECT_TRUE(Tree().currentItem()->child(0)->data(0, CFileExplorerTreeView::HiddenRole).toBool());
    EXPECT_EQ(ListedNames().first(), ".hid");
}

TEST_F(ExplorerDialogTest, OpeningFromTheListAndTheParentFolder)
{
    ASSERT_TRUE(SelectAndSettle(Path("a/")));
    m_dialog->OpenSubFolder("sub");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Current(), Path("a/sub/"));
    m_dialog->OpenSubFolder("..");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Current(), Path("a/"));
    const int row = List().Model().RowOfPath(Path("a/three.txt"));
    ASSERT_GE(row, 0);
    List().setCurrentIndex(List().Model().index(row, 0));
    UiWait::SendKey(&List(), Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList({Path("a/three.txt")}));
    const QStringList& history = m_dialog->History();
    EXPECT_EQ(history.mid(history.size() - 2), QStringList({Path("a/"), Path("a/sub/")}));
}

// Files made and removed in the shown folder from outside show in the list without choosing it again;
// the folder shown before is no longer followed.
TEST_F(ExplorerDialogTest, TheListFollowsChangesMadeInItsFolderFromOutside)
{
    m_dialog->show();  // the folder is followed while the explorer is shown
    ASSERT_TRUE(SelectAndSettle(Path("a/")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("a/made outside.txt"), "x"));
    EXPECT_TRUE(UiWait::Until([this] { return ListedNames().contains(QStringLiteral("made outside.txt")); }));
    ASSERT_TRUE(QFile::remove(Path("a/three.txt")));
    EXPECT_TRUE(UiWait::Until([this] { return !ListedNames().contains(QStringLiteral("three.txt")); }));
    ASSERT_TRUE(SelectAndSettle(Path("b/")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("b/new.txt"), "x"));
    EXPECT_TRUE(UiWait::Until([this] { return ListedNames().contains(QStringLiteral("new.txt")); }));
    // A folder whose name is not UTF-8 is followed too; the file is made by its bytes, as another program makes it.
    const QString bytes = Path() + FileNameFromBytes("\xE9t\xE9");
    ASSERT_EQ(::mkdir(FileNameToBytes(bytes).constData(), 0700), 0);
    List().ListFolder(bytes + u'/');
    ASSERT_TRUE(Settled());
    FILE* made = std::fopen((FileNameToBytes(bytes) + "/made.txt").constData(), "w");
    ASSERT_NE(made, nullptr);
    std::fclose(made);
    EXPECT_TRUE(UiWait::Until([this] { return ListedNames() == QStringList({"made.txt"}); }));
}

// A right click acts on what it points at, as in a file manager: on a row not selected that row alone is
// the menu's; beside the rows no menu opens and the rows selected before are let go, never deleted or
// renamed by a menu they did not ask for.
TEST_F(ExplorerDialogTest, ARightClickActsOnTheRowItPointsAt)
{
    m_dialog->resize(600, 400);
    m_dialog->show();
    ASSERT_TRUE(SelectAndSettle(Path("a/")));
    QStringList menuFor;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            menuFor = List().SelectedPaths();
            menu->close();
        }
    });
    closer.start(5);
    const auto rightClick = [this](const QPoint& at) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, at, List().viewport()->mapToGlobal(at));
        QApplication::sendEvent(List().viewport(), &event);
    };
    const QModelIndex three = List().Model().index(List().Model().RowOfPath(Path("a/three.txt")), 0);
    const QModelIndex sub = List().Model().index(List().Model().RowOfPath(Path("a/sub")), 0);
    ASSERT_TRUE(three.isValid() && sub.isValid());
    List().setCurrentIndex(three);
    rightClick(List().visualRect(sub).center());
    EXPECT_EQ(menuFor, QStringList({Path("a/sub/")}));

    menuFor.clear();
    List().setCurrentIndex(three);
    rightClick(QPoint(5, List().viewport()->height() - 3));
    EXPECT_TRUE(menuFor.isEmpty());
    EXPECT_TRUE(List().SelectedPaths().isEmpty());
    closer.stop();
}

TEST_F(ExplorerDialogTest, KeysTypedInQuickSuccessionMakeOnePrefix)
{
    for (const char* name : {"base64.py", "difflib.py", "heapq.py", "queue.py"})
        ASSERT_TRUE(TestSupport::WriteFile(m_dir.filePath(QString::fromLatin1(name)), "x"));
    ASSERT_TRUE(SelectAndSettle(Path()));
    List().setFocus();
    struct Case {
        const char* typed;
        const char* selected;
    };
    const int interval = QApplication::keyboardInputInterval();
    QElapsedTimer sinceLastKey;
    sinceLastKey.start();
    for (const Case& c : {Case{"heapq", "heapq.py"}, Case{"difflib", "difflib.py"}, Case{"qu", "queue.py"}}) {
        // A pause longer than the interval starts a new prefix: with an interval of 1 ms, that pause is over
        // once 2 ms have passed since the last key.
        QApplication::setKeyboardInputInterval(1);
        ASSERT_TRUE(UiWait::Until([&] { return sinceLastKey.elapsed() > 1; }));
        const QString typed = QString::fromLatin1(c.typed);
        QTest::keyClicks(&List(), typed.left(1));
        // The rest of the word comes within the interval however long a busy machine takes over each key.
        QApplication::setKeyboardInputInterval(3'600'000);
        QTest::keyClicks(&List(), typed.mid(1));
        sinceLastKey.start();
        EXPECT_EQ(List().Model().GetItemFileName(List().GetSelectionMark()), QString::fromLatin1(c.selected)) << c.typed;
    }
    QApplication::setKeyboardInputInterval(interval);
    UiWait::SendKey(&List(), Qt::Key_Return);
    EXPECT_EQ(m_opened, QStringList{Path("queue.py")});
}

TEST_F(ExplorerDialogTest, RecursiveListingShowsEveryMatchingFileBelowTheFolder)
{
    ASSERT_TRUE(SelectAndSettle(Path()));
    m_dialog->SetFilter("Text (*.txt)");
    ASSERT_TRUE(Settled());
    m_dialog->OnCommand(CommandId::ExplorerListRecursive);
    EXPECT_TRUE(List().IsRecursive());
    EXPECT_EQ(ListedNames(), QStringList({"four.txt", "one.txt", "three.txt"}));
    EXPECT_EQ(List().Model().FolderCount(), 0);
    m_dialog->OnCommand(CommandId::ExplorerListRecursive);
    ASSERT_TRUE(Settled());
    EXPECT_FALSE(List().IsRecursive());
    EXPECT_EQ(ListedNames(), QStringList({"a", "b", "c", "one.txt"}));
}

// A folder below that cannot be listed shows in the recursive list with the system's reason, never as a
// folder without files.
TEST_F(ExplorerDialogTest, RecursiveListingShowsAFolderItCannotListWithTheReason)
{
    ASSERT_TRUE(SelectAndSettle(Path()));
    m_dialog->SetFilter("Text (*.txt)");
    ASSERT_TRUE(Settled());
    ASSERT_TRUE(QDir(m_dir.path()).mkpath(QStringLiteral("shut")));
    ASSERT_TRUE(TestSupport::WriteFile(Path("shut/five.txt"), "x"));
    ASSERT_EQ(::chmod(QFile::encodeName(Path("shut")).constData(), 0), 0);
    // The walk runs on a worker with the process's rights: the superuser lists the folder all the same.
    const bool permissionsApply = ::geteuid() != 0;
    m_dialog->OnCommand(CommandId::ExplorerListRecursive);
    ::chmod(QFile::encodeName(Path("shut")).constData(), 0700);
    if (permissionsApply) {
        EXPECT_EQ(ListedNames(), QStringList({"shut", "four.txt", "one.txt", "three.txt"}));
        EXPECT_EQ(List().Model().FolderCount(), 1);
    }
    // How such a row reads, whoever runs the test.
    List().SetRecursiveList({Path("one.txt")}, {{Path("shut/"), QStringLiteral("Permission denied")}});
    const ExplorerFileListModel& rows = List().Model();
    ASSERT_EQ(rows.Count(), 2);
    EXPECT_TRUE(rows.IsFolderRow(0));
    EXPECT_EQ(rows.PathAt(0), Path("shut"));
    EXPECT_EQ(rows.data(rows.index(0), Qt::DisplayRole).toString(), QStringLiteral("shut (cannot be listed: Permission denied)"));
    EXPECT_EQ(rows.data(rows.index(0), Qt::ToolTipRole).toString(), Path("shut") + QStringLiteral("\nThe folder cannot be listed: Permission denied"));
    EXPECT_TRUE(rows.data(rows.index(0), Qt::FontRole).value<QFont>().italic());
    EXPECT_EQ(rows.data(rows.index(1), Qt::DisplayRole).toString(), QStringLiteral("one.txt"));
    EXPECT_TRUE(rows.UnlistedReasonAt(1).isEmpty());
}

// The list of a folder that cannot be listed is one row that says why: a folder removed while it is shown
// (the list follows the removal by itself), and one the user may not read.
TEST_F(ExplorerDialogTest, ListOfAFolderThatCannotBeListedIsOneRowWithTheReason)
{
    const auto shows = [this](const char* path, const char* name, int error) {
        const ExplorerFileListModel& rows = List().Model();
        return rows.Count() == 1 && rows.PathAt(0) == Path(path) && rows.IsFolderRow(0) &&
               rows.data(rows.index(0), Qt::DisplayRole).toString() ==
                   QStringLiteral("%1 (cannot be listed: %2)").arg(QString::fromLatin1(name), QString::fromLocal8Bit(std::strerror(error)));
    };
    m_dialog->show();  // a folder removed meanwhile is seen while the explorer is shown
    ASSERT_TRUE(SelectAndSettle(Path("a/sub/")));
    ASSERT_EQ(ListedNames(), QStringList({"four.txt"}));
    ASSERT_TRUE(QDir(Path("a/sub")).removeRecursively());
    EXPECT_TRUE(UiWait::Until([&] { return shows("a/sub", "sub", ENOENT); }))
        << ListedNames().join(u',').toStdString();
    if (::geteuid() != 0) {
        ASSERT_EQ(::chmod(QFile::encodeName(Path("c")).constData(), 0), 0);
        List().ListFolder(Path("c/"));
        EXPECT_TRUE(UiWait::Until([&] { return shows("c", "c", EACCES); }));
        ::chmod(QFile::encodeName(Path("c")).constData(), 0700);
    }
}

TEST_F(ExplorerDialogTest, LocateSelectsTheActiveFilesFolderAndRowAndTypeAheadWraps)
{
    CDocument doc(DocSaved, Path("a/three.txt"), true);
    CDocument untitled(DocUntitled, QStringLiteral("Untitled_1.txt"), true);
    CDocument* active = &untitled;
    CFileExplorerDialog dialog(m_layout, ExplorerHost{{}, [&active] { return active; }});
    ASSERT_TRUE(UiWait::Until([&] { return !dialog.Tree().IsLoading() && !dialog.List().IsLoading(); }));
    const QString before = dialog.GetCurrentFolder();
    dialog.LocateActiveFile();  // an untitled document has no folder
    EXPECT_EQ(dialog.GetCurrentFolder(), before);
    active = &doc;
    dialog.LocateActiveFile();
    ASSERT_TRUE(UiWait::Until([&] { return dialog.List().GetSelectionMark() >= 0; }));
    EXPECT_EQ(dialog.GetCurrentFolder(), Path("a/"));
    EXPECT_EQ(dialog.List().Model().PathAt(dialog.List().GetSelectionMark()), Path("a/three.txt"));
    EXPECT_EQ(dialog.List().SelectedPaths(), QStringList({Path("a/three.txt")}));

    ASSERT_TRUE(SelectAndSettle(Path()));
    const ExplorerFileListModel& model = List().Model();  // a b c one.txt two.cpp
    struct Case {
        const char* text;
        int start;
        int row;
    };
    for (const Case& c : {Case{"T", 0, 4}, Case{"O", 4, 3}, Case{"b", 2, 1}, Case{"zz", 0, -1}, Case{"A", 9, 0}})
        EXPECT_EQ(model.FindPrefix(QString::fromLatin1(c.text), c.start), c.row) << c.text;
}

TEST_F(ExplorerDialogTest, APartialListingGivesWayToTheSortedOneKeepingTheSelectionByName)
{
    ASSERT_TRUE(SelectAndSettle(Path("b/")));
    CExplorerFileListView& list = List();
    const QString folder = Path("b/");
    list.ShowListing({folder, {"m", "x.txt", "y.txt"}, 1, true, {}, {}}, false);
    EXPECT_TRUE(list.IsLoading());
    list.SelectItemByPath(folder + "y.txt");
    list.selectionModel()->select(list.Model().index(0, 0), QItemSelectionModel::Select);
    list.ShowListing({folder, {"a", "m", "w.txt", "x.txt", "y.txt", "z.txt"}, 2, true, {}, {}}, true);
    EXPECT_FALSE(list.IsLoading());
    EXPECT_EQ(ListedNames(), QStringList({"a", "m", "w.txt", "x.txt", "y.txt", "z.txt"}));
    EXPECT_EQ(list.Model().FolderCount(), 2);
    EXPECT_EQ(list.SelectedPaths(), QStringList({folder + "m/", folder + "y.txt"}));
    EXPECT_EQ(list.GetSelectionMark(), 4);

    // Another folder's rows do not inherit a selection that happens to share a name.
    list.ShowListing({Path("c/"), {"m", "y.txt"}, 1, true, {}, {}}, true);
    EXPECT_TRUE(list.SelectedPaths().isEmpty());
    EXPECT_EQ(list.GetSelectionMark(), -1);
}

TEST_F(ExplorerDialogTest, EnterOpensAndClosesAFolderAndTheRootHasNoParent)
{
    ASSERT_TRUE(SelectAndSettle(Path("b/")));
    QTreeWidgetItem* b = Tree().currentItem();
    ASSERT_TRUE(SelectAndSettle(Path("a/")));
    QTreeWidgetItem* a = Tree().currentItem();
    a->setExpanded(false);
    UiWait::SendKey(&Tree(), Qt::Key_Return);
    ASSERT_TRUE(Settled());
    EXPECT_TRUE(a->isExpanded());
    EXPECT_EQ(ChildTexts(a), QStringList({"sub"}));
    UiWait::SendKey(&Tree(), Qt::Key_Return);
    EXPECT_FALSE(a->isExpanded());
    EXPECT_EQ(b->childCount(), 0);

    ASSERT_TRUE(SelectAndSettle(QStringLiteral("/")));
    EXPECT_EQ(Current(), "/");
    m_dialog->OpenSubFolder("..");
    ASSERT_TRUE(Settled());
    EXPECT_EQ(Current(), "/");
}

TEST_F(ExplorerDialogTest, LinksShowTheirOverlayOnceTheBackgroundLookupFoundIt)
{
    AppSettings settings;
    settings.useOverlayIcon = true;
    const SettingsScope scope(settings);
    ASSERT_TRUE(QFile::link(Path("a"), Path("alink")));
    ASSERT_TRUE(QFile::link(Path("one.txt"), Path("link.txt")));
    ASSERT_TRUE(SelectAndSettle(Path()));
    Tree().currentItem()->setExpanded(true);
    ASSERT_TRUE(Settled());
    const ExplorerFileListModel& model = List().Model();
    const auto image = [&model](const QString& path) {
        return model.data(model.index(model.RowOfPath(path), 0), Qt::DecorationRole).value<QIcon>().pixmap(16).toImage();
    };
    QTreeWidgetItem* treeLink = nullptr;
    for (QTreeWidgetItemIterator it(&Tree()); *it != nullptr; ++it) {
        if (CFileExplorerTreeView::GetItemPath(*it) == Path("alink/"))
            treeLink = *it;
    }
    ASSERT_NE(treeLink, nullptr);
    const auto treeOverlay = [](const QTreeWidgetItem* item) {
        return item->data(0, CFileExplorerTreeView::IconRole).toPoint().y();
    };
    // The first paint asks; the timer's refresh shows what the workers found.
    EXPECT_TRUE(UiWait::Until([&] {
        m_dialog->RefreshIcons();
        return image(Path("link.txt")) != image(Path("one.txt")) && treeOverlay(treeLink) == kLinkOverlay;
    }));
    EXPECT_LE(treeOverlay(Tree().currentItem()->child(0)), 0);  // "a" itself is no link
}

TEST_F(ExplorerDialogTest, NamesShowTheirControlCharactersAndLinksToNowhereAreListedMarked)
{
    ASSERT_TRUE(TestSupport::WriteFile(m_dir.filePath(QStringLiteral("evil\u202Etxt.exe")), "x"));
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("dir\u202Etxt")));
    ASSERT_TRUE(QFile::link(Path("absent"), Path("dangling.txt")));
    ASSERT_TRUE(QFile::link(Path("self.txt"), Path("self.txt")));
    ASSERT_TRUE(SelectAndSettle(Path()));
    Tree().currentItem()->setExpanded(true);
    ASSERT_TRUE(Settled());
    const ExplorerFileListModel& model = List().Model();
    const auto drawn = [](const QAbstractItemView& view, const QVariant& text) {
        return static_cast<QStyledItemDelegate*>(view.itemDelegate())->displayText(text, QLocale());
    };
    const int evil = model.RowOfPath(Path() + QStringLiteral("evil\u202Etxt.exe"));
    ASSERT_GE(evil, 0);
    EXPECT_EQ(drawn(List(), model.data(model.index(evil, 0), Qt::DisplayRole)), "evil\\u202Etxt.exe");
    const QStringList folders = ChildTexts(Tree().currentItem());
    ASSERT_TRUE(folders.contains(QStringLiteral("dir\u202Etxt")));
    EXPECT_EQ(drawn(Tree(), QStringLiteral("dir\u202Etxt")), "dir\\u202Etxt");
    for (const char* name : {"dangling.txt", "self.txt"}) {
        const QModelIndex link = model.index(model.RowOfPath(Path(name)), 0);
        ASSERT_TRUE(link.isValid()) << name;
        EXPECT_TRUE(model.data(link, Qt::FontRole).value<QFont>().italic()) << name;
        EXPECT_TRUE(model.data(link, Qt::ToolTipRole).toString().endsWith("Link (broken)")) << name;
    }
    EXPECT_FALSE(model.data(model.index(model.RowOfPath(Path("one.txt")), 0), Qt::FontRole).isValid());
}

TEST(ExplorerHistory, KeepsTwentyFoldersWithoutDuplicates)
{
    ExplorerLayout layout;
    CFileExplorerDialog dialog(layout, {});
    for (int index = 0; index <= CFileExplorerDialog::kHistoryLimit; ++index)
        dialog.AddToHistory(QStringLiteral("/f%1/").arg(index));
    EXPECT_EQ(dialog.History().size(), CFileExplorerDialog::kHistoryLimit);
    EXPECT_EQ(dialog.History().first(), "/f1/");
    dialog.AddToHistory("/f5/");
    EXPECT_EQ(dialog.History().size(), CFileExplorerDialog::kHistoryLimit);
    EXPECT_EQ(dialog.HistoryIndex(), CFileExplorerDialog::kHistoryLimit - 1);
}

TEST(ExplorerSplitSize, ShownSizesStayInsideThePanelAndOnlyADragStoresOne)
{
    struct Case {
        int size, extent, clamped;
    };
    for (const Case& c : {Case{-50, 400, 30}, Case{10000, 400, 370}, Case{120, 400, 120}, Case{100, 40, 30}})
        EXPECT_EQ(ClampSplitSize(c.size, c.extent), c.clamped) << c.size << " in " << c.extent;
    for (const bool leftRight : {false, true}) {
        // 100 in a panel laid out small at first, then at its real size: the stored size is not rewritten.
        for (const int stored : {-50, 10000, 100}) {
            ExplorerLayout layout;
            layout.isLeftRight = leftRight;
            layout.splitSize = stored;
            CFileExplorerDialog dialog(layout, {});
            dialog.resize(40, 40);
            dialog.show();
            ASSERT_TRUE(UiWait::Until([&] { return dialog.Splitter().sizes().size() == 2 && dialog.isVisible(); }));
            dialog.resize(400, 500);
            ASSERT_TRUE(UiWait::Until([&] { return dialog.Splitter().sizes().value(0) + dialog.Splitter().sizes().value(1) > 300; }));
            for (const int pane : dialog.Splitter().sizes())
                EXPECT_GE(pane, 30) << stored;
            EXPECT_EQ(layout.splitSize, stored);
            if (stored == 100) {
                EXPECT_EQ(dialog.Splitter().sizes().value(0), 100) << leftRight;
                // Switched to the other layout and back, the tree keeps the split size in each.
                for (int turn = 0; turn < 2; ++turn) {
                    dialog.OnCommand(CommandId::ExplorerPanelLayout);
                    QApplication::processEvents();
                    EXPECT_EQ(dialog.Splitter().sizes().value(0), 100) << leftRight << " turn " << turn;
                }
            }
            // A drag stores where the bar is, inside the panel.
            emit dialog.Splitter().splitterMoved(10000, 1);
            EXPECT_GE(layout.splitSize, 30);
            EXPECT_LE(layout.splitSize, 500);
        }
    }
}

} // namespace

namespace {

// A real panel docked beside a document, with a language whose filter text is far wider than the panel: the
// tree shows at the stored size in both layouts, a drag of the bar stores where it was left, and a layout
// switch or a new panel (as after a restart) shows that size again, the list beside it in view.
TEST(ExplorerDocker, TheTreeKeepsTheStoredSizeThroughADragALayoutSwitchAndARestart)
{
    const struct RestoredLexers {
        LexerInfoMap shipped = LexerMap;
        ~RestoredLexers() { LexerMap = shipped; }
    } restored;
    LexerInfo& wide = LexerMap[QStringLiteral("wide")];
    wide.description = QStringLiteral("A language of many extensions");
    for (int index = 0; index < 40; ++index)
        wide.extensions += QStringLiteral("ext%1;").arg(index);
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("document")));
    main.resize(900, 600);
    main.show();
    ExplorerLayout layout;
    layout.isLeftRight = true;
    layout.splitSize = 140;
    const auto treeExtent = [&layout](const CFileExplorerDialog& dialog) {
        const QSize size = dialog.Tree().size();
        return layout.isLeftRight ? size.width() : size.height();
    };
    const auto listInView = [](const CFileExplorerDialog& dialog) {
        const QWidget* pane = dialog.Splitter().widget(1);
        return pane->geometry().right() < dialog.Splitter().width() + 1 && pane->width() > 60;
    };
    {
        CFileExplorerDocker docker(layout, {});
        docker.DockIn(&main, Qt::LeftDockWidgetArea, 320);
        CFileExplorerDialog& dialog = docker.Dialog();
        ASSERT_TRUE(UiWait::Until([&] { return dialog.isVisible() && treeExtent(dialog) == 140; }))
            << treeExtent(dialog);
        EXPECT_TRUE(listInView(dialog));

        // A drag of the bar by 30 pixels, with the mouse as the user does it.
        QSplitterHandle* handle = dialog.Splitter().handle(1);
        const QPoint grip = handle->rect().center();
        QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(grip + QPoint(30, 0)), handle->mapToGlobal(QPointF(grip + QPoint(30, 0))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, grip + QPoint(30, 0));
        // Where the bar was left, within the pixel the handle's grip takes.
        ASSERT_TRUE(UiWait::Until([&] { return std::abs(layout.splitSize - 170) <= 1; })) << layout.splitSize;
        const int dragged = layout.splitSize;
        EXPECT_EQ(treeExtent(dialog), dragged);
        EXPECT_TRUE(listInView(dialog));

        // Stacked and back: the same size each time.
        for (const bool leftRight : {false, true}) {
            dialog.OnCommand(CommandId::ExplorerPanelLayout);
            ASSERT_EQ(layout.isLeftRight, leftRight);
            EXPECT_TRUE(UiWait::Until([&] { return treeExtent(dialog) == dragged; })) << leftRight << " " << treeExtent(dialog);
            EXPECT_TRUE(listInView(dialog)) << leftRight;
        }
        EXPECT_EQ(layout.splitSize, dragged);
    }
    // Started again from the stored layout.
    const int stored = layout.splitSize;
    CFileExplorerDocker docker(layout, {});
    docker.DockIn(&main, Qt::LeftDockWidgetArea, 320);
    EXPECT_TRUE(UiWait::Until([&] { return docker.Dialog().isVisible() && treeExtent(docker.Dialog()) == stored; }))
        << treeExtent(docker.Dialog());
    EXPECT_TRUE(listInView(docker.Dialog()));
}

// A folder five levels below the temporary folder, side by side at the stored size: the current folder's row,
// its parent's and its sibling's show the start of their names (the tree shrinks its indentation and scrolls
// sideways); back at a shallow folder nothing is scrolled away.
TEST(ExplorerDocker, TheCurrentFolderShowsItsNameFiveLevelsDeepSideBySide)
{
    QTemporaryDir dir;
    const QString deep = dir.filePath(QStringLiteral("level one/level two/level three/level four/level five"));
    ASSERT_TRUE(QDir().mkpath(deep));
    ASSERT_TRUE(QDir().mkpath(deep + QStringLiteral(" sibling")));
    // A one-letter name as deep, which shows whole however narrow the tree.
    const QString oneLetter = dir.filePath(QStringLiteral("level one/level two/level three/level four/x"));
    ASSERT_TRUE(QDir().mkpath(oneLetter));
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("document")));
    main.resize(900, 600);
    main.show();
    for (const int stored : {ExplorerLayout().splitSize, 160, 105}) {
        SCOPED_TRACE(stored);
        ExplorerLayout layout;
        layout.isLeftRight = true;
        layout.splitSize = stored;
        CFileExplorerDocker docker(layout, {});
        docker.DockIn(&main, Qt::LeftDockWidgetArea, 320);
        CFileExplorerTreeView& tree = docker.Dialog().Tree();
        ASSERT_TRUE(UiWait::Until([&] { return docker.Dialog().isVisible() && tree.width() == stored; })) << tree.width();
        const auto selected = [&tree](const QString& folder) {
            return tree.SelectPath(folder + u'/') == 1
                && UiWait::Until([&] { return !tree.IsLoading() && CFileExplorerTreeView::GetItemPath(tree.currentItem()) == folder + u'/'; });
        };
        // The visible width of the row's text: right of its icon, inside the viewport.
        const auto shownText = [&tree](const QTreeWidgetItem* item) {
            const int icon = tree.style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, &tree);
            return tree.visualItemRect(item).adjusted(icon + 4, 0, 0, 0).intersected(tree.viewport()->rect()).width();
        };
        const int threeCharacters = tree.fontMetrics().averageCharWidth() * 3;
        ASSERT_TRUE(selected(deep));
        QTreeWidgetItem* current = tree.currentItem();
        EXPECT_GE(shownText(current), threeCharacters);
        EXPECT_GE(shownText(current->parent()), threeCharacters);
        const QTreeWidgetItem* sibling = current->parent()->child(current->parent()->indexOfChild(current) + 1);
        ASSERT_NE(sibling, nullptr);
        EXPECT_GE(shownText(sibling), threeCharacters);
        ASSERT_TRUE(selected(dir.path()));
        EXPECT_GE(shownText(tree.currentItem()), threeCharacters);
        // The row as the style lays it out (icon, spaces, the name) ends inside the tree.
        ASSERT_TRUE(selected(oneLetter));
        const QModelIndex x = tree.currentIndex();
        EXPECT_LE(tree.visualRect(x).left() + tree.sizeHintForIndex(x).width(), tree.viewport()->width())
            << tree.visualRect(x).left() << " + " << tree.sizeHintForIndex(x).width();
        EXPECT_GE(tree.visualRect(x).left(), 0);
    }
}

TEST(ExplorerDocker, TheLayoutButtonMovesTheFilterAndStaysPressedAlsoAsATabOfAnotherPanel)
{
    // Placed as at start: a tab in the File List's group, whose container holds the page.
    QMainWindow main;
    main.setCentralWidget(new QLabel(QStringLiteral("document")));
    CFileListDocker files([] { return nullptr; });
    files.DockIn(&main, Qt::LeftDockWidgetArea, 250);
    main.show();
    ExplorerLayout layout;
    CFileExplorerDocker docker(layout, {});
    docker.DockAsTab(&files);
    CMyToolBar& bar = docker.Container().GetToolBar();
    CFileExplorerDialog& dialog = docker.Dialog();
    for (const bool leftRight : {true, false}) {
        bar.GetAction(CommandId::ExplorerPanelLayout)->trigger();
        EXPECT_EQ(layout.isLeftRight, leftRight);
        EXPECT_EQ(bar.GetAction(CommandId::ExplorerPanelLayout)->isChecked(), leftRight);
        EXPECT_EQ(dialog.Splitter().orientation(), leftRight ? Qt::Horizontal : Qt::Vertical);
        EXPECT_EQ(dialog.FilterCombo().parentWidget() == &dialog, !leftRight);
    }
}

} // namespace
