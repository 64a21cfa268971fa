// Themes and languages applied to a text view, with the shipped language files and the Default theme.
#include "core/settings/AppSettings.h"
#include "core/document/Document.h"
#include "core/language/LexerMap.h"
#include "core/language/StyleList.h"
#include "core/textview/TextEditView.h"

#include <gtest/gtest.h>

namespace {

using Sci = QsciScintillaBase;

// The shipped languages and the Default theme, loaded from the build folder's data.
class ThemedView : public ::testing::Test {
protected:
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
    int StyleAt(const QString& text)
    {
        const sptr_t at = view.GetText().indexOf(text);
        return at < 0 ? -1 : static_cast<int>(view.SendEditor(Sci::SCI_GETSTYLEAT, static_cast<uptr_t>(at)));
    }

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
    EXPECT_EQ(view.SendEditor(Sci::SCI_STYLEGETBOLD, 121), (keyword->fontStyle & 1) ? 1 : 0);
}

TEST_F(ThemedView, EveryShippedLanguageNamesALexerScintillaKnows)
{
    Attach();
    for (auto& [name, lexer] : LexerMap) {
        if (lexer.GetName().isEmpty() || lexer.lexerId <= 1) // 1 is the plain-text lexer
            continue;
        view.SetLexerId(lexer.lexerId);
        const sptr_t length = view.SendEditor(Sci::SCI_GETLEXERLANGUAGE, 0, sptr_t{0});
        QByteArray language(length + 1, '\0');
        view.SendEditor(Sci::SCI_GETLEXERLANGUAGE, 0, language.data());
        language.truncate(length);
        EXPECT_NE(language, QByteArray("null")) << name.toStdString() << " lexer " << lexer.lexerId;
    }
}

TEST_F(ThemedView, ThemeItemsReachIndicatorsMarkersAndCaret)
{
    settings.textView.highlightRoundBox = false;
    ItemStyle* tag = FindLexer(QStringLiteral("TextEditor"))->styles.FindById(209);
    ASSERT_NE(tag, nullptr);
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

TEST_F(ThemedView, ViewOptionsHideAndShowMargins)
{
    Attach();
    settings.textView.showBookmark = false;
    settings.textView.showFold = false;
    settings.textView.showRightEdge = false;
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

} // namespace
