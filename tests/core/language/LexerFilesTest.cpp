// Reading and saving language files, with their call-tip and field-completion files.
#include "core/language/LexerMap.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"
#include "tests/support/LexerTestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

using LexerTest::LanguageFolder;
using TestSupport::MessageCapture;

// Writes small language files into a temporary folder, loads them through the settings object and
// checks what arrives in the global LexerMap. The save tests change the entry in memory, write it
// and read the file again, which shows what a language file can carry back. The remaining tests
// cover file naming, broken or absent files and the two linked kinds of file, for call tips and
// field completions. Several inputs repeat a key on purpose, because which of the repeats wins
// differs from element to element.
const QByteArray FullBody = R"(    <Options>
        <Comments>
            <SingleLine value="//" />
            <Block open="/*" close="*/" />
        </Comments>
        <Extention value="c;h" />
        <HelpFile value="c.chm" />
        <Misc registExt="Y" tabSize="8" replaceTabBySpaces="Y" enableSmartIndent="N" showLastFoldLine="N" />
    </Options>
    <Properties>
        <Property name="fold" value="1" />
        <Property name="fold" value="0" />
        <Property name="fold.comment" value="1" />
    </Properties>
    <Keywords>
        <Keyword id="0" value="int char" />
        <Keyword id="0" value="int char void" />
        <Keyword id="8" value="last" />
        <Keyword id="9" value="ninth" />
        <Keyword id="-1" value="negative" />
    </Keywords>
)";

// Puts the body inside a root element with the fixed id 3 and description. Tests expect these two
// back, even after a save with other values in memory.
QByteArray LexerFile(const QByteArray& body)
{
    return "<?xml version=\"1.0\" ?>\n<Lexer id=\"3\" desc=\"C language\">\n" + body + "</Lexer>\n";
}

TEST(LexerFiles, ReadsEveryPartOfALanguage)
{
    LanguageFolder folder;
    folder.Write("Lexers/C.xml", LexerFile(FullBody));
    folder.settings.LoadLexer("C");
    const LexerInfo& c = LexerMap["C"];
    EXPECT_EQ(c.GetName(), "C");
    EXPECT_EQ(c.lexerId, 3);
    EXPECT_EQ(c.description, "C language");
    EXPECT_EQ(c.commentLine, "//");
    EXPECT_EQ(c.commentBlockStart, "/*");
    EXPECT_EQ(c.commentBlockEnd, "*/");
    EXPECT_EQ(c.extensions, "c;h");
    EXPECT_EQ(c.helpFile, "c.chm");
    EXPECT_TRUE(c.registerExtensions);
    EXPECT_EQ(c.tabSize, 8);
    EXPECT_TRUE(c.replaceTabBySpaces);
    EXPECT_FALSE(c.enableSmartIndent);
    EXPECT_FALSE(c.showLastFoldLine);
    // For a repeated property the first element wins, so "fold" reads as 1 and not 0.
    EXPECT_EQ(c.properties, (std::map<QString, QString>{{"fold", "1"}, {"fold.comment", "1"}}));
    // Keywords go the other way: the later element with id 0 replaces the earlier one.
    EXPECT_EQ(c.GetKeywords(0), "int char void");
    EXPECT_EQ(c.GetKeywords(8), "last");
    // The file has elements for 9 and -1, but both lie outside the keyword sets and read as empty.
    EXPECT_EQ(c.GetKeywords(9), "");
    EXPECT_EQ(c.GetKeywords(-1), "");
}

// A root element without children is still a valid language. What it leaves out gets the defaults:
// a tab of 4, smart indent and the last fold line on, and no comment marks.
TEST(LexerFiles, LanguageWithoutOptionsGetsDefaults)
{
    LanguageFolder folder;
    folder.Write("Lexers/Plain.xml", "<Lexer id=\"1\" />");
    folder.settings.LoadLexer("Plain");
    const LexerInfo& plain = LexerMap["Plain"];
    EXPECT_EQ(plain.lexerId, 1);
    EXPECT_EQ(plain.tabSize, 4);
    EXPECT_TRUE(plain.enableSmartIndent);
    EXPECT_TRUE(plain.showLastFoldLine);
    EXPECT_TRUE(plain.commentLine.isEmpty());
    EXPECT_TRUE(plain.commentBlockStart.isEmpty());
}

// A tab no view can show (none, negative, wider than any line) reads as the default width.
TEST(LexerFiles, TabSizesOutsideWhatAViewShowsReadAsTheDefault)
{
    struct Case { const char* tabSize; int read; };
    // Widths from 1 to 256 are kept and the rest become 4, so 256 and 257 sit on either side of
    // the limit. 2147483648 is one more than a 32-bit int can hold.
    const Case cases[] = {{"0", 4}, {"-1", 4}, {"2147483648", 4}, {"100000", 4}, {"1", 1}, {"256", 256}, {"257", 4}};
    for (const Case& c : cases) {
        // A new folder for each row, so a value read in one case cannot satisfy the next.
        LanguageFolder folder;
        folder.Write("Lexers/C.xml", LexerFile(QByteArray("    <Options><Misc tabSize=\"") + c.tabSize + "\" /></Options>\n"));
        folder.settings.LoadLexer("C");
        EXPECT_EQ(LexerMap["C"].tabSize, c.read) << c.tabSize;
    }
}

TEST(LexerFiles, FileNamesUpToTheFirstDotNameTheLanguage)
{
    LanguageFolder folder;
    folder.WriteLexer("C.xml", "c");
    folder.WriteLexer("c.xml", "c;h");
    folder.WriteLexer("Batch.old.xml", "bat");
    folder.Write("Lexers/notes.txt", "not a language");
    folder.Write("Lexers/sub/Ruby.xml", "<Lexer id=\"22\" />");
    MessageCapture messages;
    folder.settings.LoadLexers();
    EXPECT_TRUE(messages.Texts().isEmpty());
    // Five files give two languages: C.xml and c.xml name the same one regardless of case,
    // Batch.old.xml is Batch, notes.txt is no XML file and the subfolder is not searched.
    ASSERT_EQ(LexerMap.size(), 2u);
    EXPECT_NE(FindLexer("C"), nullptr);
    // The lookup ignores case, while GetName keeps the spelling of the file name.
    EXPECT_EQ(FindLexer("batch")->GetName(), "Batch");
    EXPECT_EQ(FindLexer("Ruby"), nullptr);

    // The language goes back into the file it came from.
    FindLexer("Batch")->extensions = "bat;cmd";
    // The save has to find Batch.old.xml again. Building the path from the language name would
    // give Batch.xml, which does not exist.
    folder.settings.SaveLexer("Batch");
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_TRUE(TestSupport::ReadFile(folder.Path() + "/Lexers/Batch.old.xml").contains("bat;cmd"));
}

TEST(LexerFiles, BadFilesAreReportedOnceAndTheRestLoads)
{
    LanguageFolder folder;
    folder.WriteLexer("Good.xml", "good");
    folder.Write("Lexers/Broken.xml", "<Lexer id=\"3\"><Options></Lexer>");
    folder.Write("Lexers/Empty.xml", "");
    // Placed in the map beforehand to show that a file that fails to parse leaves an existing
    // entry as it was.
    LexerMap["Broken"].extensions = "kept";
    MessageCapture messages;
    folder.settings.LoadLexers();
    // One box lists every broken file, and the log keeps each.
    ASSERT_EQ(messages.Texts().size(), 1);
    const QString log = QString::fromUtf8(TestSupport::ReadFile(LogFilePath()));
    for (const QString name : {"Broken.xml", "Empty.xml"}) {
        const QString line = "Failed to load lexer file: " + folder.Path() + "/Lexers/" + name;
        // The line must be followed by a line break or end the message, so that a path with
        // further text after it does not match.
        EXPECT_TRUE(messages.Texts()[0].contains(line + "\n") || messages.Texts()[0].endsWith(line)) << name.toStdString();
        EXPECT_TRUE(log.contains(line)) << name.toStdString();
    }
    EXPECT_EQ(LexerMap["Broken"].extensions, "kept");
    EXPECT_NE(FindLexerByExtension("good"), nullptr);

    MessageCapture missing;
    folder.settings.LoadLexer("Absent");
    folder.settings.SaveLexer("Absent");
    // Loading and saving an absent language give the same message, one each, hence the list of two
    // equal lines.
    EXPECT_EQ(missing.Texts(), QStringList(2, "Cannot locate lexer file: " + folder.Path() + "/Lexers/Absent.xml"));
    EXPECT_EQ(FindLexer("Absent"), nullptr);
}

TEST(LexerFiles, SaveWritesOnlyExistingEditableElements)
{
    LanguageFolder folder;
    const QString path = folder.Write("Lexers/C.xml", LexerFile(FullBody));
    folder.settings.LoadLexer("C");
    LexerInfo& c = LexerMap["C"];
    // The id and description are changed in memory to show that a save does not write them: the
    // file keeps id 3 and "C language".
    c.lexerId = 99;
    c.description = "changed";
    c.commentLine = "#";
    c.extensions = "c;h;inc";
    c.helpFile = FileNameFromBytes("/docs/c\xFF.chm");  // a name that is not UTF-8 keeps its bytes
    c.tabSize = -1;
    c.enableSmartIndent = true;
    c.SetKeywords("int long", 0);
    // The file has no Keyword element with id 3 and a save adds none, so this text is dropped. The
    // same holds for new.property below.
    c.SetKeywords("never saved", 3);
    c.properties["fold"] = "0";
    c.properties["new.property"] = "1";
    // Erasing the entry does not remove its element from the file. The element stays and gets an
    // empty value.
    c.properties.erase("fold.comment");
    MessageCapture messages;
    folder.settings.SaveLexer("C");
    EXPECT_TRUE(messages.Texts().isEmpty());

    const QByteArray text = TestSupport::ReadFile(path);
    EXPECT_TRUE(text.contains("id=\"3\" desc=\"C language\""));
    // -1 is written as an unsigned 32-bit number, 4294967295.
    EXPECT_TRUE(text.contains("tabSize=\"4294967295\""));
    // Elements with ids outside the keyword sets are not read into memory, and the save must leave
    // them in the file as they were.
    EXPECT_TRUE(text.contains("<Keyword id=\"9\" value=\"ninth\" />"));
    EXPECT_TRUE(text.contains("<Keyword id=\"-1\" value=\"negative\" />"));
    EXPECT_FALSE(text.contains("never saved"));
    EXPECT_FALSE(text.contains("new.property"));

    // Emptying the map makes sure the values below come from the file and not from the changed
    // entry.
    LexerMap.clear();
    folder.settings.LoadLexer("C");
    const LexerInfo& reread = LexerMap["C"];
    EXPECT_EQ(reread.lexerId, 3);
    EXPECT_EQ(reread.commentLine, "#");
    EXPECT_EQ(reread.extensions, "c;h;inc");
    EXPECT_EQ(FileNameToBytes(reread.helpFile), "/docs/c\xFF.chm");
    EXPECT_EQ(reread.tabSize, 4);   // 4294967295 is no tab a view can show: read as the default
    EXPECT_TRUE(reread.enableSmartIndent);
    EXPECT_EQ(reread.GetKeywords(0), "int long");
    EXPECT_EQ(reread.GetKeywords(8), "last");
    // Both "fold" elements take the stored value; the dropped property is written empty.
    EXPECT_EQ(reread.properties, (std::map<QString, QString>{{"fold", "0"}, {"fold.comment", ""}}));
}

TEST(LexerFiles, CallTipsFirstPatternWinsAndCharactersWithoutFile)
{
    LanguageFolder folder;
    // The raw string needs a delimiter, here x, because a pattern ends in a bracket and a quote,
    // which would close a plain raw string.
    folder.Write("CallTips/c.xml", R"x(<CallTips>
        <CallTip funcName="strlen" funcPattern="size_t strlen(const char *s)" />
        <CallTip funcName="strlen" funcPattern="second" />
        <CallTip funcName="puts" funcPattern="int puts(const char *s)" />
    </CallTips>)x");
    folder.WriteLexer("C.xml", "c", R"x(<CallTip paramOpen="(" paramSep="," paramClose=")" callTipFile="c.xml" />)x");
    folder.WriteLexer("Go.xml", "go", R"(<CallTip paramOpen="[" paramSep=";" paramClose="]" />)");
    MessageCapture messages;
    folder.settings.LoadLexers();
    EXPECT_TRUE(messages.Texts().isEmpty());
    const CallTipDef& c = LexerMap["C"].callTips;
    // For a function listed twice the first pattern is kept, so "second" does not appear.
    EXPECT_EQ(c.tips, (std::map<QString, QString>{{"strlen", "size_t strlen(const char *s)"},
                                                   {"puts", "int puts(const char *s)"}}));
    // The bracket and separator characters belong to the language file, so they are read even when
    // no call-tip file is named. That case is no error and leaves the tips empty.
    const CallTipDef& go = LexerMap["Go"].callTips;
    EXPECT_EQ(go.paramOpen + go.paramSep + go.paramClose, "[;]");
    EXPECT_TRUE(go.tips.empty());
}

TEST(LexerFiles, FieldCompletionFilesAreReadOnceAndRetriedWhenBroken)
{
    LanguageFolder folder;
    const QString shared = folder.Write("AutoCompletions/shared.xml", R"(<FieldAutoCompletions>
        <FieldAutoCompletion scope="Math" fields="sqrt;abs;PI;abs;;floor" />
        <FieldAutoCompletion scope="Math" fields="ignored" />
    </FieldAutoCompletions>)");
    folder.Write("AutoCompletions/wrong.xml", "<Other />");
    // The separator "." appears twice. The first file keeps it, yet the second is still opened,
    // which is why other.xml shows up among the messages.
    const QByteArray uses = R"(<AutoCompletions>
        <AutoCompletion separator="." autoCompFile="shared.xml" />
        <AutoCompletion separator="." autoCompFile="other.xml" />
        <AutoCompletion separator=":" autoCompFile="missing.xml" />
        <AutoCompletion separator="#" autoCompFile="wrong.xml" />
    </AutoCompletions>)";
    folder.WriteLexer("A.xml", "a", uses);
    MessageCapture messages;
    folder.settings.LoadLexer("A");
    // With the file gone, the second language can get its content just from the cache; a second
    // read would add a message about shared.xml.
    QFile::remove(shared);
    folder.WriteLexer("B.xml", "b", uses);
    folder.settings.LoadLexer("B");

    const QString missing = "Failed to load auto-completion file: " + folder.Path() + "/AutoCompletions/missing.xml";
    const QString other = "Failed to load auto-completion file: " + folder.Path() + "/AutoCompletions/other.xml";
    // The same three messages appear for A and again for B, because a file that failed is not
    // cached and is tried anew for the next language.
    EXPECT_EQ(messages.Headlines(), QStringList({other, missing, "Wrong format auto-completion file: wrong.xml",
                                             other, missing, "Wrong format auto-completion file: wrong.xml"}));
    const FieldCompletionContent* content = FindFieldCompletionFile("shared.xml");
    ASSERT_NE(content, nullptr);
    // The repeated "abs" and the empty item between the two semicolons disappear, leaving four
    // names of six parts. The second element for "Math" adds nothing.
    EXPECT_EQ(content->at("Math"), (std::set<QString>{"PI", "abs", "floor", "sqrt"}));
    EXPECT_EQ(FindFieldCompletionFile("wrong.xml"), nullptr);
    // A separator keeps its file name even when that file could not be loaded.
    EXPECT_EQ(LexerMap["B"].fieldCompletion.separators,
              (std::map<QString, QString>{{".", "shared.xml"}, {":", "missing.xml"}, {"#", "wrong.xml"}}));
}

} // namespace
