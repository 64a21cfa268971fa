// Files the program itself replaces or deletes while they are open: never two documents on one path. The
// document of the file that went keeps its text and edits as a file gone from disk, the questions name it,
// and its edits go only when the user says so.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/util/AppGlobals.h"
#include "core/services/ServiceScope.h"
#include "core/services/TextViewMenuItem.h"
#include "core/textview/TextEditView.h"
#include "frame/documents/DocumentManager.h"
#include "frame/documents/DocumentPath.h"
#include "frame/tabs/FileTab.h"
#include "frame/tabs/FileTabbedMDI.h"
#include "frame/tabs/TabGroupArea.h"
#include "controls/filedialogs/FileDialog.h"
#include "editing/find/FolderSearchRun.h"
#include "editing/find/OpenFilesSearch.h"
#include "frame/find/FindCommands.h"
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/FileList/FileListModel.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "platform/MessageBox.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QDir>
#include <QFileDialog>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>

namespace {

// Answers each box by the start of its text and records every text.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::map<QString, int> answers) : m_answers(std::move(answers))
    {
        m_previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            texts.append(request.text);
            defaults.push_back(request.defaultButton);
            for (const auto& [start, answer] : m_answers) {
                if (request.text.startsWith(start) || request.text.contains(start))
                    return answer;
            }
            return static_cast<int>(Platform::IdCancel);
        });
    }
    ~ScriptedAnswers() { Platform::SetMessageBoxAnswerer(m_previous); }
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    QStringList texts;
    std::vector<int> defaults;

private:
    std::map<QString, int> m_answers;
    Platform::MessageBoxAnswerer m_previous;
};

class ReplacedOpenFile : public EmptyFrameTest {
protected:
    CDocument* OpenEdited(const QString& name, const QString& text)
    {
        const QString path = folder.FilePath(name);
        if (!TestSupport::WriteFile(path, "saved " + name.toUtf8()) || !frame->OpenFile(path, CmdLinePos()))
            return nullptr;
        frame->GetActiveTextView()->SetText(text);
        return frame->GetActiveDocument();
    }
    // The active tab's text and the window title with the document active.
    std::pair<QString, QString> NamesOf(CDocument* doc)
    {
        frame->Documents().ActivateDocument(doc);
        CFileTab* tab = frame->TabGroups().MainGroup()->GetTab();
        return {tab->GetTabText(tab->GetCurSel()), frame->windowTitle()};
    }
    QString TextOf(CDocument* doc)
    {
        frame->Documents().ActivateDocument(doc);
        return frame->GetActiveTextView()->GetText();
    }
    // Every document that still has a file has its own.
    ::testing::AssertionResult OnePathOneDocument()
    {
        std::set<QString> keys;
        for (CDocument* doc : frame->Documents().Documents()) {
            if (doc->IsDetachedFromFile())
                continue;
            if (!keys.insert(DocumentKeyPath(doc->GetPathName())).second)
                return ::testing::AssertionFailure() << "two documents on " << doc->GetPathName().toStdString();
        }
        return ::testing::AssertionSuccess();
    }
    void Explorer(int command, const QString& target)
    {
        CShellContextMenu menu(nullptr);
        menu.SetObjects({target});
        menu.Run(command);
    }

    void SetUp() override
    {
        EmptyFrameTest::SetUp();
        asFrame = std::make_unique<ServiceScope<IMainFrame>>(*frame);
        qputenv("XDG_DATA_HOME", QFile::encodeName(folder.FilePath(QStringLiteral("data"))));
    }
    void TearDown() override
    {
        qputenv("XDG_DATA_HOME", m_dataHome);
        asFrame.reset();
        EmptyFrameTest::TearDown();
    }

    std::unique_ptr<ServiceScope<IMainFrame>> asFrame;

private:
    const QByteArray m_dataHome = qgetenv("XDG_DATA_HOME");
};

TEST_F(ReplacedOpenFile, AFileReplacedOrDeletedLeavesItsDocumentAsAFileGoneFromDisk)
{
    struct Road {
        const char* what;
        std::function<void()> act;
        const char* question;  // what the question before the change says of the open document
    };
    const Road roads[] = {
        {"cut from x, pasted over y",
         [this] {
             PutFilesOnClipboard({folder.FilePath(QStringLiteral("x/t.txt"))}, true);
             Explorer(CShellContextMenu::IdPaste, folder.FilePath(QStringLiteral("y/")));
         },
         "already exists.\n\"t.txt\" is open in a tab with unsaved changes"},
        {"copied from x, pasted over y",
         [this] {
             PutFilesOnClipboard({folder.FilePath(QStringLiteral("x/t.txt"))}, false);
             Explorer(CShellContextMenu::IdPaste, folder.FilePath(QStringLiteral("y/")));
         },
         "already exists.\n\"t.txt\" is open in a tab with unsaved changes"},
        {"folder x cut over folder y",
         [this] {
             ASSERT_TRUE(QDir().mkpath(folder.FilePath(QStringLiteral("z/y"))));
             ASSERT_TRUE(QDir().rename(folder.FilePath(QStringLiteral("x/t.txt")), folder.FilePath(QStringLiteral("z/y/t.txt"))));
             frame->FollowMovedFile(folder.FilePath(QStringLiteral("x/t.txt")), folder.FilePath(QStringLiteral("z/y/t.txt")));
             PutFilesOnClipboard({folder.FilePath(QStringLiteral("z/y"))}, true);
             Explorer(CShellContextMenu::IdPaste, folder.Path() + u'/');
         },
         "already exists.\nFiles in \"y\" are open in 1 tab, 1 with unsaved changes"},
        {"deleted", [this] { Explorer(CShellContextMenu::IdDelete, folder.FilePath(QStringLiteral("y/t.txt"))); },
         "\"t.txt\" is open in a tab with unsaved changes; the tab keeps them, as a file no longer on disk.\nMove"},
        {"deleted, then another file cut to its name",
         [this] {
             Explorer(CShellContextMenu::IdDelete, folder.FilePath(QStringLiteral("y/t.txt")));
             PutFilesOnClipboard({folder.FilePath(QStringLiteral("x/t.txt"))}, true);
             Explorer(CShellContextMenu::IdPaste, folder.FilePath(QStringLiteral("y/")));
         },
         "\"t.txt\" is open in a tab with unsaved changes; the tab keeps them, as a file no longer on disk.\nMove"},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.what);
        QDir(folder.FilePath(QStringLiteral("x"))).removeRecursively();
        QDir(folder.FilePath(QStringLiteral("y"))).removeRecursively();
        CDocument* moved = OpenEdited(QStringLiteral("x/t.txt"), QStringLiteral("x edits"));
        CDocument* replaced = OpenEdited(QStringLiteral("y/t.txt"), QStringLiteral("y edits"));
        ASSERT_TRUE(moved != nullptr && replaced != nullptr);
        ScriptedAnswers answers({{QStringLiteral("already exists"), Platform::IdYes},
                                 {QStringLiteral("to the trash?"), Platform::IdYes},
                                 {QStringLiteral("doesn't exist anymore"), Platform::IdYes},
                                 {QStringLiteral("Save file"), Platform::IdNo}});
        road.act();
        ASSERT_FALSE(answers.texts.isEmpty());
        EXPECT_TRUE(answers.texts.first().contains(QString::fromUtf8(road.question))) << answers.texts.first().toStdString();
        EXPECT_EQ(answers.defaults.front(), Platform::IdNo);
        EXPECT_TRUE(OnePathOneDocument());
        EXPECT_TRUE(replaced->IsDetachedFromFile());
        EXPECT_TRUE(replaced->IsModified());
        EXPECT_EQ(TextOf(replaced), QStringLiteral("y edits"));
        // Compare hands the compare tool no path it left; its menu names it apart.
        {
            settings.diffToolPath = QStringLiteral("/bin/true");
            ScriptedAnswers refusal({});
            frame->Documents().ActivateDocument(replaced);
            frame->Documents().CompareWithFile(0);
            EXPECT_EQ(refusal.texts.filter(QStringLiteral("(no longer on disk): save it")).size(), 1) << refusal.texts.join(u'|').toStdString();
            // Reload and Change Charset have no file to read: their items are off, and reached another way
            // (the status bar's character-set pane, a script) they say why and leave the text.
            frame->UpdateCommandStates();
            for (const int id : {CommandId::Reload, CommandId::ChangeCharset}) {
                EXPECT_FALSE(frame->GetCommandAction(id)->isEnabled()) << id;
                frame->SendCommand(id);
            }
            EXPECT_EQ(refusal.texts.filter(QStringLiteral("t.txt (no longer on disk): there is no file to reload")).size(), 2)
                << refusal.texts.join(u'|').toStdString();
            EXPECT_EQ(TextOf(replaced), QStringLiteral("y edits"));
            frame->Documents().ActivateDocument(moved);
            QStringList named;
            for (const TextViewMenuItem& item : frame->GetActiveTextView()->BuildContextMenuItems()) {
                for (const TextViewMenuItem& sub : item.subItems)
                    named.append(sub.text);
            }
            EXPECT_EQ(named.filter(QStringLiteral("t.txt (no longer on disk)")).size(), 1) << named.join(u'|').toStdString();
        }
        const QString yPath = QFileInfo(folder.FilePath(QStringLiteral("y/t.txt"))).exists() ? folder.FilePath(QStringLiteral("y/t.txt"))
                                                                                        : QString();
        // The file now at the name is its own document's or none's; opening it never shows the old text.
        if (!yPath.isEmpty()) {
            EXPECT_NE(frame->Documents().FindDocumentByPath(yPath), replaced);
            frame->Documents().CheckFilesChangedOutside();
            EXPECT_EQ(TextOf(replaced), QStringLiteral("y edits"));
            EXPECT_NE(frame->Documents().ReloadDocument(replaced), 1);
        }
        frame->Documents().CheckFilesChangedOutside();
        // The question before the change was the one: the check asks nothing more.
        EXPECT_EQ(answers.texts.size(), 1) << answers.texts.join(u'|').toStdString();
        // Nothing takes what is at the path it left for its text: a folder search reads the file there, and
        // Hex Mode without a save leaves the document as it is.
        const std::map<QString, QByteArray> open = SnapshotOpenDocuments();
        const auto snapshot = open.find(QDir::cleanPath(folder.FilePath(QStringLiteral("y/t.txt"))));
        EXPECT_TRUE(snapshot == open.end() || snapshot->second != "y edits");
        {
            ScriptedAnswers noSave({{QStringLiteral("before switch to HEX"), Platform::IdNo}});
            frame->Documents().ActivateDocument(replaced);
            Trigger(CommandId::HexMode);
            EXPECT_FALSE(replaced->IsHexMode());
        }
        EXPECT_EQ(TextOf(replaced), QStringLiteral("y edits"));
        // Its find matches go under its tab's name, and a click on one shows it, not what is at the path it left.
        {
            const auto restore = qScopeGuard([previous = std::exchange(MainWindowHandle, frame.get())] { MainWindowHandle = previous; });
            const QString listedAs = OpenFilesSearch::ResultName(*replaced);
            EXPECT_EQ(listedAs, QStringLiteral("t.txt (no longer on disk)"));
            frame->Documents().ActivateDocument(moved);
            OpenFindHit(listedAs, 0, 0, 1);
            EXPECT_EQ(frame->GetActiveDocument(), replaced);
        }
        // Its tab and the title say it is no longer on disk, and no longer name the path it left.
        const auto [movedTab, movedTitle] = NamesOf(moved);
        const auto [tab, title] = NamesOf(replaced);
        EXPECT_NE(tab, movedTab);
        EXPECT_TRUE(tab.contains(QStringLiteral("no longer on disk"))) << tab.toStdString();
        EXPECT_NE(title, movedTitle);
        EXPECT_FALSE(title.contains(QStringLiteral("/y/"))) << title.toStdString();
        // Its save never writes over the file that took its name: Save As asks for one, in its own folder.
        const QByteArray onDisk = yPath.isEmpty() ? QByteArray() : TestSupport::ReadFile(yPath);
        QString startedIn;
        const CFileDialog::Runner previous = CFileDialog::SetRunner([&startedIn](QFileDialog& dialog) {
            startedIn = dialog.directory().absolutePath();
            return int(QDialog::Rejected);
        });
        frame->Documents().SaveDocument(replaced);
        CFileDialog::SetRunner(previous);
        EXPECT_EQ(startedIn, yPath.isEmpty() ? QString() : QFileInfo(yPath).absolutePath());
        EXPECT_EQ(TestSupport::ReadFile(yPath), onDisk);
        // Written back where nothing took its name, it is that file's document again.
        if (yPath.isEmpty()) {
            EXPECT_EQ(NamesOf(replaced).first, QStringLiteral("t.txt"));
        }
        EXPECT_TRUE(OnePathOneDocument());
        EXPECT_EQ(TextOf(moved), QStringLiteral("x edits"));
        frame->Documents().CloseAllDocuments();
        EXPECT_TRUE(frame->Documents().Documents().empty());
        // The questions on closing tell the documents apart: the one no longer on disk is not named by the path.
        QStringList saves = answers.texts.filter(QStringLiteral("Save file"));
        EXPECT_EQ(saves.removeDuplicates(), 0) << saves.join(u'|').toStdString();
    }
}

// A file gone from disk reads the same whoever took it away: removed, or replaced by a folder or a FIFO, by
// another program (and kept open at the one question), or deleted by the program. Every road names it as
// no longer on disk, until the file comes back.
TEST_F(ReplacedOpenFile, AFileGoneReadsTheSameWhoeverTookItAway)
{
    const QString path = folder.FilePath(QStringLiteral("t.txt"));
    struct Case {
        const char* what;
        std::function<bool()> takeAway;
    };
    const Case cases[] = {
        {"removed by another program", [&path] { return QFile::remove(path); }},
        {"deleted by the program",
         [this, &path] {
             Explorer(CShellContextMenu::IdDelete, path);
             return !QFileInfo::exists(path);
         }},
        {"replaced by a folder", [&path] { return QFile::remove(path) && QDir().mkdir(path); }},
        {"replaced by a FIFO",
         [&path] { return QFile::remove(path) && ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
    const QString gone = QStringLiteral("t.txt (no longer on disk)");
    settings.diffToolPath = QStringLiteral("/bin/true");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument* doc = OpenEdited(QStringLiteral("t.txt"), QStringLiteral("edits"));
        ASSERT_NE(doc, nullptr);
        ScriptedAnswers answers({{QStringLiteral("doesn't exist anymore"), Platform::IdYes},
                                 {QStringLiteral("to the trash?"), Platform::IdYes},
                                 {QStringLiteral("modified from outside"), Platform::IdNo},
                                 {QStringLiteral("Save file"), Platform::IdCancel}});
        ASSERT_TRUE(c.takeAway());
        frame->Documents().CheckFilesChangedOutside();
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_EQ(answers.texts.size(), 1) << answers.texts.join(u'|').toStdString();
        EXPECT_TRUE(doc->IsDetachedFromFile());
        // Tab, title and File List.
        const auto [tab, title] = NamesOf(doc);
        EXPECT_EQ(tab, gone);
        EXPECT_TRUE(title.contains(gone)) << title.toStdString();
        FileListModel list;
        list.Refresh(frame->Documents().Documents());
        ASSERT_EQ(list.Entries().size(), 1u);
        EXPECT_EQ(list.Entries().front().shown, gone);
        // Compare refuses it by that name; Save As starts in its own folder; closing asks by that name.
        frame->Documents().CompareWithFile(0);
        EXPECT_EQ(answers.texts.filter(gone + QStringLiteral(": save it")).size(), 1) << answers.texts.join(u'|').toStdString();
        QString startedIn;
        const CFileDialog::Runner previous = CFileDialog::SetRunner([&startedIn](QFileDialog& dialog) {
            startedIn = dialog.directory().absolutePath();
            return int(QDialog::Rejected);
        });
        frame->Documents().SaveDocumentAs(doc);
        CFileDialog::SetRunner(previous);
        EXPECT_EQ(startedIn, QFileInfo(folder.Path()).absoluteFilePath());
        EXPECT_EQ(frame->Documents().CloseDocument(doc), 0);
        EXPECT_EQ(answers.texts.filter(QStringLiteral("Save file \"%1\"").arg(gone)).size(), 1) << answers.texts.join(u'|').toStdString();
        // The file comes back: the document is its own again, asked about as a file changed outside, edits kept.
        QDir(path).removeRecursively();
        QFile::remove(path);
        ASSERT_TRUE(TestSupport::WriteFile(path, "back"));
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_FALSE(doc->IsDetachedFromFile());
        EXPECT_EQ(NamesOf(doc).first, QStringLiteral("t.txt"));
        EXPECT_EQ(answers.texts.filter(QStringLiteral("modified from outside")).size(), 1);
        EXPECT_EQ(TextOf(doc), QStringLiteral("edits"));
        {
            TestSupport::MessageCapture closing(Platform::IdNo);
            frame->Documents().CloseAllDocuments();
        }
        ASSERT_TRUE(frame->Documents().Documents().empty());
        QFile::remove(path);
    }
}

// The answer to keeping a removed file open is read against the disk as it is then: a file put back at the
// path while the question was shown (a program that saves by removing and writing anew) is no file gone,
// and is asked about once as changed outside, the edits kept.
TEST_F(ReplacedOpenFile, AFileBackBeforeTheKeepAnswerIsNoFileGone)
{
    const QString path = folder.FilePath(QStringLiteral("t.txt"));
    const struct {
        const char* what;
        bool putBack;
    } cases[] = {{"still gone", false}, {"put back meanwhile", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CDocument* doc = OpenEdited(QStringLiteral("t.txt"), QStringLiteral("edits"));
        ASSERT_NE(doc, nullptr);
        QStringList texts;
        const Platform::MessageBoxAnswerer previous =
            Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
                texts.append(request.text);
                if (request.text.contains(QStringLiteral("doesn't exist anymore")) && c.putBack)
                    TestSupport::WriteFile(path, "back");
                return static_cast<int>(request.text.contains(QStringLiteral("doesn't exist anymore")) ? Platform::IdYes
                                                                                                      : Platform::IdNo);
            });
        ASSERT_TRUE(QFile::remove(path));
        frame->Documents().CheckFilesChangedOutside();
        frame->Documents().CheckFilesChangedOutside();
        Platform::SetMessageBoxAnswerer(previous);
        EXPECT_EQ(doc->IsDetachedFromFile(), !c.putBack);
        EXPECT_EQ(NamesOf(doc).first, c.putBack ? QStringLiteral("t.txt") : QStringLiteral("t.txt (no longer on disk)"));
        EXPECT_EQ(texts.filter(QStringLiteral("doesn't exist anymore")).size(), 1) << texts.join(u'|').toStdString();
        EXPECT_EQ(texts.filter(QStringLiteral("modified from outside")).size(), c.putBack ? 1 : 0) << texts.join(u'|').toStdString();
        EXPECT_EQ(TextOf(doc), QStringLiteral("edits"));
        {
            TestSupport::MessageCapture closing(Platform::IdNo);
            frame->Documents().CloseAllDocuments();
        }
        ASSERT_TRUE(frame->Documents().Documents().empty());
        QFile::remove(path);
    }
}

// "No" to keeping a document whose file was deleted outside the program closes it only after the save
// question when it holds unsaved edits: Cancel keeps it, Yes writes the file back; without edits it closes
// unasked.
TEST_F(ReplacedOpenFile, NoToKeepingADeletedFileAsksToSaveItsEdits)
{
    struct Case {
        const char* what;
        bool edited;
        int saveAnswer;
        bool open;          // the document afterwards
        bool written;       // the file is back on disk with the edits
    };
    const Case cases[] = {
        {"edited, Cancel", true, Platform::IdCancel, true, false},
        {"edited, No", true, Platform::IdNo, false, false},
        {"edited, Yes", true, Platform::IdYes, false, true},
        {"not edited", false, Platform::IdYes, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = folder.FilePath(QStringLiteral("gone.txt"));
        ASSERT_TRUE(TestSupport::WriteFile(path, "saved"));
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        CDocument* doc = frame->GetActiveDocument();
        if (c.edited)
            frame->GetActiveTextView()->SetText(QStringLiteral("edits"));
        ScriptedAnswers answers({{QStringLiteral("doesn't exist anymore"), Platform::IdNo},
                                 {QStringLiteral("Save file"), c.saveAnswer}});
        ASSERT_TRUE(QFile::remove(path));
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_EQ(answers.texts.filter(QStringLiteral("Save file")).size(), c.edited ? 1 : 0) << answers.texts.join(u'|').toStdString();
        const std::vector<CDocument*> docs = frame->Documents().Documents();
        EXPECT_EQ(std::find(docs.begin(), docs.end(), doc) != docs.end(), c.open);
        EXPECT_EQ(TestSupport::ReadFile(path), c.written ? QByteArray("edits") : QByteArray());
        // Kept open, it is not asked about again.
        frame->Documents().CheckFilesChangedOutside();
        EXPECT_EQ(answers.texts.filter(QStringLiteral("doesn't exist anymore")).size(), 1);
        {
            // Closed without its edits, so that the next case opens the file anew.
            TestSupport::MessageCapture closing(Platform::IdNo);
            frame->Documents().CloseAllDocuments();
        }
        ASSERT_TRUE(frame->Documents().Documents().empty());
        QFile::remove(path);
    }
}

// A file cut and pasted onto another file system is copied there and removed here: its document follows
// the copy with its edits, never left behind as a file gone from disk.
TEST_F(ReplacedOpenFile, AFileCutToAnotherFileSystemTakesItsDocumentAlong)
{
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/quilldex-XXXXXX"));
    struct stat here {}, there {};
    if (!elsewhere.isValid() || ::stat(QFile::encodeName(folder.Path()).constData(), &here) != 0
        || ::stat(QFile::encodeName(elsewhere.path()).constData(), &there) != 0 || here.st_dev == there.st_dev)
        GTEST_SKIP() << "no second file system to move to";
    CDocument* moved = OpenEdited(QStringLiteral("t.txt"), QStringLiteral("edits"));
    ASSERT_NE(moved, nullptr);
    ScriptedAnswers answers({});
    PutFilesOnClipboard({folder.FilePath(QStringLiteral("t.txt"))}, true);
    Explorer(CShellContextMenu::IdPaste, elsewhere.path() + u'/');
    const QString target = elsewhere.filePath(QStringLiteral("t.txt"));
    EXPECT_EQ(TestSupport::ReadFile(target), "saved t.txt");
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath(QStringLiteral("t.txt"))));
    EXPECT_FALSE(moved->IsDetachedFromFile());
    EXPECT_EQ(moved->GetPathName(), target);
    EXPECT_EQ(TextOf(moved), QStringLiteral("edits"));
    frame->Documents().CheckFilesChangedOutside();
    EXPECT_TRUE(answers.texts.isEmpty()) << answers.texts.join(u'|').toStdString();
    frame->Documents().SaveDocument(moved);
    EXPECT_EQ(TestSupport::ReadFile(target), "edits");
    EXPECT_FALSE(QFileInfo::exists(folder.FilePath(QStringLiteral("t.txt"))));
}

} // namespace
