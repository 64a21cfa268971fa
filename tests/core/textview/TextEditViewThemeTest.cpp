// Themes and languages applied to a text view, with the shipped language files and the Default theme.
#include "core/settings/AppSettings.h"
#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/language/StyleList.h"
#include "core/types/ScintillaLimits.h"
#include "core/textview/TextEditView.h"

#include "core/util/Log.h"
#include "tests/support/TestSupport.h"

#include <QImage>
#include <gtest/gtest.h>
#include <limits>

namespace {

using Sci = QsciScintillaBase;

// The shipped languages and the Default theme, loaded from the build folder's data.
class ThemedView : public ::testing::Test {
protected:
    // Runs before each test's own body, and the view is not attached here. A test can therefore
    // change settings or theme items first and see what a view makes of them when it is attached.
    void SetUp() override
    {
        settings.LoadLexers();
        settings.SetTheme(QStringLiteral("Default"));
    }

    void Attach()
    {
        view.Create();
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
    }
    // The style of the first character of the first occurrence of the text, or -1 when it does not
    // occur. The QString index is used as a Scintilla position, which counts bytes, so the text
    // before the match must be plain ASCII.
    int StyleAt(const QString& text)
    {
        const sptr_t at = view.GetText().indexOf(text);
        return at < 0 ? -1 : static_cast<int>(view.SendEditor(Sci::SCI_GETSTYLEAT, static_cast<uptr_t>(at)));
    }

    // The order matters at the end of a test: members are destroyed from the last to the first, so
    // the view and the document go while these settings are still installed.
    AppSettings settings;
    SettingsScope settingsScope{settings};
    CDocument doc{DocSaved, QString(), true};
    CTextEditView view;
};

TEST_F(ThemedView, HypertextLexerTakesHtmlAndPhpSettings)
{
    Attach();
    LexerInfo* php = FindLexer(QStringLiteral("PHP"));
    ASSERT_NE(php, nullptr);
    // Lexer 4 is Scintilla's hypertext lexer, which styles HTML and the PHP inside it together.
    // The PHP language therefore needs HTML's properties and keywords as well as its own, and the
    // checks below look for both.
    ASSERT_EQ(php->lexerId, 4);
    doc.SetLexer(php);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETLEXER), 4);
    EXPECT_EQ(view.GetProperty(QStringLiteral("fold.html")), QStringLiteral("1")); // from HTML
    view.SetText(QStringLiteral("<div><blink>\n<?php echo $name; ?>\n</div>\n"));
    view.Recolourise();
    EXPECT_EQ(StyleAt(QStringLiteral("div")), 1);         // a known tag: HTML's keywords
    EXPECT_EQ(StyleAt(QStringLiteral("blink")), 2);       // an unknown tag
    EXPECT_EQ(StyleAt(QStringLiteral("echo")), 121);      // PHP's keywords
    EXPECT_EQ(StyleAt(QStringLiteral("$name")), 123);
    const ItemStyle* keyword = php->styles.FindById(121);
    ASSERT_NE(keyword, nullptr);
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETFORE, 121), keyword->foreground);
    // Bit 0 of fontStyle is bold: a value of 3 gives 1 here, and a value of 2 gives 0.
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETBOLD, 121), (keyword->fontStyle & 1) ? 1 : 0);
}

TEST_F(ThemedView, EveryShippedLanguageNamesALexerScintillaKnows)
{
    Attach();
    for (auto& [name, lexer] : LexerMap) {
        if (lexer.GetName().isEmpty() || lexer.lexerId <= 1) // 1 is the plain-text lexer
            continue;
        view.SetLexerId(lexer.lexerId);
        // Asked with a null buffer, Scintilla returns the length of the name without its
        // terminating zero. The buffer is made one byte longer for that zero, which the truncation
        // then drops: "cpp" needs four bytes and ends as three.
        const sptr_t length = view.SendEditor(Sci::SCI_GETLEXERLANGUAGE, 0, sptr_t{0});
        QByteArray language(length + 1, '\0');
        view.SendEditor(Sci::SCI_GETLEXERLANGUAGE, 0, language.data());
        language.truncate(length);
        // An id that Scintilla has no lexer for shows up as the lexer named "null".
        EXPECT_NE(language, QByteArray("null")) << name.toStdString() << " lexer " << lexer.lexerId;
    }
}

TEST_F(ThemedView, ThemeItemsReachIndicatorsMarkersAndCaret)
{
    // Set before the view is attached, so the first styling already sees it. Turning it off
    // squares the highlights at 11 and 21 but must leave the matched tag at 9 round.
    settings.textView.highlightRoundBox = false;
    ItemStyle* tag = FindLexer(QStringLiteral("TextEditor"))->styles.FindById(209);
    ASSERT_NE(tag, nullptr);
    // Item ids from 200 up stand for indicators, so 209 is indicator 9. The alpha of 30 is there
    // to be overruled: the view is expected to keep 80 for this indicator whatever the theme says.
    tag->alpha = 30;
    Attach();
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETSTYLE, 9), Sci::INDIC_ROUNDBOX);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETSTYLE, 11), Sci::INDIC_STRAIGHTBOX);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETSTYLE, 21), Sci::INDIC_STRAIGHTBOX);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETALPHA, 9), 80);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETFORE, 9), tag->background);
    EXPECT_EQ(view.SendEditor(Sci::SCI_MARKERSYMBOLDEFINED, 24), Sci::SC_MARK_BOOKMARK);
    EXPECT_EQ(view.SendEditor(Sci::SCI_MARKERSYMBOLDEFINED, Sci::SC_MARKNUM_FOLDER), Sci::SC_MARK_BOXPLUS);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETCARETSTYLE), Sci::CARETSTYLE_LINE);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETCARETWIDTH), settings.textView.caretWidth);
    const ItemStyle* defaults = FindLexer(QStringLiteral("TextEditor"))->styles.FindById(32);
    ASSERT_NE(defaults, nullptr);
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETBACK, 0), defaults->background); // spread by STYLECLEARALL
}

// Every theme item with an alpha below opaque that paints on a line (a background or underline marker, an
// indicator) shows on its line, in every list the theme holds: the marked blank line looks unlike the blank
// line below it.
TEST_F(ThemedView, EveryTranslucentThemeItemShowsOnItsLine)
{
    Attach();
    view.resize(640, 240);
    view.show();
    view.SetText(QStringLiteral("caret\n                    \n                    \n"));
    const ScintillaCalls calls = view.Calls();
    // Grabs the viewport and cuts out one line, from the x of its first character to the right
    // edge. The margins are left out, so a sign drawn there cannot make two lines differ.
    const auto lineImage = [&](sptr_t line) {
        const sptr_t start = calls.PositionFromLine(line);
        const int x = calls.PointXFromPosition(start);
        const int height = static_cast<int>(view.SendEditor(Sci::SCI_TEXTHEIGHT, static_cast<uptr_t>(line)));
        const QImage shot = view.viewport()->grab().toImage();
        return shot.copy(x, calls.PointYFromPosition(start), view.viewport()->width() - x, height);
    };
    const sptr_t marked = calls.PositionFromLine(1);
    // As Line Marker does while it is on.
    view.ShowTranslucentMarkers(~static_cast<unsigned>(Sci::SC_MASK_FOLDERS));
    int checked = 0;
    for (auto& [name, lexer] : LexerMap) {
        for (const ItemStyle& item : lexer.styles) {
            // Ids from 300 up are markers and those from 200 up are indicators. Id 319 gives
            // marker 19; id 209 gives marker -91, which is out of range, and so counts as
            // indicator 9. The marker test has to come first, as it also decides which alpha
            // counts as opaque.
            const int marker = item.id - 300;
            const int indicator = item.id - 200;
            const bool isMarker = marker >= 0 && marker <= ScintillaLimits::LastMarker;
            // A marker's alpha of 256 and an indicator's of 255 are opaque.
            if (item.alpha <= 0 || item.alpha >= (isMarker ? ScintillaLimits::NoAlpha : ScintillaLimits::OpaqueAlpha))
                continue;
            if (isMarker) {
                const sptr_t symbol = view.SendEditor(Sci::SCI_MARKERSYMBOLDEFINED, static_cast<uptr_t>(marker));
                if (symbol != Sci::SC_MARK_BACKGROUND && symbol != Sci::SC_MARK_UNDERLINE)
                    continue; // a symbol in a margin
                calls.MarkerAdd(1, marker);
            } else if (indicator >= 0 && indicator <= ScintillaLimits::LastIndicator) {
                // A highlight of the document's, so the view keeps it.
                doc.AddHighlight(QString(20, u' '), indicator);
                calls.SetIndicatorCurrent(indicator);
                calls.IndicatorFillRange(marked, 20);
            } else {
                // Ids that are neither, such as the default style 32, have no mark to put on a
                // line.
                continue;
            }
            ++checked;
            EXPECT_NE(lineImage(1), lineImage(2)) << name.toStdString() << " item " << item.id << " alpha " << item.alpha;
            calls.MarkerDeleteAll(-1);
            calls.IndicatorClearRange(0, calls.Length());
        }
    }
    // Without a lower limit the test would also pass if the loop skipped each item.
    EXPECT_GE(checked, 15); // the line markers, the find header, the highlights and the matched tag
}

TEST_F(ThemedView, ViewOptionsHideAndShowMargins)
{
    Attach();
    settings.textView.showBookmark = false;
    settings.textView.showFold = false;
    settings.textView.showRightEdge = false;
    // Changing the settings does nothing to a view by itself; the options reach it with this call,
    // which is why it is repeated after the second change.
    view.ApplyViewOptions();
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 0), 0);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 2), 0);
    EXPECT_GE(view.SendEditor(Sci::SCI_GETMARGINWIDTHN, 1), settings.textView.lineNumberWidth);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETEDGEMODE), Sci::EDGE_NONE);
    settings.textView.showRightEdge = true;
    settings.textView.bgColorEdgeMode = true;
    view.ApplyViewOptions();
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETEDGEMODE), Sci::EDGE_BACKGROUND);
    EXPECT_EQ(view.SendEditor(Sci::SCI_GETEDGECOLUMN), settings.textView.rigtEdgeWidth);
}

TEST_F(ThemedView, DocumentFindsItsLanguageByName)
{
    struct Case {
        const char* path;
        const char* language;
    };
    // The two makefiles have no extension and are found by their whole name, in capitals as well
    // as in small letters; the others go by extension. A null language means that no lexer may be
    // found.
    const Case cases[] = {
        {"/src/GNUMAKEFILE", "Make"}, {"/src/makefile", "Make"}, {"/src/main.cpp", "CPP"},
        {"/src/page.php", "PHP"},     {"/src/notes.nosuchext", nullptr},
    };
    for (const Case& c : cases) {
        CDocument caseDoc(DocSaved, QString::fromLatin1(c.path), true);
        LexerInfo* lexer = caseDoc.GetLexer();
        const QString expected = c.language != nullptr ? QString::fromLatin1(c.language) : QString();
        EXPECT_EQ(lexer != nullptr ? lexer->GetName() : QString(), expected) << c.path;
    }
    CDocument phpDoc(DocSaved, QStringLiteral("/src/page.php"), true);
    phpDoc.GetLexer();
    EXPECT_EQ(phpDoc.GetLineComment(), QStringLiteral("//"));
    EXPECT_EQ(phpDoc.GetBlockCommentOpen(), QStringLiteral("/*"));
}

// The shipped Default theme with the default style's id 32 changed, in every list, to a number Scintilla
// has no style for: the start's reads go on, the rows are skipped and logged with the file, and a view
// still takes the language and the theme.
TEST(ThemeNumbers, AThemeWithStyleIdsOutsideScintillaStillStyles)
{
    // One id below Scintilla's range of 0 to 255, one just above it, one that is a step past the
    // largest int, and one that is not a number at all.
    for (const char* id : {"-1", "256", "2147483648", "x32"}) {
        TestSupport::TempAppFolder folder;
        const QString data = QStringLiteral(QUILLDEX_SOURCE_DIR "/data/");
        // The C files are the only language files put in the folder; together with the altered
        // theme they are what this round loads.
        for (const char* file : {"Lexers/C.xml", "Clips/C.xml", "CallTips/C.xml", "AutoCompletions/C.xml"})
            ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(file), TestSupport::ReadFile(data + file)));
        const QString theme = folder.FilePath("Themes/Default.xml");
        ASSERT_TRUE(TestSupport::WriteFile(
            theme, TestSupport::ReadFile(data + "Themes/Default.xml").replace(" id=\"32\"", QByteArray(" id=\"") + id + "\"")));
        // The map is global and may hold languages loaded by an earlier test, whose intact style
        // 32 would hide the skipped row.
        LexerMap.clear();
        QStringList logged;
        SetLogLineSink([&logged](int, const QString& line) { logged << line; });
        TestSupport::MessageCapture messages;
        AppSettings settings;
        const SettingsScope installed(settings);
        settings.LoadLexers();
        settings.SetTheme(QStringLiteral("Default"));
        // The sink writes to a local list, so it is taken out before that list goes out of scope.
        SetLogLineSink(nullptr);
        EXPECT_TRUE(messages.Texts().isEmpty()) << id;
        EXPECT_FALSE(logged.filter(theme).isEmpty()) << id;
        LexerInfo* c = FindLexer(QStringLiteral("C"));
        ASSERT_NE(c, nullptr);
        // The row is dropped as a whole, in the language's list and in the general one, and not
        // stored under some other number. Keyword style 5 further down shows that its neighbours
        // are still read.
        EXPECT_EQ(c->styles.FindById(32), nullptr) << id;
        EXPECT_EQ(FindLexer(QStringLiteral("TextEditor"))->styles.FindById(32), nullptr) << id;

        CDocument doc{DocSaved, QString(), true};
        CTextEditView view;
        view.Create();
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
        view.ApplyLanguage(c);
        const ItemStyle* keyword = c->styles.FindById(5);
        ASSERT_NE(keyword, nullptr);
        EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETFORE, 5), keyword->foreground) << id;
        // The view was declared after the document and is destroyed before it, so the document
        // lets go of its pointer first.
        doc.SetTextView(0, nullptr);
        LexerMap.clear();
    }
}

// Styles that reach a view by any road (a list the style pages edited, a script) with numbers Scintilla
// has no place for leave the view as it was.
TEST(ThemeNumbers, StylesOutsideScintillaLeaveTheViewAsItWas)
{
    CTextEditView view;
    view.Create();
    const sptr_t fore = view.SendEditor(Sci::SCI_STYLEGETFORE, 0);
    const sptr_t indicator = view.SendEditor(Sci::SCI_INDICGETFORE, 0);
    // As style ids, -1 and 256 lie just outside the range. 236 is a valid style but would be
    // indicator 36, past the last one. The two extremes are there for the arithmetic: taking 200
    // from the smallest int would overflow.
    for (int id : {-1, 256, 236, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()}) {
        ItemStyle style;
        style.id = id;
        style.foreground = 0x123456;
        style.background = 0x654321;
        style.fontSize = std::numeric_limits<int>::max();
        style.alpha = -7;
        view.ApplyStyle(style);
        view.ApplyIndicatorStyle(style);
        view.ApplyEditorColours(style);
    }
    // Style 0 and indicator 0 are read because a bad number forced to the nearest valid one, or to
    // zero, would land there.
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETFORE, 0), fore);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETFORE, 0), indicator);

    // Here the ids are valid and the values are not, so the item is applied with its values
    // brought into range: the font size is cut to the largest allowed, and an alpha of 100000
    // becomes opaque.
    ItemStyle huge;
    huge.id = 7;
    huge.fontSize = std::numeric_limits<int>::max();
    huge.background = UnsetColor;
    view.ApplyStyle(huge);
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETSIZE, 7), LargestFontSize);
    huge.id = 209;
    huge.alpha = 100000;
    view.ApplyIndicatorStyle(huge);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETALPHA, 9), 80);   // the matched tag's own alpha
    huge.id = 210;
    view.ApplyIndicatorStyle(huge);
    EXPECT_EQ(view.SendEditor(Sci::SCI_INDICGETALPHA, 10), ScintillaLimits::OpaqueAlpha);
    // An indicator takes its colour from the item's background. When that is unset, the marker
    // value for "unset" must not reach Scintilla cut down to 24 bits as if it were a colour.
    EXPECT_NE(view.SendEditor(Sci::SCI_INDICGETFORE, 10), UnsetColor & 0xFFFFFF);
}

} // namespace
