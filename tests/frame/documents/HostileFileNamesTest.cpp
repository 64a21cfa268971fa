// File names that mislead (a right-to-left override, control characters) or are not UTF-8: every place
// that shows one (tabs, title, File List, Bookmark List, message boxes) shows it the same visible way,
// and the recent files and the file history give the same bytes back after a restart.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/ServiceScope.h"
#include "editing/bookmarks/BookmarkListDocker.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "frame/documents/DocumentManager.h"
#include "frame/panels/PanelManager.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "panels/FileList/FileListDocker.h"
#include "panels/FileList/FileListModel.h"
#include "platform/FileNameBytes.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <fcntl.h>
#include <set>
#include <unistd.h>

namespace {

class HostileFileNames : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        // The settings are written at exit into the file read at start.
        ASSERT_TRUE(QFile::copy(TestSupport::FixturePath(QStringLiteral("../../data/config.xml")),
                                folder.FilePath(QStringLiteral("config.xml"))));
        ASSERT_TRUE(settings.LoadConfig());
        EmptyFrameTest::SetUp();
    }
};

TEST_F(HostileFileNames, ShowTheSameVisibleWayAndComeBackFromTheRecentFiles)
{
    struct Case { QByteArray name; QString shown; };
    const Case cases[] = {
        {"evil\xE2\x80\xAEtxt.exe", QStringLiteral("evil\\u202Etxt.exe")},
        {"bad\xFF\xFE.txt", QStringLiteral("bad\\xFF\\xFE.txt")},
        {"latin\xE9.txt", QStringLiteral("latin\\xE9.txt")},
        {"ctl\x01\x1Bname.txt", QStringLiteral("ctl\\u0001\\u001Bname.txt")},
    };
    std::vector<QByteArray> created;
    // QTemporaryDir cannot remove a name that is not UTF-8.
    const auto removeFiles = qScopeGuard([&created] {
        for (const QByteArray& path : created)
            ::unlink(path.constData());
    });
    std::set<QString> paths;
    std::set<QString> bookmarked;
    auto asFrame = std::make_unique<ServiceScope<IMainFrame>>(*frame);
    for (const Case& c : cases) {
        const QByteArray bytes = QFile::encodeName(folder.Path()) + '/' + c.name;
        const int fd = ::open(bytes.constData(), O_WRONLY | O_CREAT | O_EXCL, 0644);
        ASSERT_GE(fd, 0) << c.name.toStdString();
        created.push_back(bytes);
        const QByteArray text = "text of " + c.name.toPercentEncoding() + "\n";
        ASSERT_EQ(::write(fd, text.constData(), static_cast<size_t>(text.size())), text.size());
        ::close(fd);
        const QString path = FileNameFromBytes(bytes);
        paths.insert(path);

        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos())) << c.name.toStdString();
        CDocument* doc = frame->GetActiveDocument();
        CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
        EXPECT_EQ(tab->GetTabText(tab->FindDocumentTab(doc)), c.shown);
        frame->UpdateTitle();
        EXPECT_EQ(frame->windowTitle(), folder.Path() + u'/' + c.shown + QStringLiteral(" - Quilldex"));
        CFileListDocker fileList([this] { return frame->GetActiveDocument(); });
        fileList.OnPanelNotify({NotifyFileOpened, 0, 0});
        CFileListDialog& list = fileList.Dialog();
        const QModelIndex row = list.Model().index(list.Model().RowOf(doc), 0);
        const auto* delegate = static_cast<QStyledItemDelegate*>(list.List().itemDelegate());
        EXPECT_EQ(delegate->displayText(row.data(Qt::DisplayRole), QLocale()), c.shown);

        // File > Close on an edited document (cancelled), and the question when the file changed on disk.
        const QString shownPath = folder.Path() + u'/' + c.shown;
        doc->SetModified(true);
        {
            TestSupport::MessageCapture boxes(Platform::IdCancel);
            Trigger(CommandId::Close);
            EXPECT_EQ(boxes.Texts(), QStringList(QStringLiteral("Save file \"%1\" ?").arg(shownPath)));
        }
        ASSERT_EQ(frame->GetActiveDocument(), doc);
        doc->SetModified(false);
        const int appended = ::open(bytes.constData(), O_WRONLY | O_APPEND);
        ASSERT_GE(appended, 0);
        ASSERT_EQ(::write(appended, "more\n", 5), 5);
        ::close(appended);
        {
            TestSupport::MessageCapture boxes(Platform::IdNo);
            frame->Documents().CheckFilesChangedOutside();
            EXPECT_EQ(boxes.Texts(),
                      QStringList(QStringLiteral("The following file is modified from outside,do you want to reload it?\n") + shownPath));
        }

        // A text document (".exe" opens in hex mode) gets a bookmark.
        if (!doc->IsHexMode()) {
            Trigger(CommandId::ToggleBookmark);
            bookmarked.insert(c.shown);
        }
    }
    Trigger(CommandId::ShowBookmarkList);
    auto* bookmarks = dynamic_cast<CBookmarkListDocker*>(frame->Panels().GetDockerByID(PanelBookmarkList));
    ASSERT_NE(bookmarks, nullptr);
    const BookmarkListModel& marked = bookmarks->Model();
    std::set<QString> bookmarkFiles;
    for (int row = 0; row < marked.rowCount(); ++row)
        bookmarkFiles.insert(marked.data(marked.index(row, BookmarkListModel::ColumnFile)).toString());
    EXPECT_EQ(bookmarkFiles.size(), 3U);
    EXPECT_EQ(bookmarkFiles, bookmarked);
    asFrame.reset();

    // Closing records each file in the history (config.xml) and keeps the recent files (the registry).
    TestSupport::MessageCapture answers;
    ASSERT_TRUE(frame->close());
    AppSettings restarted;
    ASSERT_TRUE(restarted.LoadConfig());
    std::set<QString> history;
    for (const HistoryFile& entry : restarted.historyFiles)
        history.insert(entry.path);
    EXPECT_EQ(history, paths);

    EmptyFrameTest::SetUp();
    Trigger(CommandId::OpenAllRecentFiles);
    EXPECT_EQ(answers.Texts(), QStringList());
    std::set<QString> opened;
    for (CDocument* doc : frame->GetTabbedDocuments()) {
        opened.insert(doc->GetPathName());
        // The file itself, not an empty document under its name.
        EXPECT_GT(doc->GetFileSize(), 0) << doc->GetPathName().toStdString();
    }
    EXPECT_EQ(opened, paths);
}

} // namespace
