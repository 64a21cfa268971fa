// Colour themes: colour parsing, load and save round trip, failures and import of the foreign format.
#include "core/language/LexerMap.h"
#include "core/language/StyleList.h"
#include "core/types/ScintillaLimits.h"
#include "core/util/Log.h"
#include "tests/support/LexerTestSupport.h"

#include <gtest/gtest.h>

namespace {

using LexerTest::LanguageFolder;
using TestSupport::MessageCapture;

// Checks that colour themes are read into the style lists of the global LexerMap and written back
// to their XML files without disturbing what they do not cover. Apart from the colour conversion
// test, each test writes files into a LanguageFolder, runs the theme calls of its settings and
// examines the lists; tests of saving change styles, save, and load again. The text below is the
// shared input. It mixes full styles with empty, missing and unset values, and tests depend on its
// ids, its order and its exact wording.
const QByteArray Theme = R"(<?xml version="1.0" ?>
<Lexers>
    <Lexer name="TextEditor" id="0">
        <Style name="Default" id="32">
            <Color fg="00000000" bg="00FFFFFF" fillEol="N" alpha="0" />
            <Font name="DejaVu Sans Mono" size="10" style="0" />
        </Style>
        <Style name="Caret" id="428">
            <Color fg="000000FF" bg="00FF0000" fillEol="N" alpha="40" />
        </Style>
    </Lexer>
    <Lexer name="C" id="3">
        <Style name="Default" id="0">
            <Color fg="" bg="" fillEol="N" alpha="0" />
            <Font name="Default" size="" style="0" />
        </Style>
        <Style name="" id="1">
            <Color fg="00111111" />
        </Style>
        <Style name="Keyword" id="5">
            <Color fg="000000FF" bg="7FFFFFFF" fillEol="Y" alpha="0" />
            <Font name="Default" size="12" style="1" />
        </Style>
        <Style name="No Color" id="6" />
    </Lexer>
</Lexers>
)";

// The file writes red first, while the program keeps red in the lowest byte, so parsing swaps the
// outer bytes: "00123456" has red 12, green 34 and blue 56 and becomes 0x563412. Text without hex
// digits gives 0, which is black and not the unset colour.
TEST(Theme, ColorsAreRedGreenBlueInTheFile)
{
    struct Case { const char* text; int value; };
    const Case cases[] = {
        {"0000FF", 0xFF0000},       // blue: third byte in memory
        {"FF0000", 0x0000FF},
        {"00123456", 0x563412},
        {"FFFFFFFF", UnsetColor},   // overflow clamps, as a 32-bit long does
        {"7FFFFFFF", UnsetColor},
        {"zz", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseThemeColor(QString::fromLatin1(c.text)), c.value) << c.text;
    EXPECT_FALSE(IsColorSet(UnsetColor));
    // Formatting swaps the bytes back and pads to eight digits, so 0xFF0000 becomes "000000FF".
    EXPECT_EQ(FormatThemeColor(0xFF0000), "000000FF");
    // The unset colour is written as the text that parses back to it; otherwise a save would turn
    // it into a real colour.
    EXPECT_EQ(FormatThemeColor(UnsetColor), "7FFFFFFF");
}

TEST(Theme, LoadCreatesStyleOnlyEntriesAndKeepsLanguages)
{
    LanguageFolder folder;
    folder.WriteLexer("C.xml", "c");
    folder.WriteLexer("Go.xml", "go");
    folder.Write("Themes/Light.xml", Theme);
    folder.settings.LoadLexers();
    // Go is absent from the theme. Its one style shows below that loading replaces the lists the
    // theme names and leaves the rest.
    LexerMap["Go"].styles.Add(ItemStyle{});
    MessageCapture messages;
    ASSERT_TRUE(folder.settings.LoadTheme("Light"));
    EXPECT_TRUE(messages.Texts().isEmpty());

    const LexerInfo& editor = LexerMap["TextEditor"];
    // The entry was made by the theme alone. No language file gave it a name, so GetName is empty
    // although its key is "TextEditor".
    EXPECT_TRUE(editor.GetName().isEmpty());
    ASSERT_EQ(editor.styles.Count(), 2);
    EXPECT_EQ(editor.styles.ItemAt(0).fontName, "DejaVu Sans Mono");
    EXPECT_EQ(editor.styles.ItemAt(0).fontSize, 10);
    EXPECT_EQ(editor.styles.ItemAt(1).foreground, 0xFF0000);
    EXPECT_EQ(editor.styles.ItemAt(1).alpha, 40);
    EXPECT_EQ(editor.styles.ItemAt(1).fontStyle, -1);   // no "Font" element

    CStyleList& c = LexerMap["C"].styles;
    EXPECT_EQ(c.GetName(), "C");
    ASSERT_EQ(c.Count(), 3);                            // the nameless style is skipped
    // An empty "fg" attribute gives -1, the same as a missing Color element, whereas unreadable
    // text such as "zz" parses to 0. An empty size gives 0.
    EXPECT_EQ(c.ItemAt(0).foreground, -1);
    EXPECT_EQ(c.ItemAt(0).fontSize, 0);
    EXPECT_FALSE(IsColorSet(c.FindById(5)->background));
    EXPECT_TRUE(c.FindById(5)->fillEol);
    EXPECT_EQ(c.FindByName("No Color")->foreground, -1);
    // Style names are compared with their case, unlike the language names and extensions of the
    // lexer lookup.
    EXPECT_EQ(c.FindByName("keyword"), nullptr);
    EXPECT_EQ(LexerMap["Go"].styles.Count(), 1);        // not in the theme: kept
    EXPECT_EQ(LexerMap["C"].extensions, "c");           // the language itself is kept
}

TEST(Theme, SaveRoundTripWritesEachStyleIntoItsOwnElement)
{
    LanguageFolder folder;
    const QString path = folder.Write("Themes/Light.xml", Theme);
    ASSERT_TRUE(folder.settings.LoadTheme("Light"));
    CStyleList& c = LexerMap["C"].styles;
    c.FindById(0)->foreground = 0x00FF00;
    c.FindById(0)->fontSize = 0;
    c.FindById(5)->background = 0x123456;
    c.FindById(5)->fontStyle = 2;
    c.FindById(5)->fontName.clear();                    // unset: the file keeps its name
    // This style has no element in the theme file. Saving fills in elements that are already
    // there, so the style is not written, and the count after reloading is three and not four.
    ItemStyle added;
    added.id = 7;
    added.name = "Added";
    added.foreground = 0x0000FF;
    c.Add(added);
    // Unsetting a colour that the file has set must overwrite the old "00FF0000" with "7FFFFFFF";
    // skipping the attribute would bring the old colour back on the next load.
    LexerMap["TextEditor"].styles.FindById(428)->background = UnsetColor;

    MessageCapture messages;
    ASSERT_TRUE(folder.settings.SaveTheme("Light"));
    EXPECT_TRUE(messages.Texts().isEmpty());
    const QByteArray text = TestSupport::ReadFile(path);
    // This is the Caret element: its foreground and alpha are unchanged, and only the background
    // differs from the input.
    EXPECT_TRUE(text.contains(R"(<Color fg="000000FF" bg="7FFFFFFF" fillEol="N" alpha="40" />)")) << text.constData();
    EXPECT_TRUE(text.contains(R"(<Style name="" id="1">)"));
    EXPECT_TRUE(text.contains(R"(<Color fg="00111111" />)"));   // the nameless element is left alone
    EXPECT_FALSE(text.contains("Added"));

    // Clearing the map makes sure the values below come from the file and not from memory. It also
    // destroys the list that c refers to, so c must not be used from here on.
    LexerMap.clear();
    ASSERT_TRUE(folder.settings.LoadTheme("Light"));
    CStyleList& reread = LexerMap["C"].styles;
    ASSERT_EQ(reread.Count(), 3);
    EXPECT_EQ(reread.FindById(0)->foreground, 0x00FF00);
    EXPECT_EQ(reread.FindById(0)->fontSize, 0);
    EXPECT_EQ(reread.FindById(5)->foreground, 0xFF0000);
    EXPECT_EQ(reread.FindById(5)->background, 0x123456);
    EXPECT_EQ(reread.FindById(5)->fontStyle, 2);
    // The name was cleared in memory before saving, so this one can only be the name the file
    // kept.
    EXPECT_EQ(reread.FindById(5)->fontName, "Default");
    EXPECT_EQ(reread.FindById(5)->fontSize, 12);
    EXPECT_EQ(LexerMap["TextEditor"].styles.FindById(428)->background, UnsetColor);
}

TEST(Theme, SwitchLoadsTheNewThemeIntoTheSameEntries)
{
    LanguageFolder folder;
    folder.Write("Themes/Light.xml", Theme);
    QByteArray dark = Theme;
    // The text "00FFFFFF" occurs once in the theme, as the editor's default background. 202020
    // reads the same in either byte order, so the expected value needs no swap.
    dark.replace("00FFFFFF", "00202020");
    folder.Write("Themes/Dark.xml", dark);
    folder.settings.SetTheme("Light");
    EXPECT_EQ(LexerMap["TextEditor"].styles.FindById(32)->background, 0xFFFFFF);
    folder.settings.SetTheme("Dark");
    EXPECT_EQ(folder.settings.GetThemeName(), "Dark");
    EXPECT_EQ(LexerMap["TextEditor"].styles.FindById(32)->background, 0x202020);

    MessageCapture messages;
    // A switch to a missing theme gives one message and still changes the theme name, but the
    // styles stay those of Dark.
    folder.settings.SetTheme("Absent");
    EXPECT_EQ(messages.Texts().size(), 1);
    EXPECT_EQ(folder.settings.GetThemeName(), "Absent");
    EXPECT_EQ(LexerMap["TextEditor"].styles.FindById(32)->background, 0x202020);

    folder.settings.stylesChanged = true;
    // SaveTheme writes to the theme it is given, here Dark, although the current name is Absent. A
    // successful save also resets stylesChanged.
    EXPECT_TRUE(folder.settings.SaveTheme("Dark"));
    EXPECT_FALSE(folder.settings.stylesChanged);
}

TEST(Theme, StylesFollowTheirIdsWhenTheFileWasReordered)
{
    LanguageFolder folder;
    const QString path = folder.Write("Themes/T.xml", Theme);
    ASSERT_TRUE(folder.settings.LoadTheme("T"));
    // The file is edited by hand while the program runs: the two styles swap places.
    QByteArray edited = Theme;
    // Both positions are taken before the text is changed. Default stands before Keyword, so
    // removing the Keyword block does not shift def, and the block can be put back there.
    const qsizetype def = edited.indexOf(R"(<Style name="Default" id="0">)");
    const qsizetype keyword = edited.indexOf(R"(<Style name="Keyword" id="5">)");
    // The 8 is the length of "</Style>", so the block includes its closing tag.
    const qsizetype keywordEnd = edited.indexOf("</Style>", keyword) + 8;
    const QByteArray keywordBlock = edited.mid(keyword, keywordEnd - keyword);
    edited.remove(keyword, keywordEnd - keyword);
    edited.insert(def, keywordBlock + "\n        ");
    folder.Write("Themes/T.xml", edited);

    // The list in memory still has the old order, Default before Keyword. If saving paired styles
    // with elements by position, these two colours would end up swapped in the file.
    LexerMap["C"].styles.FindById(0)->foreground = 0x0000AA;
    LexerMap["C"].styles.FindById(5)->foreground = 0x00BB00;
    ASSERT_TRUE(folder.settings.SaveTheme("T"));
    LexerMap.clear();
    ASSERT_TRUE(folder.settings.LoadTheme("T"));
    EXPECT_EQ(LexerMap["C"].styles.FindById(0)->foreground, 0x0000AA);
    EXPECT_EQ(LexerMap["C"].styles.FindById(5)->foreground, 0x00BB00);
    (void)path;
}

TEST(Theme, BadThemeFilesAreReportedAndChangeNothing)
{
    LanguageFolder folder;
    folder.Write("Themes/Broken.xml", "<Lexers><Lexer name=\"C\"></Lexers>");
    folder.Write("Themes/Other.xml", "<Styles />");
    // This style is what the failed loads must leave alone: a bad file has to be detected before
    // any list is emptied or any entry is created.
    LexerMap["C"].styles.Add(ItemStyle{});
    struct Case { const char* theme; const char* message; };
    const Case cases[] = {
        {"Absent", "Cannot locate theme file: "},
        {"Broken", "Failed to load theme file: "},
        {"Other", "Theme file corrupted: "},
    };
    for (const Case& c : cases) {
        // A new capture for each theme keeps the messages apart, so each row is compared with
        // exactly one headline.
        MessageCapture messages;
        EXPECT_FALSE(folder.settings.LoadTheme(c.theme));
        const QString path = folder.Path() + "/Themes/" + c.theme + ".xml";
        EXPECT_EQ(messages.Headlines(), QStringList(QString::fromLatin1(c.message) + path)) << c.theme;
    }
    EXPECT_EQ(LexerMap["C"].styles.Count(), 1);
    EXPECT_EQ(LexerMap.size(), 1u);

    MessageCapture messages;
    // Saving reads the existing file first, so a file that does not parse makes the save fail too,
    // with its own message. A missing file gives the same message as in loading.
    EXPECT_FALSE(folder.settings.SaveTheme("Broken"));
    EXPECT_FALSE(folder.settings.SaveTheme("Absent"));
    EXPECT_EQ(messages.Headlines(), QStringList({"Failed to save theme file: " + folder.Path() + "/Themes/Broken.xml",
                                             "Cannot locate theme file: " + folder.Path() + "/Themes/Absent.xml"}));
}

// A style whose id no user of its list takes (Scintilla's styles 0 to 255 for a language; styles,
// indicators, markers and the editor's colours for "TextEditor"; indicators for "InstantHighlight"; markers
// for "LineMarker") is skipped and logged with the file; the rows around it load, and so does the theme.
TEST(Theme, StylesWithIdsTheirListCannotTakeAreSkippedAndLogged)
{
    // The rows probe the edges of each list's ranges: 255 is taken for a language and 256 is not,
    // and for "TextEditor" 235 and 331 are taken while 236 and 332 are not. The text must be a
    // whole number that fits an int: 2147483648 is one too large and "12abc" has trailing letters,
    // but blanks around " 7 " are accepted.
    struct Case { const char* list; const char* id; bool taken; };
    const Case cases[] = {
        {"C", "-1", false},          {"C", "256", false},       {"C", "2147483648", false},
        {"C", "abc", false},         {"C", "12abc", false},     {"C", "-2147483649", false},
        {"C", "255", true},          {"C", " 7 ", true},        {"TextEditor", "199", true},
        {"TextEditor", "235", true}, {"TextEditor", "236", false}, {"TextEditor", "331", true},
        {"TextEditor", "332", false}, {"TextEditor", "431", true}, {"TextEditor", "500", false},
        {"InstantHighlight", "32", false}, {"InstantHighlight", "210", true}, {"LineMarker", "299", false},
        {"LineMarker", "331", true},
    };
    for (const Case& c : cases) {
        LanguageFolder folder;
        // Rows around it that every list takes: markers for the line markers, else indicator-sized numbers.
        const bool markers = QByteArray(c.list) == "LineMarker";
        const QByteArray before = markers ? "300" : "210";
        const QByteArray after = markers ? "301" : "211";
        const QString path = folder.Write(
            "Themes/Odd.xml", QByteArray("<Lexers>\n    <Lexer name=\"") + c.list + "\">\n"
                                  "        <Style name=\"Before\" id=\"" + before + "\"><Color fg=\"000000FF\" /></Style>\n"
                                  "        <Style name=\"Odd\" id=\"" + c.id + "\"><Color fg=\"00FF0000\" /></Style>\n"
                                  "        <Style name=\"After\" id=\"" + after + "\"><Color fg=\"0000FF00\" /></Style>\n"
                                  "    </Lexer>\n</Lexers>\n");
        QStringList logged;
        SetLogLineSink([&logged](int, const QString& line) { logged << line; });
        MessageCapture messages;
        const bool loaded = folder.settings.LoadTheme("Odd");
        // The sink holds a reference to the local list, so it is removed before the assertion. A
        // failing ASSERT_TRUE returns from the test at once and would leave the sink pointing at a
        // destroyed list.
        SetLogLineSink(nullptr);
        ASSERT_TRUE(loaded) << c.list << " " << c.id;
        EXPECT_TRUE(messages.Texts().isEmpty());
        CStyleList& styles = LexerMap[c.list].styles;
        EXPECT_EQ(styles.FindByName("Odd") != nullptr, c.taken) << c.list << " " << c.id;
        // Only lines that mention the theme's path are counted, so unrelated log lines cannot
        // disturb the result.
        EXPECT_EQ(logged.filter(path).size(), c.taken ? 0 : 1) << c.list << " " << c.id << logged.join('\n').toStdString();
        // Before and After make two; the style under test is the third when its id is taken. A
        // load that stopped at the bad row would lose After and give one.
        EXPECT_EQ(styles.Count(), c.taken ? 3 : 2) << c.list << " " << c.id;
    }
}

// Sizes beyond any screen and alphas beyond "no alpha" are read as the largest that is taken, and logged.
TEST(Theme, FontSizesAndAlphasAreBounded)
{
    LanguageFolder folder;
    const QString path = folder.Write("Themes/Odd.xml", R"(<Lexers><Lexer name="C">
        <Style name="Huge" id="1"><Color alpha="-5" /><Font name="Mono" size="2147483647" style="0" /></Style>
        <Style name="Plain" id="2"><Color alpha="256" /><Font name="Mono" size="12" style="0" /></Style>
        <Style name="Bright" id="3"><Color alpha="100000" /></Style>
    </Lexer></Lexers>)");
    QStringList logged;
    SetLogLineSink([&logged](int, const QString& line) { logged << line; });
    ASSERT_TRUE(folder.settings.LoadTheme("Odd"));
    SetLogLineSink(nullptr);
    const CStyleList& c = LexerMap["C"].styles;
    ASSERT_EQ(c.Count(), 3);
    EXPECT_EQ(c.ItemAt(0).fontSize, LargestFontSize);
    // A negative alpha is raised to 0, so the range is bounded at both ends.
    EXPECT_EQ(c.ItemAt(0).alpha, 0);
    EXPECT_EQ(c.ItemAt(1).fontSize, 12);
    EXPECT_EQ(c.ItemAt(1).alpha, ScintillaLimits::NoAlpha);
    EXPECT_EQ(c.ItemAt(2).alpha, ScintillaLimits::NoAlpha);
    // The two lines stem from Huge and Bright. The 256 of Plain is Scintilla's own value for no
    // alpha and the top of the range, so it is not reported.
    EXPECT_EQ(logged.filter(path).size(), 2) << logged.join('\n').toStdString();
}

TEST(Theme, ImportTakesFontsAndColorsOfKnownLanguagesOnly)
{
    LanguageFolder folder;
    folder.WriteLexer("C.xml", "c");
    folder.Write("Themes/Light.xml", Theme);
    folder.settings.LoadLexers();
    ASSERT_TRUE(folder.settings.LoadTheme("Light"));
    CStyleList& c = LexerMap["C"].styles;
    // The value differs from the 0 in the theme file, so the check for 33 below would catch an
    // import that rebuilt the style instead of changing its fonts and colours in place.
    c.FindById(5)->alpha = 33;
    const size_t entries = LexerMap.size();

    MessageCapture messages;
    ASSERT_TRUE(folder.settings.ImportTheme(TestSupport::FixturePath("languages/foreign-theme.xml")));
    EXPECT_TRUE(messages.Texts().isEmpty());
    EXPECT_EQ(LexerMap.size(), entries);                // "cobol" is not created
    const ItemStyle& def = *c.FindById(0);
    EXPECT_EQ(def.foreground, 0x332211);
    EXPECT_EQ(def.background, 0xFFFFFF);
    EXPECT_EQ(def.fontName, "Mono");
    EXPECT_EQ(def.fontSize, 11);
    const ItemStyle& keyword = *c.FindById(5);
    // The name, the alpha and the fill flag are not part of what an import takes, so they keep
    // their values from before.
    EXPECT_EQ(keyword.name, "Keyword");
    EXPECT_EQ(keyword.foreground, 0xFF0000);
    EXPECT_EQ(keyword.background, UnsetColor);          // no "bgColor": kept
    EXPECT_EQ(keyword.fontStyle, 1);
    EXPECT_EQ(keyword.fontName, "");                    // missing attribute: empty
    EXPECT_EQ(keyword.alpha, 33);
    EXPECT_TRUE(keyword.fillEol);
    EXPECT_EQ(c.FindById(99), nullptr);

    MessageCapture bad;
    // Light.xml loads well as a theme of the program, but the import expects the foreign format
    // and reports it as corrupted. The two formats cannot be used in place of each other.
    EXPECT_FALSE(folder.settings.ImportTheme(folder.Path() + "/Themes/Light.xml"));
    EXPECT_FALSE(folder.settings.ImportTheme(folder.Path() + "/none.xml"));
    EXPECT_EQ(bad.Texts(), QStringList({"Theme file corrupted: " + folder.Path() + "/Themes/Light.xml",
                                        "Cannot locate theme file: " + folder.Path() + "/none.xml"}));
}

} // namespace
