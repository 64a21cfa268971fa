// The compact tag index against the whole lists it replaces: the same completion words in the same order
// for every way of matching, exact names in file order, and details never read from a tags file written again.
#include "panels/Tags/TagIndex.h"

#include "panels/Tags/TagKinds.h"
#include "panels/Tags/TagsReader.h"
#include "tests/support/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

std::shared_ptr<const TagIndex> ReadIndex(const QString& tagsFile, bool keepDetails = false)
{
    const TagsFileIdentity source = TagsFileIdentity::Of(tagsFile);
    TagIndex::Builder builder({}, keepDetails);
    EXPECT_TRUE(TagsReader::ForEach(tagsFile, [&builder](const TagsEntry& entry, qint64 offset) {
        builder.Add(entry, offset);
        return true;
    }));
    return builder.Finish(source);
}

QStringList Completions(const TagLookup& tags, const QString& typed, CompletionMatch match)
{
    CompletionCandidates list;
    tags.AddCompletions(list, typed, match);
    return list.Items();
}

TEST(TagIndex, OffersTheWordsAndOrderOfTheWholeWordListForEveryMatch)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tags"));
    // Names that sort differently as names and as words ("a1" before "a?"), cases, letters beyond ASCII
    // (the long s folds to "s", the Kelvin sign to "k"), one name of two kinds and in two files; a typed "?" is
    // where a word's name ends.
    const char* const lines[] = {
        "alpha\ta.c\t/^int alpha;$/;\"\tvariable\tline:1",
        "alpha\tb.c\t/^int alpha;$/;\"\tvariable\tline:2",
        "alpha\tc.c\t/^void alpha()$/;\"\tfunction\tline:3",
        "Alpha\ta.c\t4",
        "alphabet\ta.c\t/^x$/;\"\tstrange kind\tline:5",
        "a\ta.c\t/^a$/;\"\tmacro\tline:6",
        "a1\ta.c\t/^a1$/;\"\tmacro\tline:7",
        "a_b\ta.c\t/^a_b$/;\"\tfunction\tline:8",
        "Gr\xC3\xB6\xC3\x9F" "e\ta.c\t/^G$/;\"\tclass\tline:10",
        "gr\xC3\xB6\xC3\x9F" "er\ta.c\t/^g$/;\"\tfunction\tline:11",
        "\xC3\x84RGER\ta.c\t12",
        "\xC3\xA9t\xC3\xA9\ta.c\t13",
        "\xC5\xBFtop\ta.c\t14",
        "\xE2\x84\xAA" "elvin\ta.c\t15",
        "zeta\ta.c\t/^zeta$/;\"\tfunction\tline:16",
    };
    QByteArray text = "!_TAG_FILE_SORTED\t0\t//\n";
    std::set<QString> words;
    for (const char* line : lines) {
        text += QByteArray(line) + '\n';
        TagsEntry entry;
        ASSERT_TRUE(TagsReader::ParseLine(line, entry)) << line;
        words.insert(QString::fromUtf8(entry.name) + u'?' +
                     QString::number(entry.kind.isEmpty() ? kFileScopeImage : TagKindImage(entry.kind)));
    }
    TestSupport::WriteFile(path, text);
    const std::shared_ptr<const TagIndex> index = ReadIndex(path);
    ASSERT_EQ(index->Size(), std::size(lines));
    // The whole list of words, as the completion read it before.
    const TagEntryList whole({}, words);
    const QString typedWords[] = {QString(), "a", "A", "al", "AL", "alpha", "alphabets", "a1", "al?", "a?",
                                  "gr", "GR", "Gr\u00F6", "GR\u00D6", "st", "ST", "k", "K", "\u00E9", "\u00C9",
                                  "ae", "apt", "zz"};
    const CompletionMatch matches[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const QString& typed : typedWords)
        for (const CompletionMatch match : matches)
            EXPECT_EQ(Completions(*index, typed, match), Completions(whole, typed, match))
                << typed.toStdString() << " ignoreCase " << match.ignoreCase << " fuzzy " << match.fuzzy;
    EXPECT_EQ(Completions(*index, "alpha", {}), (QStringList{"alpha?18", "alpha?5", "alphabet?0"}));
}

TEST(TagIndex, NamedGivesTheExactNameInFileOrderWithItsDetails)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("tags"));
    TestSupport::WriteFile(path, "go\tb.c\t/^int go(int a)$/;\"\tfunction\tline:2\tclass:K\n"
                                 "go2\ta.c\t/^go2$/;\"\tfunction\tline:1\n"
                                 "g\ta.c\t3\n"
                                 "go?\ta.c\t4\n"
                                 "Go\ta.c\t5\n"
                                 "go\ta.c\t/^#define go$/;\"\tmacro\tline:6\n");
    for (const bool keepDetails : {false, true}) {
        const std::shared_ptr<const TagIndex> index = ReadIndex(path, keepDetails);
        EXPECT_EQ(index->TagsNamed("go"), (std::vector<std::uint32_t>{0, 5}));
        EXPECT_EQ(index->TagsNamed("Go"), (std::vector<std::uint32_t>{4}));
        EXPECT_TRUE(index->TagsNamed("o").empty());
        const std::vector<TagEntry> named = index->Named(QStringLiteral("go"), 5);
        ASSERT_EQ(named.size(), 2U);
        EXPECT_EQ((std::vector<QString>{named[0].file, named[0].kind, named[0].lineText}),
                  (std::vector<QString>{"b.c", "function", "int go(int a)"}));
        EXPECT_EQ(named[1].line, 6);
        EXPECT_EQ(named[1].kind, QStringLiteral("macro"));
        EXPECT_EQ(index->Named(QStringLiteral("go"), 1).size(), 1U);
        TagInfo info;
        ASSERT_TRUE(index->Details(0, info));
        EXPECT_EQ(std::make_pair(info.scope, info.scopeKind), std::make_pair(QByteArray("K"), QByteArray("class")));
        EXPECT_FALSE(index->Details(6, info));
    }
}

// The offsets point into the file the index was read from: a file written again, even to the same size and
// time, gives no details rather than another tag's.
TEST(TagIndex, DetailsAreNeverReadFromATagsFileWrittenAgain)
{
    const QByteArray first = "one\ta.c\t/^int one;$/;\"\tvariable\tline:1\ntwo\ta.c\t/^int two;$/;\"\tvariable\tline:2\n";
    const QByteArray other = "six\tb.c\t/^int six;$/;\"\tvariable\tline:7\nten\tb.c\t/^int ten;$/;\"\tvariable\tline:8\n";
    struct Case {
        const char* what;
        std::function<void(const QString& path)> change;
        bool readable;
    };
    const Case cases[] = {
        {"unchanged", [](const QString&) {}, true},
        {"written again to the same size", [&](const QString& path) { TestSupport::WriteFile(path, other); }, false},
        {"written again, size and time kept",
         [&](const QString& path) {
             const std::filesystem::path file(QFile::encodeName(path).toStdString());
             const auto time = std::filesystem::last_write_time(file);
             TestSupport::WriteFile(path, other);
             std::filesystem::last_write_time(file, time);
         },
         false},
        {"cut short", [&](const QString& path) { TestSupport::WriteFile(path, first.left(10)); }, false},
        {"removed", [](const QString& path) { QFile::remove(path); }, false},
    };
    for (const Case& c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("tags"));
        TestSupport::WriteFile(path, first);
        const std::shared_ptr<const TagIndex> index = ReadIndex(path);
        c.change(path);
        TagInfo info;
        EXPECT_EQ(index->Details(1, info), c.readable) << c.what;
        EXPECT_EQ(info.lineText, c.readable ? QStringLiteral("int two;") : QString()) << c.what;
        // What the index holds stays whatever happens to the file.
        EXPECT_EQ(std::make_pair(index->File(1), index->Line(1)), std::make_pair(QStringLiteral("a.c"), 2)) << c.what;
        EXPECT_EQ(index->Named(QStringLiteral("two"), 1).front().lineText, info.lineText) << c.what;
    }
}

} // namespace
