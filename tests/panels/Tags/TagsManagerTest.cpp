// ctags through the tags manager on small C++ and Python fixtures: kinds, scopes, line 1, typedef names,
// completion words, and the arguments that keep option files of the source tree out.
#include "panels/Tags/TagsManager.h"

#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/typing/TagsFile.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Every completion word a source offers, in the order offered.
QStringList AllWords(const TagLookup& tags)
{
    // An empty typed text with the default match lets every word through. Each item is the name, a
    // "?" and the number of its kind's image, such as "main?5".
    CompletionCandidates list;
    tags.AddCompletions(list, QString(), CompletionMatch{});
    return list.Items();
}

TEST(TagsManager, ArgumentsNeverReadForeignOptionsAndKeepEveryPathOneArgument)
{
    QTemporaryDir dir;
    const QString options = dir.filePath(QStringLiteral("ctags ini"));
    struct Case {
        QString optionsFile;
        QStringList extra;
        QString source;
        QStringList expected;
    };
    // "-f -" sends the tags to standard output. The fields add each tag's line and full kind name,
    // and the zero limit keeps ctags from cutting long source lines in its patterns.
    const QStringList common = {"--fields=+nK", "--pattern-length-limit=0", "-f", "-"};
    TestSupport::WriteFile(options, "# none\n");
    // --options=NONE comes first in every case, where ctags needs it to skip its usual option
    // files. The named file follows when it exists: missing.ini and the empty path add nothing.
    // Each path is one item of the list, so quotes and spaces in it need no escaping.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.ini")), {}, QStringLiteral("/s/a \"b\".c"),
         QStringList{"--options=NONE"} + common + QStringList{"/s/a \"b\".c"}},
        {options, {}, QStringLiteral("/s/-x.c"),
         QStringList{"--options=NONE", "--options=" + options} + common + QStringList{"/s/-x.c"}},
        {QString(), {"--languages=C++,C", "-R"}, QStringLiteral("/p"),
         QStringList{"--options=NONE"} + common + QStringList{"--languages=C++,C", "-R", "/p"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CTagsManager::CtagsArguments(c.optionsFile, c.extra, c.source), c.expected);
    // In Qt's permission flags the last two hex digits are the rights of the group and of others,
    // so 0x0077 picks out any access beyond the owner's.
    EXPECT_EQ(QFileInfo(CTagsManager::PrivateTagsFolder()).permissions() & 0x0077, 0);
}

TEST(TagsManager, RealCtagsGivesKindsScopesLinesAndWords)
{
    QTemporaryDir dir;
    const QString cpp = dir.filePath(QStringLiteral("a b.cpp"));
    const QString py = dir.filePath(QStringLiteral("m.py"));
    TestSupport::WriteFile(cpp, "struct S { int a; };\n"
                                "typedef struct { int x; } Point;\n"
                                "class C { public: void m(); };\n"
                                "void C::m() {}\n"
                                "int main() { return 0; }\n");
    TestSupport::WriteFile(py, "def top():\n    pass\nclass K:\n    def meth(self):\n        pass\n");
    // A ctags option file in the source folder must not change what is indexed.
    QDir(dir.path()).mkpath(QStringLiteral(".ctags.d"));
    // If ctags took these options up, both fixtures would be excluded and the tags expected below
    // would be missing.
    TestSupport::WriteFile(dir.filePath(QStringLiteral(".ctags.d/x.ctags")), "--exclude=*.cpp\n--exclude=*.py\n");

    struct Expected {
        const char* name;
        const char* kind;
        const char* scope;
        const char* scopeKind;
        int line;
    };
    const std::pair<QString, std::vector<Expected>> files[] = {
        {cpp,
         {{"S", "struct", "File Scope", "", 1},
          {"a", "member", "S", "struct", 1},
          {"Point", "typedef", "File Scope", "", 2},
          {"x", "member", "Point", "struct", 2},
          {"C", "class", "File Scope", "", 3},
          {"m", "function", "C", "class", 4},
          {"main", "function", "File Scope", "", 5}}},
        {py, {{"top", "function", "File Scope", "", 1}, {"K", "class", "File Scope", "", 3}, {"meth", "member", "K", "class", 4}}},
    };
    for (const auto& [source, expected] : files) {
        CTagsManager manager(true);
        manager.sourcePath = source;
        manager.tagsFilePath = QDir(CTagsManager::PrivateTagsFolder()).filePath(QStringLiteral("test-tags"));
        ASSERT_TRUE(manager.RunCtags());
        // A project's manager keeps no details: it reads them back from the tags file at the tags' offsets.
        CTagsManager fromFile(true);
        // Set before LoadTags, so that the load already leaves the details out.
        fromFile.keepDetails = false;
        fromFile.tagsFilePath = manager.tagsFilePath;
        fromFile.LoadTags();
        manager.LoadTags();
        // Both managers loaded the same tags file, so index i stands for the same tag in each,
        // which the comparisons below rely on.
        ASSERT_EQ(fromFile.Tags().Size(), manager.Tags().Size());
        for (const Expected& e : expected) {
            bool found = false;
            for (std::size_t i = 0; i < manager.Tags().Size(); ++i) {
                TagInfo info;
                ASSERT_TRUE(manager.GetTagInfo(i, info));
                if (manager.Tags().Name(i) != e.name || info.line != e.line)
                    continue;
                found = true;
                EXPECT_EQ(info.kind, QByteArray(e.kind)) << e.name;
                // ctags gives a nameless struct a generated name with "__anon" in it. TypeRefName
                // turns that into the typedef's name, so the scope of x compares as Point.
                const QByteArray scope = info.scope.contains("__anon") ? TypeRefName(info.scope) : info.scope;
                EXPECT_EQ(scope, QByteArray(e.scope)) << e.name;
                EXPECT_EQ(info.scopeKind, QByteArray(e.scopeKind)) << e.name;
                EXPECT_EQ(info.file, source);
                EXPECT_EQ(manager.Tags().Line(i), e.line);
                EXPECT_EQ(manager.Tags().File(i), source);
                TagInfo reread;
                ASSERT_TRUE(fromFile.GetTagInfo(i, reread));
                EXPECT_EQ(fromFile.Tags().Name(i), e.name);
                EXPECT_EQ(std::tie(reread.file, reread.line, reread.lineText, reread.kind, reread.scope, reread.scopeKind),
                          std::tie(info.file, info.line, info.lineText, info.kind, info.scope, info.scopeKind));
            }
            EXPECT_TRUE(found) << e.name;
        }
        // Nothing ctags says on its standard error becomes a tag.
        for (std::size_t i = 0; i < manager.Tags().Size(); ++i)
            EXPECT_FALSE(manager.Tags().Name(i).contains("ctags")) << manager.Tags().Name(i).toByteArray().constData();
    }
    // Each load's words replace the last's.
    const QStringList words = AllWords(*CurrentTags::Instance().Tags(CurrentTags::DocumentTags));
    EXPECT_EQ(words.count(QStringLiteral("K?0")), 1);
    EXPECT_EQ(words.count(QStringLiteral("main?5")), 0);
}

// The snapshot read from ctags's output while it runs equals the one read from the file afterwards, offsets
// included (a project's tags file starts with its marker line), and a run that fails gives none.
TEST(TagsManager, TagsReadWhileCtagsRunsEqualThoseReadFromItsFile)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("src"));
    QByteArray text;
    // Each round gives a typedef, its member and a function, so 3000 rounds make 9000 tags, and g
    // in small.py takes the total past the 9000 checked below.
    for (int i = 0; i < 3000; ++i)
        text += "typedef struct { int f" + QByteArray::number(i) + "; } T" + QByteArray::number(i) + ";\nint fn" +
                QByteArray::number(i) + "(int a) { return a; }\n";
    TestSupport::WriteFile(dir.filePath(QStringLiteral("src/big.c")), text);
    TestSupport::WriteFile(dir.filePath(QStringLiteral("src/small.py")), "def g():\n    pass\n");
    for (const bool documentTags : {true, false}) {
        CTagsManager manager(documentTags);
        manager.sourcePath = dir.filePath(QStringLiteral("src"));
        manager.extraOptions = {QStringLiteral("-R")};
        manager.tagsFilePath = dir.filePath(QStringLiteral("run.tags"));
        const std::optional<TagSnapshot> streamed = manager.RunAndReadTags();
        ASSERT_TRUE(streamed.has_value());
        const TagSnapshot read = manager.ReadTags();
        const TagIndex& fromRun = *streamed->index;
        const TagIndex& fromFile = *read.index;
        ASSERT_GT(fromFile.Size(), 9000U);
        ASSERT_EQ(fromRun.Size(), fromFile.Size());
        // Both point into the same file, as it is now.
        EXPECT_EQ(fromRun.Source(), fromFile.Source());
        for (std::size_t i = 0; i < fromFile.Size(); ++i) {
            ASSERT_EQ(fromRun.Name(i), fromFile.Name(i)) << i;
            // The length of a project file's marker line has to be part of the offsets taken while
            // ctags runs, or Details would later read from the wrong place.
            ASSERT_EQ(fromRun.Offset(i), fromFile.Offset(i)) << i;
            ASSERT_EQ(std::make_pair(fromRun.File(i), fromRun.Line(i)), std::make_pair(fromFile.File(i), fromFile.Line(i))) << i;
            ASSERT_EQ(fromRun.KindImage(i), fromFile.KindImage(i)) << i;
            TagInfo ran;
            TagInfo readBack;
            // Without held details each Details call reads the tags file, so project tags are
            // sampled at every 97th index: 0, 97, 194 and so on.
            if (documentTags || i % 97 == 0) {
                ASSERT_TRUE(fromRun.Details(i, ran)) << i;
                ASSERT_TRUE(fromFile.Details(i, readBack)) << i;
                ASSERT_EQ(ran.lineText, readBack.lineText) << i;
            }
        }
        EXPECT_EQ(fromRun.HeldDetails().size(), documentTags ? fromRun.Size() : 0U);
        EXPECT_EQ(AllWords(fromRun), AllWords(fromFile));
        EXPECT_EQ(streamed->typeRefs, read.typeRefs);
    }

    struct Failing {
        const char* what;
        QString ctags;
        QString tagsFile;
    };
    // Each row breaks one thing: /bin/false starts but exits with an error, and the folder
    // "missing" does not exist, so the default ctags has nowhere to put its tags file.
    const Failing failing[] = {
        {"ctags fails", QStringLiteral("/bin/false"), dir.filePath(QStringLiteral("f.tags"))},
        {"no tags file can be written", CTagsManager(true).ctagsPath, dir.filePath(QStringLiteral("missing/f.tags"))},
    };
    for (const Failing& f : failing) {
        CTagsManager manager(true);
        manager.ctagsPath = f.ctags;
        manager.sourcePath = dir.filePath(QStringLiteral("src/small.py"));
        manager.tagsFilePath = f.tagsFile;
        EXPECT_FALSE(manager.RunAndReadTags().has_value()) << f.what;
    }
}

// ctags sorts through a temporary file that it leaves behind when it is stopped: a stopped run leaves nothing,
// neither in the temporary folder the program was given nor in its private folder.
TEST(TagsManager, AStoppedRunLeavesNoTemporaryFileBehind)
{
    QTemporaryDir dir;
    QByteArray text;
    for (int i = 0; i < 300000; ++i)
        text += "int fn" + QByteArray::number(i) + "(int a) { return a; }\n";
    TestSupport::WriteFile(dir.filePath(QStringLiteral("big.c")), text);
    CTagsManager manager(true);
    manager.sourcePath = dir.filePath(QStringLiteral("big.c"));
    manager.tagsFilePath = dir.filePath(QStringLiteral("big.tags"));
    const QDir privateFolder(CTagsManager::PrivateTagsFolder());
    // The private folder may already hold files, such as the test-tags of another test, so it is
    // compared with this earlier listing rather than expected to be empty. Hidden files count as
    // well.
    const QStringList privateBefore = privateFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    QTemporaryDir systemTemp;
    const QByteArray previous = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(systemTemp.path()));
    QElapsedTimer clock;
    clock.start();
    // The callback answers true once 300 ms have passed, which asks the run to stop; a run stopped
    // this way returns false.
    const bool ran = manager.RunCtags([&clock] { return clock.elapsed() > 300; });
    // Put back before the assertions: a failed ASSERT_FALSE returns from the test at once and
    // would leave later tests with a TMPDIR that QTemporaryDir has deleted.
    previous.isNull() ? qunsetenv("TMPDIR") : qputenv("TMPDIR", previous);
    ASSERT_FALSE(ran) << "ctags ended before it was stopped: the source is too small";
    EXPECT_EQ(QDir(systemTemp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString(), "");
    EXPECT_EQ(privateFolder.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).join(u' ').toStdString(),
              privateBefore.join(u' ').toStdString());
}

TEST(TagsManager, WordsOfEntriesWithoutKindUseTheFileScopeImageAndUnknownKindsTheFirst)
{
    QTemporaryDir dir;
    CTagsManager manager(false);
    manager.tagsFilePath = dir.filePath(QStringLiteral("tags"));
    // plain has no kind field and gets the file scope image, 24; label is a kind without an image
    // of its own and gets 0. The words come out sorted, lbl before plain, though the file has them
    // the other way round.
    TestSupport::WriteFile(manager.tagsFilePath, "plain\ta.c\t3\nlbl\ta.c\t/^lbl:$/;\"\tlabel\tline:4\n");
    manager.LoadTags();
    EXPECT_EQ(AllWords(*CurrentTags::Instance().Tags(CurrentTags::ProjectTags)),
              (QStringList{QStringLiteral("lbl?0"), QStringLiteral("plain?24")}));
    // CurrentTags is shared by the whole process, so clearing it keeps these words out of later
    // tests.
    CurrentTags::Instance().Set(CurrentTags::ProjectTags, {});
}

// Go to Definition reads the one tag of the name back from the project's tags file and opens its file at its
// line; a tags file written again since the load is read again, never taken for the old one.
TEST(TagsManager, GoToDefinitionOpensTheTagsPlaceAndReadsATagsFileWrittenAgainAnew)
{
    // Stands in for the main frame and answers each open request with success, so the made-up
    // paths under /p need not exist.
    class OpenRecorder : public NullMainFrame {
    public:
        CTextEditView view;
        std::vector<std::pair<QString, int>> opened;
        CTextEditView* GetActiveTextView() override { return &view; }
        bool OpenFile(const QString& path, const CmdLinePos& pos) override
        {
            opened.emplace_back(path, pos.line);
            return true;
        }
    } frame;
    ServiceScope<IMainFrame> scope{frame};
    QTemporaryDir dir;
    CTagsManager manager(false);
    manager.tagsFilePath = dir.filePath(QStringLiteral("tags"));
    const QByteArray tags = QByteArray(kProjectTagsMarker) + "Area	/p/shapes.c	/^int Area(int w)$/;\"\tfunction\tline:7\n"
                                                             "Area2	/p/more.c	/^int Area2()$/;\"\tfunction\tline:3\n";
    TestSupport::WriteFile(manager.tagsFilePath, tags);
    manager.LoadTags();
    manager.GoToDefinition(QStringLiteral("Area"));
    // "Are" is just the start of both names and must open nothing, so a single entry is expected.
    manager.GoToDefinition(QStringLiteral("Are"));
    EXPECT_EQ(frame.opened, (std::vector<std::pair<QString, int>>{{"/p/shapes.c", 7}}));
    // The same size, the names swapped: the offsets held would read the other tag.
    QByteArray rewritten = tags;
    rewritten.replace("Area\t", "Zon1\t").replace("Area2\t", "Area\t").replace("Zon1\t", "Area2\t");
    ASSERT_EQ(rewritten.size(), tags.size());
    TestSupport::WriteFile(manager.tagsFilePath, rewritten);
    // There is no LoadTags in between: GoToDefinition itself has to notice the change. The old
    // offset of Area leads to the entry for shapes.c, which is now named Area2.
    manager.GoToDefinition(QStringLiteral("Area"));
    EXPECT_EQ(frame.opened.back(), std::make_pair(QStringLiteral("/p/more.c"), 3));
    EXPECT_EQ(manager.Tags().Source(), TagsFileIdentity::Of(manager.tagsFilePath));
    CurrentTags::Instance().Set(CurrentTags::ProjectTags, {});
}

} // namespace
