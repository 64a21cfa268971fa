// File names that mislead (a right-to-left override, control characters) or are not UTF-8: every place
// that shows one shows it the same visible way, and the recent files and the file history give the
// same bytes back after a restart.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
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
    }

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
