// The explorer's file operations on a temporary folder: rename and new names, the trash, the clipboard
// forms with paste, the terminal start, and the context menu's items.
#include "core/settings/AppSettings.h"
#include "panels/FileExplorer/ExplorerFileOperations.h"
#include "panels/FileExplorer/ShellContextMenu.h"
#include "platform/FileNameBytes.h"
#include "platform/ProcessStarter.h"
#include "platform/WriteFileAtomically.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Sets an environment variable for its lifetime.
class ScopedVariable {
public:
    // The old value is read in the initialiser list, before the body overwrites it. A null value
    // removes the variable, whereas an empty but non-null one would set it to an empty string.
    ScopedVariable(const char* name, const QByteArray& value) : m_name(name), m_previous(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    // qgetenv gives a null array for a variable that was not set, so such a variable is removed
    // again and not left behind empty.
    ~ScopedVariable()
    {
        if (m_previous.isNull())
            qunsetenv(m_name);
        else
            qputenv(m_name, m_previous);
    }

private:
    // Only the pointer is kept and the destructor uses it again, so the name must outlive the
    // object, as the string literals passed here do.
    const char* m_name;
    QByteArray m_previous;
};

class FileOperationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder/inner"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("data"));  // the data home the trash goes in
        ASSERT_TRUE(TestSupport::WriteFile(File("a.txt"), "alpha"));
        ASSERT_TRUE(TestSupport::WriteFile(File("b.txt"), "beta"));
    }
    // Takes Latin-1 text. A byte such as \xFF would become the character U+00FF here and not stay
    // a raw byte, so the tests of names that are not UTF-8 build their paths with
    // FileNameFromBytes.
    QString File(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    QTemporaryDir m_dir;
};

TEST_F(FileOperationsTest, RenameTakesOneComponentAndNeverReplaces)
{
    struct Case {
        const char* from;
        const char* to;
        bool renamed;
    };
    // Refused are names with a slash, the two dot names, the empty name, and the names of an
    // existing file and an existing folder. A leading dash and a space are ordinary characters of
    // a name.
    const Case cases[] = {
        {"a.txt", "../x.txt", false}, {"a.txt", "folder/x.txt", false}, {"a.txt", ".", false},
        {"a.txt", "..", false},       {"a.txt", "", false},             {"a.txt", "b.txt", false},
        {"a.txt", "folder", false},   {"a.txt", "-n c.txt", true},      {"folder", "renamed", true},
    };
    for (const Case& c : cases) {
        const QString to = QString::fromLatin1(c.to);
        const QString failed = RenameEntry(File(c.from), to);
        // RenameEntry returns the failure's text, and an empty string means success. The other
        // operations tested here that return a QString report the same way.
        EXPECT_EQ(failed.isEmpty(), c.renamed) << c.to << ": " << failed.toStdString();
        if (c.renamed) {
            EXPECT_TRUE(QFileInfo::exists(m_dir.filePath(to)));
            // The entry gets its old name back, because later cases start from the same a.txt and
            // folder.
            ASSERT_TRUE(RenameEntry(m_dir.filePath(to), QString::fromLatin1(c.from)).isEmpty());
        }
    }
    EXPECT_EQ(TestSupport::ReadFile(File("a.txt")), "alpha");
    EXPECT_EQ(TestSupport::ReadFile(File("b.txt")), "beta");
    // The first case would have put the file here, beside the temporary folder and outside it.
    EXPECT_FALSE(QFileInfo::exists(m_dir.filePath("../x.txt")));
    EXPECT_TRUE(QFileInfo(File("folder/inner")).isDir());
}

TEST_F(FileOperationsTest, NewFileOpensAnExistingNameUnchangedAndNewFolderRefusesIt)
{
    QString created;
    EXPECT_TRUE(CreateNewFile(m_dir.path(), "new.txt", &created).isEmpty());
    EXPECT_EQ(created, File("new.txt"));
    // With only read permission left, an existing file still has to be accepted: the call hands
    // back its path and leaves its content alone.
    ASSERT_TRUE(QFile::setPermissions(File("a.txt"), QFile::ReadOwner));
    EXPECT_TRUE(CreateNewFile(m_dir.path(), "a.txt", &created).isEmpty());
    EXPECT_EQ(created, File("a.txt"));
    EXPECT_EQ(TestSupport::ReadFile(File("a.txt")), "alpha");
    QDir(m_dir.path()).mkdir(QStringLiteral("dir"));
    // An existing folder of that name is a failure for a new file, unlike an existing file, which
    // is simply reported as the one to open.
    EXPECT_FALSE(CreateNewFile(m_dir.path(), "dir").isEmpty());
    EXPECT_FALSE(CreateNewFile(m_dir.path(), "sub/x.txt").isEmpty());
    // A FIFO, socket or device, or a link to one, is refused unopened and left as it is.
    for (const TestSupport::SpecialNode& node : TestSupport::MakeSpecialNodes(m_dir.path(), QStringLiteral("node-"))) {
        SCOPED_TRACE(node.kind.toStdString());
        const QString before = TestSupport::NodeIdentity(node.path);
        TestSupport::FifoWatch fifo(node.path);
        EXPECT_FALSE(CreateNewFile(m_dir.path(), QFileInfo(node.path).fileName()).isEmpty());
        EXPECT_EQ(TestSupport::NodeIdentity(node.path), before);
    }
    EXPECT_TRUE(CreateNewFolder(m_dir.path(), "made").isEmpty());
    EXPECT_EQ(CreateNewFolder(m_dir.path(), "made"), "Folder \"made\" has been existed, please change a folder name.");
    // The parent folder does not exist, and the message names the full path of the folder that was
    // asked for, not just the parent.
    EXPECT_EQ(CreateNewFolder(File("absent"), "x"), QStringLiteral("Wrong folder path: \"%1\".").arg(File("absent/x")));
    EXPECT_FALSE(CreateNewFolder(m_dir.path(), "..").isEmpty());
}

TEST_F(FileOperationsTest, DeleteMovesToTheTrashOfTheDataHome)
{
    {
        // A home on the file's own file system, so the trash is the data home's and not the mount's.
        const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File("data")));
        EXPECT_TRUE(MoveToTrash(File("a.txt")).isEmpty());
        // Folders are passed with a trailing slash, which must not end up in the name in the
        // trash: the entry is looked for below as files/folder.
        EXPECT_TRUE(MoveToTrash(File("folder") + u'/').isEmpty());
        EXPECT_FALSE(MoveToTrash(File("absent")).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(File("a.txt")));
    EXPECT_EQ(TestSupport::ReadFile(File("data/Trash/files/a.txt")), "alpha");
    // A trash keeps the entry under files and a record of where it came from under info, with
    // .trashinfo added to the same name.
    EXPECT_TRUE(QFileInfo::exists(File("data/Trash/info/a.txt.trashinfo")));
    EXPECT_TRUE(QFileInfo(File("data/Trash/files/folder/inner")).isDir());
}

TEST_F(FileOperationsTest, CopyAndCutPasteThroughTheClipboardAskBeforeReplacing)
{
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("target"));
    ASSERT_TRUE(TestSupport::WriteFile(File("target/b.txt"), "old"));
    // The last argument tells a cut (true) from a copy (false). It comes back as the cut member of
    // ReadClipboardFiles.
    PutFilesOnClipboard({File("a.txt"), File("b.txt"), File("folder") + u'/'}, false);
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    // This clipboard form starts with a line holding the operation, followed by the file URLs. It
    // is how a paste can tell a copy from a cut, which the plain list of URLs does not say.
    EXPECT_TRUE(data->data("x-special/gnome-copied-files").startsWith("copy\nfile://"));
    EXPECT_EQ(data->urls().size(), 3);
    ClipboardFiles files = ReadClipboardFiles();
    EXPECT_FALSE(files.cut);
    QStringList asked;
    // The callback is asked only about a target that already exists, here b.txt alone. Its false
    // skips that one file, the others are still copied, and the skip is not reported as a failure.
    EXPECT_TRUE(PasteFiles(files, File("target"), [&](const QString& target) {
                    asked.append(target);
                    return false;
                }).isEmpty());
    EXPECT_EQ(asked, QStringList({File("target/b.txt")}));
    EXPECT_EQ(TestSupport::ReadFile(File("target/b.txt")), "old");
    EXPECT_EQ(TestSupport::ReadFile(File("target/a.txt")), "alpha");
    EXPECT_TRUE(QFileInfo(File("target/folder/inner")).isDir());
    EXPECT_TRUE(QFileInfo::exists(File("a.txt")));

    {
        // The replaced target goes to the trash, so the trash has to lie inside the temporary
        // folder while the paste runs.
        const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File("data")));
        PutFilesOnClipboard({File("b.txt")}, true);
        files = ReadClipboardFiles();
        EXPECT_TRUE(files.cut);
        EXPECT_TRUE(PasteFiles(files, File("target"), [](const QString&) { return true; }).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(File("b.txt")));
    EXPECT_EQ(TestSupport::ReadFile(File("target/b.txt")), "beta");
    EXPECT_EQ(TestSupport::ReadFile(File("data/Trash/files/b.txt")), "old");  // the replaced one
    // A folder into itself is refused.
    EXPECT_FALSE(PasteFiles({{File("folder")}, false}, File("folder/inner"), {}).isEmpty());
}

TEST_F(FileOperationsTest, ACopyPastedIntoItsOwnFolderGetsAFreeNameAndACutStaysAsItIs)
{
    ASSERT_TRUE(TestSupport::WriteFile(File("main.c"), "int main;"));
    ASSERT_TRUE(TestSupport::WriteFile(File(".profile"), "p"));
    struct Case {
        const char* source;
        bool cut;
        const char* created;  // the new entry of the folder, "" for none
    };
    // The order matters, since each copy stays for the cases after it. The second copy of main.c
    // finds "main (copy).c" taken and becomes "(copy 2)". Copying "main (copy).c" counts on to
    // "(copy 3)" and does not add a second "(copy)". The leading dot of .profile does not start an
    // extension, so the mark goes at the end.
    const Case cases[] = {
        {"main.c", false, "main (copy).c"},       {"main.c", false, "main (copy 2).c"},
        {"main (copy).c", false, "main (copy 3).c"}, {".profile", false, ".profile (copy)"},
        {"folder", false, "folder (copy)"},       {"main.c", true, ""},
        {"folder", true, ""},
    };
    const QDir folder(m_dir.path());
    const auto entries = [&folder] {
        // Hidden entries have to be listed, or the copy of .profile would not be seen.
        return folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    };
    for (const Case& c : cases) {
        const QStringList before = entries();
        // A paste into the entry's own folder must pick a free name or do nothing, so any question
        // about replacing is a failure.
        const QString failed = PasteFiles({{File(c.source)}, c.cut}, m_dir.path(), [](const QString& target) {
            ADD_FAILURE() << "asked to replace " << target.toStdString();
            return false;
        });
        EXPECT_TRUE(failed.isEmpty()) << c.source << ": " << failed.toStdString();
        QStringList added = entries();
        // What is left after taking away the earlier names is what the paste added. An entry that
        // vanished would not show in this difference, so the source is checked separately below.
        for (const QString& name : before)
            added.removeOne(name);
        EXPECT_EQ(added, *c.created != '\0' ? QStringList{QString::fromLatin1(c.created)} : QStringList())
            << c.source << (c.cut ? " cut" : " copied");
        EXPECT_TRUE(QFileInfo::exists(File(c.source))) << c.source;
    }
    EXPECT_EQ(TestSupport::ReadFile(File("main (copy 2).c")), "int main;");
    EXPECT_TRUE(QFileInfo(File("folder (copy)/inner")).isDir());
}

TEST_F(FileOperationsTest, ANameThatIsNotUtf8IsCutCopiedAndPastedAsItsOwnBytes)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    // The bytes FF and FE never occur in UTF-8, so a plain conversion to QString and back could
    // not keep them. The dot after \xFE also ends the escape: a hex escape takes in every hex
    // digit that follows, so a letter from a to f there would be read as part of it.
    const QString name = FileNameFromBytes(folder + "/bad\xFF\xFE.c");
    ASSERT_TRUE(Platform::WriteFileAtomically(name, QByteArray("x")).Ok());
    PutFilesOnClipboard({name}, true);
    // In the URL each byte is percent-encoded by itself, so the name reaches another program
    // unchanged.
    EXPECT_TRUE(QApplication::clipboard()->mimeData()->data("text/uri-list").contains("/bad%FF%FE.c"));
    const ClipboardFiles files = ReadClipboardFiles();
    ASSERT_EQ(files.paths, QStringList{name});
    EXPECT_TRUE(PasteFiles(files, File("folder"), {}).isEmpty());
    // The system call is given the raw bytes, so the check does not depend on the name conversion
    // under test.
    EXPECT_EQ(::access((folder + "/folder/bad\xFF\xFE.c").constData(), F_OK), 0);
    // Copied into its own folder, then the folder copied beside itself: the bytes stay in the new names.
    const QString moved = FileNameFromBytes(folder + "/folder/bad\xFF\xFE.c");
    EXPECT_TRUE(PasteFiles({{moved}, false}, File("folder"), {}).isEmpty());
    QFile copy;
    // The file is opened by its bytes through the system call, and QFile only takes over the
    // descriptor. AutoCloseHandle makes it close the descriptor too.
    ASSERT_TRUE(copy.open(::open((folder + "/folder/bad\xFF\xFE (copy).c").constData(), O_RDONLY | O_CLOEXEC), QIODevice::ReadOnly,
                          QFileDevice::AutoCloseHandle));
    EXPECT_EQ(copy.readAll(), "x");
    EXPECT_TRUE(PasteFiles({{File("folder")}, false}, m_dir.path(), {}).isEmpty());
    // Both marks appear here: the folder's own copy got one, and inside it lies the file that was
    // given its mark in the step before.
    EXPECT_EQ(::access((folder + "/folder (copy)/bad\xFF\xFE (copy).c").constData(), R_OK), 0);
}

TEST_F(FileOperationsTest, ANameThatIsNotUtf8IsDescribedTrashedAndDeletedAsItsOwnBytes)
{
    const QByteArray folder = QFile::encodeName(m_dir.path());
    const auto named = [&folder](const QByteArray& name) { return FileNameFromBytes(folder + '/' + name); };
    ASSERT_EQ(::mkdir((folder + "/dir\xFE").constData(), 0700), 0);
    // The file inside dir\xFE comes from the same list, so the mkdir above has to run first.
    for (const QByteArray& file : {QByteArray("bad\xFF.c"), QByteArray("gone\xFF.c"), QByteArray("dir\xFE/in\xFF.c")})
        ASSERT_TRUE(Platform::WriteFileAtomically(named(file), QByteArray("abc")).Ok());
    const QString description = DescribeEntry(named("bad\xFF.c"));
    // The doubled backslash means the description shows the byte as the four visible characters
    // \xFF, since it has no character of its own.
    EXPECT_TRUE(description.contains(QStringLiteral("Name: bad\\xFF.c"))) << description.toStdString();
    EXPECT_TRUE(description.contains(QStringLiteral("(3 bytes)")));
    {
        const ScopedVariable home("HOME", folder);
        const ScopedVariable dataHome("XDG_DATA_HOME", folder + "/data");
        // Comparing with an empty QString, not just testing isEmpty, prints the failure's text
        // when the move does not work.
        EXPECT_EQ(MoveToTrash(named("bad\xFF.c")), QString());
        EXPECT_EQ(::access((folder + "/data/Trash/files/bad\xFF.c").constData(), F_OK), 0);
        QFile info;
        ASSERT_TRUE(info.open(::open((folder + "/data/Trash/info/bad\xFF.c.trashinfo").constData(), O_RDONLY | O_CLOEXEC),
                              QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QByteArray record = info.readAll();
        // The record holds the original path percent-encoded byte by byte with the slashes left as
        // they are, so FF becomes %FF. The line breaks around it make sure that the whole line
        // matches.
        EXPECT_TRUE(record.contains("\nPath=" + folder.toPercentEncoding("/") + "/bad%FF.c\n")) << record.toStdString();
        // A second entry of the same name takes a name of its own in the trash.
        ASSERT_TRUE(Platform::WriteFileAtomically(named("bad\xFF.c"), QByteArray("again")).Ok());
        EXPECT_EQ(MoveToTrash(named("bad\xFF.c")), QString());
        // The number goes after the whole name, extension included, and the entry trashed first
        // keeps its name.
        EXPECT_EQ(::access((folder + "/data/Trash/files/bad\xFF.c.2").constData(), F_OK), 0);
    }
    EXPECT_EQ(DeletePermanently(named("gone\xFF.c")), QString());
    // The folder still holds a file, so the deletion has to take the content along, and the
    // trailing slash must not get in the way.
    EXPECT_EQ(DeletePermanently(named("dir\xFE") + u'/'), QString());
    for (const char* gone : {"/bad\xFF.c", "/gone\xFF.c", "/dir\xFE"})
        EXPECT_NE(::access((folder + gone).constData(), F_OK), 0) << gone;
    // The file is already gone, and deleting it once more has to be reported as a failure.
    EXPECT_FALSE(DeletePermanently(named("gone\xFF.c")).isEmpty());
}

TEST_F(FileOperationsTest, TerminalComesFromTheSettingThenTheEnvironmentAndStartsWithoutAShell)
{
    struct Case {
        const char* setting;
        const char* environment;  // null: unset
        QStringList command;
    };
    // A setting of nothing but spaces counts as empty and lets TERMINAL decide. When that is unset
    // too, x-terminal-emulator is used. Double quotes keep spaces inside one argument, and
    // "$SHELL; x" arrives as written, which shows that no shell has expanded or split it.
    const Case cases[] = {
        {"", nullptr, {"x-terminal-emulator"}},
        {"  ", "my-term", {"my-term"}},
        {"", "kitty --single-instance", {"kitty", "--single-instance"}},
        {"\"/opt/my term/term\" -e \"$SHELL; x\"", "ignored", {"/opt/my term/term", "-e", "$SHELL; x"}},
    };
    struct Start {
        QString program;
        QStringList arguments;
        QString folder;
    };
    std::vector<Start> starts;
    // Records each start and launches nothing. Returning true reports the start as successful, so
    // OpenTerminalIn has no failure to return.
    const ProcessStarter previous = SetProcessStarter([&](const QString& program, const QStringList& arguments,
                                                          const QString& folder) {
        starts.push_back({program, arguments, folder});
        return true;
    });
    // The quote, the spaces and the $( ) would all mean something to a shell. The folder must
    // arrive as the working folder, unchanged and not as part of the command.
    const QString odd = File("it's $(rm -rf x)");
    for (const Case& c : cases) {
        AppSettings settings;
        settings.terminal = QString::fromUtf8(c.setting);
        const SettingsScope scope(settings);
        // The null pointer has to become a null QByteArray, which ScopedVariable takes as "unset".
        // An empty non-null array would test a variable that is set to nothing.
        const ScopedVariable environment("TERMINAL", c.environment != nullptr ? QByteArray(c.environment) : QByteArray());
        EXPECT_EQ(OpenTerminalIn(odd), QString()) << c.setting;
        ASSERT_FALSE(starts.empty());
        EXPECT_EQ(QStringList(starts.back().program) + starts.back().arguments, c.command) << c.setting;
        EXPECT_EQ(starts.back().folder, odd);
    }
    SetProcessStarter(previous);
}

TEST_F(FileOperationsTest, ATerminalThatCannotStartIsReportedOnce)
{
    AppSettings settings;
    settings.terminal = File("no-such-terminal") + " --new-tab";
    const SettingsScope scope(settings);
    TestSupport::MessageCapture messages;
    CShellContextMenu menu(nullptr);
    // Two entries are selected, a folder and a file in its parent, and still only one message may
    // appear. It names the first entry, the folder, as the place to start in.
    menu.SetObjects({File("folder") + u'/', File("a.txt")});
    menu.Run(CShellContextMenu::IdDosPrompt);
    ASSERT_EQ(messages.Texts().size(), 1);
    EXPECT_TRUE(messages.Texts().first().startsWith(
        QStringLiteral("Cannot start the terminal \"%1\" in \"%2/\".").arg(File("no-such-terminal"), File("folder"))))
        << messages.Texts().first().toStdString();
}

// Each box answered in turn from a list; every question is recorded.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<int> answers)
        : m_answers(std::move(answers)), m_previous(Platform::SetMessageBoxAnswerer([this](const Platform::MessageBoxRequest& request) {
              m_asked.append(request.text);
              // Once the list is used up every further box is answered with OK, so a failure
              // report needs no entry of its own and still counts as a question.
              return m_next < m_answers.size() ? m_answers[m_next++] : Platform::IdOk;
          }))
    {
    }
    ~ScriptedAnswers() { Platform::SetMessageBoxAnswerer(m_previous); }
    // The installed callback holds this object's address. A copy would not be the one that is
    // called, and its destructor would put the previous answerer back too early.
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;
    const QStringList& Asked() const { return m_asked; }

private:
    std::vector<int> m_answers;
    std::size_t m_next = 0;
    QStringList m_asked;
    // Must stay the last member. Its initialiser installs the callback, which uses the three
    // members above, and members are built in the order of their declaration.
    Platform::MessageBoxAnswerer m_previous;
};

TEST_F(FileOperationsTest, DeleteTrashesAfterOneYesAndDeletesForGoodOnlyAfterASecond)
{
    using Platform::IdNo;
    using Platform::IdYes;
    struct Case {
        const char* target;
        bool trashWorks;  // false: the data home cannot hold a trash
        std::vector<int> answers;
        int questions;
        bool gone;
        bool trashed;
    };
    // With a working trash one Yes is enough. Without one, the first Yes leads to a second
    // question about deleting for good: {IdYes, IdNo} shows two boxes and keeps the file, {IdYes,
    // IdYes} removes it and leaves nothing in the trash.
    const Case cases[] = {
        {"a.txt", true, {IdNo}, 1, false, false},
        {"a.txt", true, {IdYes}, 1, true, true},
        {"folder/", true, {IdYes}, 1, true, true},
        {"a.txt", false, {IdYes, IdNo}, 2, false, false},
        {"a.txt", false, {IdYes, IdYes}, 2, true, false},
        {"folder/", false, {IdYes, IdYes}, 2, true, false},
    };
    // An ordinary file used as the data home: no folder can be made below it, so setting up the
    // trash fails whatever rights the test runs with.
    ASSERT_TRUE(TestSupport::WriteFile(File("not-a-folder"), "x"));
    for (const Case& c : cases) {
        const QString name = QString::fromLatin1(c.target);
        const QString trashed = File("data/Trash/files/") + QString(name).remove(u'/');
        ASSERT_TRUE(TestSupport::WriteFile(File("a.txt"), "alpha"));
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("folder/inner"));
        // Every case starts with an empty trash, or an entry trashed by an earlier case would be
        // taken for this one's. It also succeeds when the folder is already absent.
        ASSERT_TRUE(QDir(File("data")).removeRecursively());
        {
            const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
            const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File(c.trashWorks ? "data" : "not-a-folder")));
            const ScriptedAnswers answers(c.answers);
            CShellContextMenu menu(nullptr);
            menu.SetObjects({m_dir.filePath(name)});
            menu.Run(CShellContextMenu::IdDelete);
            EXPECT_EQ(answers.Asked().size(), c.questions) << c.target << " " << answers.Asked().join(" | ").toStdString();
        }
        EXPECT_EQ(!QFileInfo::exists(m_dir.filePath(name)), c.gone) << c.target << " " << c.answers.size();
        EXPECT_EQ(QFileInfo::exists(trashed), c.trashed) << c.target << " " << c.answers.size();
    }
    EXPECT_EQ(TestSupport::ReadFile(File("b.txt")), "beta");
}

TEST_F(FileOperationsTest, PasteAsksBeforeEachReplacementAndNeverReadsAFifo)
{
    using Platform::IdNo;
    using Platform::IdYes;
    // Opening a FIFO for reading waits until a writer appears, and none ever does here, so a paste
    // that tried to read one would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(File("pipe")).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(File("folder/pipe")).constData(), 0600), 0);
    ASSERT_TRUE(TestSupport::WriteFile(File("folder/inner/x.txt"), "x"));
    struct Case {
        QStringList sources;
        bool cut;
        std::vector<int> answers;
        int questions;           // boxes shown, failure reports included
        const char* kept;        // the entry in the target folder and its content afterwards ("" none)
        const char* content;
        bool sourceStays;
    };
    // A replacement is asked about once, and a No leaves both the old target and the source, even
    // for a cut. For the pipe and for the folder holding one, the single box is the failure
    // report, answered with OK because the list is empty. The rest of the folder still arrives.
    const Case cases[] = {
        {{"a.txt"}, false, {}, 0, "a.txt", "alpha", true},
        {{"b.txt"}, false, {IdNo}, 1, "b.txt", "old", true},
        {{"b.txt"}, false, {IdYes}, 1, "b.txt", "beta", true},
        {{"b.txt"}, true, {IdYes}, 1, "b.txt", "beta", false},
        {{"b.txt"}, true, {IdNo}, 1, "b.txt", "old", true},
        {{"pipe"}, false, {}, 1, "", "", true},
        {{"folder"}, false, {}, 1, "folder/inner/x.txt", "x", true},  // all but the FIFO inside
    };
    for (const Case& c : cases) {
        const QString target = File("target/");
        ASSERT_TRUE(QDir(target).removeRecursively());
        ASSERT_TRUE(QDir(m_dir.path()).mkpath("target"));
        ASSERT_TRUE(TestSupport::WriteFile(File("target/b.txt"), "old"));
        // Both sources are written again for each case, since a confirmed cut takes b.txt away.
        ASSERT_TRUE(TestSupport::WriteFile(File("a.txt"), "alpha"));
        ASSERT_TRUE(TestSupport::WriteFile(File("b.txt"), "beta"));
        QStringList sources;
        for (const QString& source : c.sources)
            sources.append(m_dir.filePath(source));
        PutFilesOnClipboard(sources, c.cut);
        const ScopedVariable home("HOME", QFile::encodeName(m_dir.path()));
        const ScopedVariable dataHome("XDG_DATA_HOME", QFile::encodeName(File("data")));
        const ScriptedAnswers answers(c.answers);
        CShellContextMenu menu(nullptr);
        menu.SetObjects({target});
        menu.Run(CShellContextMenu::IdPaste);
        const QString label = c.sources.join(u',') + (c.cut ? " cut" : " copy");
        EXPECT_EQ(answers.Asked().size(), c.questions) << label.toStdString();
        // The pipe case names no entry to read, so only the number of boxes and the source are
        // checked for it.
        if (*c.kept != '\0') {
            EXPECT_EQ(TestSupport::ReadFile(target + QString::fromLatin1(c.kept)), c.content) << label.toStdString();
        }
        EXPECT_EQ(QFileInfo::exists(sources.first()), c.sourceStays) << label.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(File("target/pipe")));
    EXPECT_FALSE(QFileInfo::exists(File("target/folder/pipe")));
}

TEST(ShellContextMenuItems, FolderFileAndRootTargets)
{
    const auto ids = [](const QStringList& paths) {
        std::vector<int> result;
        for (const ContextMenuItem& item : CShellContextMenu::BuildItems(paths))
            result.push_back(item.id);
        return result;
    };
    using M = CShellContextMenu;
    // Zeros are separators. The paths need not exist: a trailing slash alone marks a folder here.
    // A file's menu has no entries for new files and folders, finding or pasting.
    const std::vector<int> folder{M::IdNewFile, M::IdNewFolder, 0, M::IdFindInFolder, 0, M::IdDosPrompt,
                                  M::IdAddToFavorites, 0, M::IdCut, M::IdCopy, M::IdPaste, 0, M::IdDelete,
                                  M::IdRename, 0, M::IdProperties};
    const std::vector<int> file{M::IdDosPrompt, M::IdAddToFavorites, 0, M::IdCut, M::IdCopy, 0,
                                M::IdDelete, M::IdRename, 0, M::IdProperties};
    std::vector<int> root = folder;
    // The root has a folder's items except Rename. Delete still stands in that group, so the
    // separators stay as they are.
    std::erase(root, static_cast<int>(M::IdRename));
    EXPECT_EQ(ids({"/home/u/src/"}), folder);
    EXPECT_EQ(ids({"/home/u/a.txt"}), file);
    EXPECT_EQ(ids({"/"}), root);
    EXPECT_TRUE(ids({}).empty());
}

} // namespace
