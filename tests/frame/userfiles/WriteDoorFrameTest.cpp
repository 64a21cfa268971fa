// Every road of the main window that writes a document's file takes the write door: a file that became a
// FIFO, socket, device, folder or a link to one is refused, left as it is, and the document stays modified;
// a file another program wrote since the document read it is asked about before it is replaced.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "controls/filedialogs/FileDialog.h"
#include "editing/hex/HexEditView.h"
#include "frame/dialogs/SaveFileConfirmDlg.h"
#include "frame/documents/DocumentManager.h"
#include "frame/splitview/SplitView.h"
#include "platform/FileNameBytes.h"
#include "platform/QtConfigFiles.h"
#include "platform/Win32xx/Dialog.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QScopeGuard>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace CommandId;

// Answers No to a reload question, Yes (or OK) to every other box, and records the texts.
class Answers {
public:
    Answers()
    {
        m_previous = Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
            texts << request.text;
            return request.text.contains(QStringLiteral("reload")) ? Platform::IdNo : Platform::IdYes;
        });
    }
    ~Answers() { Platform::SetMessageBoxAnswerer(m_previous); }
    Answers(const Answers&) = delete;
    Answers& operator=(const Answers&) = delete;
    QStringList texts;

private:
    Platform::MessageBoxAnswerer m_previous;
};

class WriteDoorFrame : public EmptyFrameTest {
public:
    using EmptyFrameTest::frame;
    using EmptyFrameTest::Trigger;
    // The exit question: Save (which fails), then Cancel; the window stays.
    bool ExitSavingAll()
    {
        const auto question = [] { return qobject_cast<CSaveFileConfirmDlg*>(QApplication::activeModalWidget()); };
        UiWait::When([question] { return question() != nullptr; }, [question] {
            question()->DispatchCommand(Win32xx::IDOK);
            UiWait::When([question] { return question() != nullptr; },
                         [question] { question()->DispatchCommand(Win32xx::IDCANCEL); });
        });
        return frame->close();
    }
    // The file at path with "old text", opened and edited: "new text" in the text view, or its first byte
    // changed to N in the hex view; null when a step fails.
    CDocument* OpenEdited(const QString& path, bool hex)
    {
        if (!TestSupport::WriteFile(path, "old text\n") || !frame->OpenFile(path, CmdLinePos()))
            return nullptr;
        CDocument* doc = frame->GetActiveDocument();
        if (!hex) {
            frame->GetActiveTextView()->SetText(QStringLiteral("new text\n"));
            return doc;
        }
        Trigger(HexMode);
        return doc->IsHexMode() && CSplitView::Of(doc, 0)->FindHexView()->SetData(0, "N") ? doc : nullptr;
    }
    // Every file dialog names the path and is accepted.
    static CFileDialog::Runner ChoosingPath(const QString& path)
    {
        return CFileDialog::SetRunner([path](QFileDialog& dialog) {
            // Qt's own question about replacing an existing name would wait for a click.
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
            static_cast<QDialog&>(dialog).accept();
            return dialog.result();
        });
    }
};

struct SaveRoad {
    const char* what;
    bool hex;          // the document is in hex mode
    bool ontoTheFile;  // the node takes the document's own name; else the road chooses the node's name
    bool savesTheDocument;
    std::function<void(WriteDoorFrame&, const QString& node)> run;
};

std::vector<SaveRoad> SaveRoads()
{
    const auto trigger = [](int id) {
        return [id](WriteDoorFrame& test, const QString&) { test.Trigger(id); };
    };
    const auto choosing = [](int id) {
        return [id](WriteDoorFrame& test, const QString& node) {
            const CFileDialog::Runner previous = WriteDoorFrame::ChoosingPath(node);
            test.frame->Documents().SetSavePathChooser([&node](CDocument&, QString&) { return node; });
            test.Trigger(id);
            test.frame->Documents().SetSavePathChooser(nullptr);
            CFileDialog::SetRunner(previous);
        };
    };
    return {
        {"Save", false, true, true, trigger(Save)},
        {"Save All", false, true, true, trigger(SaveAll)},
        {"Close, Yes to saving", false, true, true, trigger(Close)},
        {"Exit, Save on the question", false, true, true,
         [](WriteDoorFrame& test, const QString&) { EXPECT_FALSE(test.ExitSavingAll()); }},
        {"Save As", false, false, true, choosing(SaveAs)},
        {"hex Save", true, true, true, trigger(Save)},
        {"hex Save As", true, false, true, choosing(SaveAs)},
        {"Export as HTML", false, false, false, choosing(ExportAsHtml)},
    };
}

TEST_F(WriteDoorFrame, EverySaveRoadRefusesANodeThatIsNotARegularFile)
{
    const std::vector<SaveRoad> roads = SaveRoads();
    std::vector<QString> kinds;
    for (const TestSupport::SpecialNode& node : TestSupport::MakeSpecialNodes(folder.FilePath(QStringLiteral("kinds"))))
        kinds.push_back(node.kind);
    ASSERT_GE(kinds.size(), 6u);
    int made = 0;
    for (const SaveRoad& road : roads) {
        for (const QString& kind : kinds) {
            SCOPED_TRACE(std::string(road.what) + " onto a " + kind.toStdString());
            const QString here = folder.FilePath(QStringLiteral("case%1").arg(++made));
            ASSERT_TRUE(QDir().mkpath(here));
            const QString docPath = here + QStringLiteral("/doc.txt");
            CDocument* doc = OpenEdited(docPath, road.hex);
            ASSERT_NE(doc, nullptr);
            ASSERT_TRUE(doc->IsModified());
            QString target;
            for (const TestSupport::SpecialNode& node : TestSupport::MakeSpecialNodes(here)) {
                if (node.kind == kind)
                    target = node.path;
            }
            ASSERT_FALSE(target.isEmpty());
            if (road.ontoTheFile) {
                // Outside the program, the file becomes the node.
                ASSERT_TRUE(QFile::remove(docPath));
                ASSERT_EQ(std::rename(FileNameToBytes(target).constData(), FileNameToBytes(docPath).constData()), 0);
                target = docPath;
            }
            const QString before = TestSupport::NodeIdentity(target);
            TestSupport::FifoWatch fifo(target);
            {
                Answers answers;
                road.run(*this, target);
                const QString refusal = kind.endsWith(QStringLiteral("folder")) ? QString::fromLocal8Bit(std::strerror(EISDIR))
                                                                                 : QStringLiteral(", not a regular file");
                // The file dialog opens a folder named to it rather than accepting it.
                const bool dialogEntersFolder = !road.savesTheDocument && kind.endsWith(QStringLiteral("folder"));
                EXPECT_EQ(answers.texts.filter(refusal).size(), dialogEntersFolder ? 0 : 1) << answers.texts.join(u'|').toStdString();
            }
            EXPECT_EQ(TestSupport::NodeIdentity(target), before);
            EXPECT_EQ(fifo.Received(), QByteArray());
            ASSERT_EQ(frame->GetActiveDocument(), doc);
            EXPECT_EQ(doc->GetPathName(), docPath);
            if (road.savesTheDocument) {
                EXPECT_TRUE(doc->IsModified());
            }
            const TestSupport::MessageCapture dropEdits(Platform::IdNo);
            Trigger(Close);
        }
    }
}

// A save through a link to nothing keeps the link: the file is made where it leads when that folder exists;
// otherwise the save is refused naming the link and where it leads, and the document stays modified.
TEST_F(WriteDoorFrame, EverySaveRoadWritesThroughALinkToNothingOrRefusesIt)
{
    int made = 0;
    for (const SaveRoad& road : SaveRoads()) {
        // Closing and exiting save as Save does, and a save that works ends the document or the window.
        if (std::string(road.what).starts_with("Close") || std::string(road.what).starts_with("Exit"))
            continue;
        for (const bool folderExists : {true, false}) {
            SCOPED_TRACE(std::string(road.what) + (folderExists ? " into a folder" : " into a missing folder"));
            const QString here = folder.FilePath(QStringLiteral("dangling%1").arg(++made));
            ASSERT_TRUE(QDir().mkpath(here + QStringLiteral("/out")));
            const QString docPath = here + QStringLiteral("/doc.txt");
            CDocument* doc = OpenEdited(docPath, road.hex);
            ASSERT_NE(doc, nullptr);
            const QByteArray leadsTo = folderExists ? "out/made.txt" : "missing/made.txt";
            // Outside the program the file becomes the link, or the road chooses a link's name.
            const QString link = road.ontoTheFile ? docPath : here + QStringLiteral("/link.txt");
            if (road.ontoTheFile) {
                ASSERT_TRUE(QFile::remove(docPath));
            }
            ASSERT_EQ(::symlink(leadsTo.constData(), FileNameToBytes(link).constData()), 0);
            // The link itself, not what it leads to.
            const auto linkItself = [&link] { return TestSupport::NodeIdentity(link).section(u',', 0, 0); };
            const QString before = linkItself();
            {
                Answers answers;
                const CFileDialog::Runner previous = WriteDoorFrame::ChoosingPath(link);
                frame->Documents().SetSavePathChooser([&link](CDocument&, QString&) { return link; });
                road.run(*this, link);
                frame->Documents().SetSavePathChooser(nullptr);
                CFileDialog::SetRunner(previous);
                const QStringList refused = answers.texts.filter(QStringLiteral(" is a link to "));
                if (folderExists) {
                    EXPECT_TRUE(refused.isEmpty()) << refused.join(u'|').toStdString();
                } else {
                    ASSERT_EQ(refused.size(), 1) << answers.texts.join(u'|').toStdString();
                    EXPECT_TRUE(refused.front().contains(ShownFileName(link))) << refused.front().toStdString();
                    EXPECT_TRUE(refused.front().contains(QStringLiteral("missing/made.txt, whose folder does not exist")))
                        << refused.front().toStdString();
                }
            }
            EXPECT_EQ(linkItself(), before);
            const QByteArray written = TestSupport::ReadFile(here + QStringLiteral("/out/made.txt"));
            if (folderExists) {
                EXPECT_TRUE(written.contains(road.hex ? "Nld text" : "new text")) << written.toStdString();
            } else {
                EXPECT_TRUE(written.isEmpty());
                EXPECT_FALSE(QFileInfo::exists(here + QStringLiteral("/missing")));
            }
            ASSERT_EQ(frame->GetActiveDocument(), doc);
            if (road.savesTheDocument) {
                EXPECT_EQ(doc->IsModified(), !folderExists);
            }
            const TestSupport::MessageCapture dropEdits(Platform::IdNo);
            Trigger(Close);
        }
    }
}

// How another program writes the document's file a moment before the save: each way changes one of the
// things a save compares (size, identity, modification time to the nanosecond).
struct OutsideWrite {
    const char* what;
    QByteArray text;
    std::function<bool(const QString& path, const QByteArray& text)> write;
};

std::vector<OutsideWrite> OutsideWrites()
{
    const auto inPlace = [](const QString& path, const QByteArray& text) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text) == text.size();
    };
    return {
        {"rewritten in place, longer", "written outside, longer\n", inPlace},
        {"replaced by a rename, same size", "outside!\n",
         [](const QString& path, const QByteArray& text) {
             const QString staged = path + QStringLiteral(".staged");
             return TestSupport::WriteFile(staged, text)
                 && std::rename(FileNameToBytes(staged).constData(), FileNameToBytes(path).constData()) == 0;
         }},
        {"rewritten in place, same size, one nanosecond later", "OLD TEXT\n",
         [inPlace](const QString& path, const QByteArray& text) {
             struct stat before {};
             if (::stat(FileNameToBytes(path).constData(), &before) != 0 || !inPlace(path, text))
                 return false;
             // The clock's tick may not have moved: the time is set one nanosecond past the old one.
             timespec times[2] = {before.st_atim, before.st_mtim};
             times[1].tv_nsec += 1;
             if (times[1].tv_nsec >= 1'000'000'000) {
                 times[1].tv_nsec -= 1'000'000'000;
                 ++times[1].tv_sec;
             }
             return ::utimensat(AT_FDCWD, FileNameToBytes(path).constData(), times, 0) == 0;
         }},
    };
}

// A file written by another program since the document read it is not replaced unasked, whatever road saves
// it: the outside-change question comes first, No leaves the other program's text on disk and the document's
// edits in place, and the change counts as seen: the next save writes without asking again.
TEST_F(WriteDoorFrame, EverySaveRoadAsksBeforeReplacingAFileWrittenOutsideAndNoKeepsIt)
{
    int made = 0;
    for (const SaveRoad& road : SaveRoads()) {
        if (!road.savesTheDocument)
            continue;
        for (const OutsideWrite& outside : OutsideWrites()) {
            SCOPED_TRACE(std::string(road.what) + ", the file " + outside.what);
            const QString docPath = folder.FilePath(QStringLiteral("outside%1.txt").arg(++made));
            CDocument* doc = OpenEdited(docPath, road.hex);
            ASSERT_NE(doc, nullptr);
            ASSERT_TRUE(outside.write(docPath, outside.text));
            {
                Answers answers;
                // While the question is open, the idle check comes round (it runs in the question's loop): it
                // asks nothing more about the same change.
                const Platform::MessageBoxAnswerer answer = Platform::SetMessageBoxAnswerer(nullptr);
                Platform::SetMessageBoxAnswerer([this, &answer](const Platform::MessageBoxRequest& request) {
                    if (request.text.contains(QStringLiteral("modified from outside")))
                        frame->Documents().CheckFilesChangedOutside();
                    return answer(request);
                });
                // Save As names the document's own file.
                road.run(*this, docPath);
                Platform::SetMessageBoxAnswerer(answer);
                const QStringList asked = answers.texts.filter(QStringLiteral("modified from outside"));
                ASSERT_EQ(asked.size(), 1) << answers.texts.join(u'|').toStdString();
                EXPECT_TRUE(asked.front().contains(ShownFileName(docPath))) << asked.front().toStdString();
                EXPECT_TRUE(asked.front().contains(QStringLiteral("not saved"))) << asked.front().toStdString();
            }
            EXPECT_EQ(TestSupport::ReadFile(docPath), outside.text);
            ASSERT_EQ(frame->GetActiveDocument(), doc);
            EXPECT_TRUE(doc->IsModified());
            {
                // Seen once, the change is not asked about again.
                Answers answers;
                Trigger(Save);
                EXPECT_EQ(answers.texts, QStringList());
                EXPECT_FALSE(doc->IsModified());
                if (!road.hex) {
                    EXPECT_EQ(TestSupport::ReadFile(docPath), QByteArray("new text\n"));
                }
            }
            Trigger(Close);
        }
    }
}

// Yes to the question reloads the file, once the user agrees to drop the edits: the other program's text is
// shown and stays on disk.
TEST_F(WriteDoorFrame, YesToTheQuestionOfAStoppedSaveShowsTheFileWrittenOutside)
{
    const QString docPath = folder.FilePath(QStringLiteral("reloaded.txt"));
    CDocument* doc = OpenEdited(docPath, false);
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(TestSupport::WriteFile(docPath, "written outside\n"));
    const TestSupport::MessageCapture yes(Platform::IdYes);
    Trigger(Save);
    EXPECT_EQ(yes.Texts().filter(QStringLiteral("modified from outside")).size(), 1) << yes.Texts().join(u'|').toStdString();
    EXPECT_EQ(yes.Texts().filter(QStringLiteral("discard the changes")).size(), 1) << yes.Texts().join(u'|').toStdString();
    EXPECT_EQ(TestSupport::ReadFile(docPath), QByteArray("written outside\n"));
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(frame->GetActiveTextView()->GetText(), QStringLiteral("written outside\n"));
}

} // namespace

namespace {

// The locks beside the window's placement file (Qt's own while it stores the file, the program's while it
// merges the recent files) as a FIFO, socket, device, folder or a link to one: the window still closes, and
// the node is left as it was.
TEST_F(WriteDoorFrame, ALockBesideThePlacementFileThatIsNotARegularFileIsLeftAndTheWindowCloses)
{
    const QString placement = folder.FilePath(QStringLiteral("placement.ini"));
    int made = 0;
    for (const char* suffix : {".lock", ".recent-files.lock"}) {
        const QString lock = placement + QString::fromLatin1(suffix);
        const QString here = folder.FilePath(QStringLiteral("locks%1").arg(++made));
        std::vector<TestSupport::SpecialNode> nodes = TestSupport::MakeSpecialNodes(here);
        // Qt's lock takes a link to nothing for a lock it cannot read and waits for it without end.
        nodes.push_back({QStringLiteral("link to nothing"), here + QStringLiteral("/dangling")});
        ASSERT_EQ(::symlink("nowhere", FileNameToBytes(nodes.back().path).constData()), 0);
        for (const TestSupport::SpecialNode& node : nodes) {
            SCOPED_TRACE(std::string(suffix) + " as a " + node.kind.toStdString());
            ASSERT_EQ(std::rename(FileNameToBytes(node.path).constData(), FileNameToBytes(lock).constData()), 0);
            const QString before = TestSupport::NodeIdentity(lock);
            frame.reset();
            frame = std::make_unique<CMainFrame>();
            frame->SetRegistryPath(placement);
            frame->SetNewUntitledAtStart(false);
            frame->OnInitialUpdate();
            EXPECT_TRUE(frame->close());
            EXPECT_EQ(TestSupport::NodeIdentity(lock), before);
            ASSERT_EQ(std::rename(FileNameToBytes(lock).constData(), FileNameToBytes(node.path).constData()), 0);
        }
    }
}

} // namespace

namespace {

// Qt's own settings in the user's config folder (its file dialogs' QtProject.conf, and the lock Qt reads beside
// it) as a FIFO, socket, device, folder or a link to one: Qt's settings go elsewhere for the run, the Open
// dialog opens and closes, the node is left as it was, and the window's placement file still lands in its
// usual place when the window closes.
TEST_F(WriteDoorFrame, QtsOwnSettingsFileThatIsNotARegularFileIsLeftAndTheOpenDialogOpens)
{
    const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
    const auto restore = qScopeGuard([&previousConfig] {
        if (previousConfig.isNull())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", previousConfig);
        // Qt's settings back in the usual folder for the tests after this one.
        Platform::KeepQtUserSettingsOffNodes();
    });
    int rows = 0;
    const std::size_t kinds = TestSupport::MakeSpecialNodes(folder.FilePath(QStringLiteral("kinds"))).size();
    for (const char* name : {"QtProject.conf", "QtProject.conf.lock"}) {
        for (std::size_t kind = 0; kind <= kinds; ++kind) {
            // Fresh nodes for each row, so that a link still leads to its node; the last row is a link to nothing.
            const QString here = folder.FilePath(QStringLiteral("qt%1").arg(++rows));
            std::vector<TestSupport::SpecialNode> nodes = TestSupport::MakeSpecialNodes(here);
            nodes.push_back({QStringLiteral("link to nothing"), here + QStringLiteral("/dangling")});
            ASSERT_EQ(::symlink("missing", FileNameToBytes(nodes.back().path).constData()), 0);
            const TestSupport::SpecialNode& node = nodes[kind];
            SCOPED_TRACE(std::string(name) + " as a " + node.kind.toStdString());
            const QString config = folder.FilePath(QStringLiteral("config%1").arg(rows));
            ASSERT_TRUE(QDir().mkpath(config));
            qputenv("XDG_CONFIG_HOME", FileNameToBytes(config));
            const QString qtFile = config + u'/' + QString::fromLatin1(name);
            ASSERT_EQ(std::rename(FileNameToBytes(node.path).constData(), FileNameToBytes(qtFile).constData()), 0);
            const QString before = TestSupport::NodeIdentity(qtFile);
            TestSupport::FifoWatch fifo(qtFile);
            frame.reset();
            frame = std::make_unique<CMainFrame>();
            frame->SetNewUntitledAtStart(false);
            frame->OnInitialUpdate();
            bool shown = false;
            const CFileDialog::Runner previous = CFileDialog::SetRunner([&shown](QFileDialog& dialog) {
                dialog.open();
                shown = UiWait::Until([&dialog] { return dialog.isVisible(); });
                dialog.reject();
                return dialog.result();
            });
            Trigger(Open);
            CFileDialog::SetRunner(previous);
            EXPECT_TRUE(shown);
            EXPECT_TRUE(frame->close());
            frame.reset();
            EXPECT_EQ(TestSupport::NodeIdentity(qtFile), before);
            EXPECT_EQ(fifo.Received(), QByteArray());
            const QString placement = config + QStringLiteral("/%1/%2.conf").arg(QCoreApplication::organizationName(),
                                                                               QCoreApplication::applicationName());
            EXPECT_TRUE(QFileInfo(placement).isFile()) << placement.toStdString();
        }
    }
}

} // namespace
