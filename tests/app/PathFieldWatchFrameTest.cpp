// A folder is watched only while something shown needs it: once a dialog or panel with a path field has been
// used and closed, the process holds as many inotify watches as before it opened, no file-system model of it
// is left, and none of its timers still runs.
#include "controls/MyComboBox.h"
#include "controls/filedialogs/FileDialog.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "editing/find/TextFindInDirDlg.h"
#include "frame/find/FindPages.h"
#include "controls/docking/MyDocker.h"
#include "frame/panels/PanelManager.h"
#include "panels/FileExplorer/FileExplorerDialog.h"
#include "panels/FileExplorer/FileExplorerDocker.h"
#include "panels/FileExplorer/FileExplorerTreeView.h"
#include "tests/app/EditingFrameTest.h"
#include "tests/support/ProgramSources.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QPointer>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <unistd.h>

namespace {

// The inotify watches the process holds: the watch lines in /proc/self/fdinfo of each inotify descriptor.
int InotifyWatches()
{
    int watches = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString& fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        char target[64] = {};
        const QByteArray link = fds.filePath(fd).toLocal8Bit();
        if (::readlink(link.constData(), target, sizeof target - 1) <= 0 || QByteArray(target) != "anon_inode:inotify")
            continue;
        QFile info(QStringLiteral("/proc/self/fdinfo/") + fd);
        if (!info.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : info.readAll().split('\n'))
            watches += line.startsWith("inotify wd:") ? 1 : 0;
    }
    return watches;
}

// The file-system models alive in the program's windows.
int FileSystemModels()
{
    int models = 0;
    for (QWidget* widget : QApplication::allWidgets())
        models += static_cast<int>(widget->findChildren<QFileSystemModel*>(QString(), Qt::FindDirectChildrenOnly).size());
    return models;
}

// The timers of the widget, or below it, that still run.
QStringList RunningTimers(const QWidget& closed)
{
    QStringList running;
    for (const QTimer* timer : closed.findChildren<QTimer*>()) {
        if (timer->isActive())
            running << QStringLiteral("%1 of %2").arg(timer->objectName(), QString::fromLatin1(timer->parent()->metaObject()->className()));
    }
    return running;
}

class PathFieldWatchFrame : public EditingFrameTest {
public:
    using EditingFrameTest::folder;
    using EditingFrameTest::frame;
    using EditingFrameTest::settings;
    using EditingFrameTest::Trigger;

    // Folders to type or go to: each made, each with a few folders inside it for the lists to show.
    QStringList folders;
    int baseline = 0;

    // While the field or panel is shown, what it lists is watched: the road is one that watches.
    bool WatchesMore() const
    {
        return UiWait::Until([this] { return InotifyWatches() > baseline; });
    }
};

// Types each folder into the field, as the user does, and waits until it is watched.
bool TypeFolders(PathFieldWatchFrame& test, QComboBox& field)
{
    // Typed key by key: the completer lists (and the model watches) what the user types, not a text set.
    field.activateWindow();
    field.setFocus();
    for (const QString& typed : test.folders) {
        field.lineEdit()->clear();
        QTest::keyClicks(field.lineEdit(), typed + u'/');
    }
    return test.WatchesMore();
}

CTextFindInDirDlg* ShownFindInFolderPage(PathFieldWatchFrame& test)
{
    test.Trigger(CommandId::FindInFolder);
    // The floating page is a window of its own, a child of the main window as the docked one is.
    for (CTextFindInDirDlg* page : test.frame->findChildren<CTextFindInDirDlg*>()) {
        if (page->isVisible())
            return page;
    }
    return nullptr;
}

// A file dialog that goes to each folder, waits until it is watched, and is cancelled.
CFileDialog::Runner BrowsingFolders(PathFieldWatchFrame& test, bool& watched)
{
    return CFileDialog::SetRunner([&test, &watched](QFileDialog& dialog) {
        dialog.open();
        for (const QString& each : test.folders)
            dialog.setDirectory(each);
        watched = test.WatchesMore();
        dialog.reject();
        return dialog.result();
    });
}

struct PathFieldRoad {
    const char* what;
    // The source whose watcher the road exercises, as the scan below finds it.
    const char* source;
    // Opens the field or panel, uses it and closes it; returns what was closed, held so that its end is seen (a
    // panel's docker may go with its close), or nothing when a step failed.
    std::function<std::optional<QPointer<QWidget>>(PathFieldWatchFrame&)> useAndClose;
};

std::vector<PathFieldRoad> PathFieldRoads()
{
    const auto findInFolder = [](bool docked) {
        return [docked](PathFieldWatchFrame& test) -> std::optional<QPointer<QWidget>> {
            test.settings.dockFindReplaceDlg = docked;
            CTextFindInDirDlg* page = ShownFindInFolderPage(test);
            auto* field = page != nullptr ? qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindInDirDlg::IdFolderCombo)) : nullptr;
            if (field == nullptr) {
                ADD_FAILURE() << "no Directory field shown";
                return std::nullopt;
            }
            if (!TypeFolders(test, *field))
                return std::nullopt;
            const QPointer<QWidget> closed = docked ? static_cast<QWidget*>(test.frame->Panels().GetDockerByID(PanelFindReplace)) : page;
            if (closed == nullptr)
                return std::nullopt;
            closed->close();
            return closed;
        };
    };
    const auto fileDialog = [](int command) {
        return [command](PathFieldWatchFrame& test) -> std::optional<QPointer<QWidget>> {
            bool watched = false;
            const CFileDialog::Runner previous = BrowsingFolders(test, watched);
            test.Trigger(command);
            CFileDialog::SetRunner(previous);
            // The dialog went with its run.
            return watched ? std::optional<QPointer<QWidget>>(QPointer<QWidget>()) : std::nullopt;
        };
    };
    return {
        {"Find in Folder, floating", "controls/MyComboBox", findInFolder(false)},
        {"Find in Folder, docked", "controls/MyComboBox", findInFolder(true)},
        {"File Explorer", "panels/FileExplorer/FileExplorerDialog",
         [](PathFieldWatchFrame& test) -> std::optional<QPointer<QWidget>> {
             test.frame->Panels().ShowPanel(PanelFileExplorer);
             auto* docker = qobject_cast<CFileExplorerDocker*>(test.frame->Panels().GetDockerByID(PanelFileExplorer));
             if (docker == nullptr)
                 return std::nullopt;
             for (const QString& each : test.folders)
                 docker->Dialog().Tree().SelectPath(each + u'/');
             if (!test.WatchesMore())
                 return std::nullopt;
             const QPointer<QWidget> closed = docker;
             docker->close();
             return closed;
         }},
        {"Open", "controls/filedialogs/FileDialog", fileDialog(CommandId::Open)},
        {"Save As", "controls/filedialogs/FileDialog", fileDialog(CommandId::SaveAs)},
    };
}

// The sources that make a file-system model or a folder watcher, found by a scan: each is exercised by a road.
TEST(PathFieldWatchSources, EveryMakerOfAFolderWatchHasARoad)
{
    std::set<std::string> covered;
    for (const PathFieldRoad& road : PathFieldRoads())
        covered.insert(road.source);
    const QRegularExpression makers(QStringLiteral("\\b(QFileSystemModel|QFileSystemWatcher|QFileDialog|FolderWatch)\\b"));
    std::set<std::string> found;
    for (const ProgramSource& source : ProgramSources({QStringLiteral("*.cpp"), QStringLiteral("*.h")})) {
        if (!makers.match(source.text).hasMatch())
            continue;
        const QString stem = source.relative.section(u'.', 0, 0);
        // The watcher itself, which its users' roads exercise.
        if (stem != QStringLiteral("platform/FolderWatch"))
            found.insert(stem.toStdString());
    }
    ASSERT_FALSE(found.empty());
    for (const std::string& stem : found)
        EXPECT_TRUE(covered.count(stem) != 0) << stem << " makes a folder watch that no road exercises";
}

TEST_F(PathFieldWatchFrame, AfterEachDialogOrPanelWithAPathFieldClosesNoFolderIsWatched)
{
    ASSERT_NO_FATAL_FAILURE(ShowWithLanguage(QStringLiteral("CPP")));
    ASSERT_NE(OpenEmptyFile(QStringLiteral("a.cpp")), nullptr);
    for (const char* name : {"one", "two", "three"}) {
        const QString made = folder.FilePath(QString::fromLatin1(name));
        for (const char* inside : {"/in-a", "/in-b"})
            ASSERT_TRUE(QDir().mkpath(made + QString::fromLatin1(inside)));
        folders << made;
    }
    for (const PathFieldRoad& road : PathFieldRoads()) {
        SCOPED_TRACE(road.what);
        baseline = InotifyWatches();
        const std::optional<QPointer<QWidget>> used = road.useAndClose(*this);
        ASSERT_TRUE(used.has_value()) << "the road watched nothing while shown";
        const QPointer<QWidget>& closed = *used;
        EXPECT_TRUE(UiWait::Until([this] { return InotifyWatches() == baseline; }))
            << InotifyWatches() << " watches against " << baseline << " before";
        EXPECT_TRUE(UiWait::Until([] { return FileSystemModels() == 0; })) << FileSystemModels() << " models left";
        if (closed != nullptr) {
            EXPECT_FALSE(closed->isVisible());
            EXPECT_EQ(RunningTimers(*closed), QStringList());
        }
    }
}

} // namespace
