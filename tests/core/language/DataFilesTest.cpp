// The shipped language, theme, call-tip and field-completion files load cleanly and fit Scintilla.
#include "core/util/AppGlobals.h"
#include "core/settings/AppSettings.h"
#include "core/language/LexerMap.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <Qsci/qsciscintillabase.h>
#include <gtest/gtest.h>
#include <set>

namespace {

// Loads the data files of the source tree through the same settings code the editor uses and
// checks that they are complete and consistent. The fixture swaps the global AppFolder and refills
// the global LexerMap before each test, then restores the folder and empties the map. Themes are
// loaded by the tests themselves on top of the languages, since styles land in the same map. The
// last test saves everything in a copied folder and expects a reload to give the same data.
class ShippedData : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old folder must be kept before the next line overwrites it, because TearDown puts it
        // back.
        m_previous = AppFolder;
        AppFolder = QStringLiteral(QUILLDEX_SOURCE_DIR "/data");
        LexerMap.clear();
        // Completion files are cached apart from LexerMap, so clearing the map alone could leave
        // content read from another folder.
        ClearFieldCompletionCache();
        // Load errors are reported as messages, not as a return value, so the capture has to be in
        // place before LoadLexers runs.
        TestSupport::MessageCapture messages;
        m_settings.LoadLexers();
        EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
        // Names are taken before a theme is loaded. A theme adds entries such as TextEditor to the
        // same map, and those are no languages.
        for (auto& [name, lexer] : LexerMap)
            m_languages.insert(name);
    }
    // Both globals outlive the test, so what is left in them would leak into the next test run in
    // this process.
    void TearDown() override
    {
        LexerMap.clear();
        ClearFieldCompletionCache();
        AppFolder = m_previous;
    }

    // The keys LexerMap had right after the language files were read, before themes could add
    // their own.
    std::set<QString> m_languages;
    AppSettings m_settings;

private:
    QString m_previous;
};

TEST_F(ShippedData, EveryLanguageUsesALexerScintillaKnows)
{
    EXPECT_GE(m_languages.size(), 30u);
    QsciScintillaBase editor;
    for (const QString& name : m_languages) {
        // The name came from the map's own keys, so operator[] finds an entry here and does not
        // create one.
        const LexerInfo& lexer = LexerMap[name];
        EXPECT_EQ(lexer.GetName(), name);
        EXPECT_FALSE(lexer.description.isEmpty()) << name.toStdString();
        EXPECT_GT(lexer.tabSize, 0) << name.toStdString();
        editor.SendScintilla(QsciScintillaBase::SCI_SETLEXER, static_cast<unsigned long>(lexer.lexerId));
        // Reading the number back is not enough to prove that the lexer exists, which is why its
        // language name is fetched as well.
        EXPECT_EQ(editor.SendScintilla(QsciScintillaBase::SCI_GETLEXER), lexer.lexerId) << name.toStdString();
        char language[64] = {};
        editor.SendScintilla(QsciScintillaBase::SCI_GETLEXERLANGUAGE, 0UL, language);
        // An unknown number is taken silently and reports "null"; only the plain-text lexer (1) is that one.
        if (lexer.lexerId != QsciScintillaBase::SCLEX_NULL) {
            EXPECT_STRNE(language, "null") << name.toStdString() << " lexer " << lexer.lexerId;
        }
    }
    // The hypertext lexer applies these four languages together.
    for (const char* name : {"HTML", "Asp", "Jsp", "PHP"})
        EXPECT_EQ(FindLexer(name) ? FindLexer(name)->lexerId : -1, 4) << name;
    // Makefile has no extension, so it can be found just by a rule that looks at more than the
    // part after a dot.
    for (const char* file : {"x.cpp", "x.py", "x.js", "x.php", "x.html", "Makefile", "CMakeLists.txt", "x.rs"})
        EXPECT_NE(FindLexerByFileName(file), nullptr) << file;
}

TEST_F(ShippedData, LanguageFilesCarryEveryEditableElementAndOwnTheirExtensions)
{
    // Writers never create elements, so a setting without its element could not be saved.
    std::map<QString, QString> owner;
    // Here the XML is read directly and not through AppSettings, because a missing element would
    // simply become a default value after loading and go unnoticed.
    for (const QString& file : QDir(AppFolder + "/Lexers").entryList({"*.xml"}, QDir::Files)) {
        XmlDocument doc(AppFolder + "/Lexers/" + file);
        ASSERT_TRUE(doc.Load()) << file.toStdString();
        const TiXmlElement* root = doc.Root("Lexer");
        ASSERT_NE(root, nullptr) << file.toStdString();
        const TiXmlElement* options = root->FirstChildElement("Options");
        ASSERT_NE(options, nullptr) << file.toStdString();
        const TiXmlElement* comments = options->FirstChildElement("Comments");
        ASSERT_NE(comments, nullptr) << file.toStdString();
        const TiXmlElement* single = comments->FirstChildElement("SingleLine");
        ASSERT_NE(single, nullptr) << file.toStdString();
        // The search runs forward from SingleLine, so Block must be present and also come after
        // it.
        EXPECT_NE(single->NextSiblingElement("Block"), nullptr) << file.toStdString();
        for (const char* name : {"Extention", "HelpFile", "Misc"})
            EXPECT_NE(options->FirstChildElement(name), nullptr) << file.toStdString() << " " << name;
        for (const char* name : {"Properties", "Keywords", "TextClip", "CallTip", "AutoCompletions"})
            EXPECT_NE(root->FirstChildElement(name), nullptr) << file.toStdString() << " " << name;
        std::set<int> ids;
        Xml::ForEachChild(root->FirstChildElement("Keywords"), "Keyword",
                          [&ids](const TiXmlElement* keyword) { ids.insert(Xml::GetAttributeInt(keyword, "id")); });
        // The set must match exactly: a missing id from 0 to 8 fails, and so does an extra one
        // such as 9.
        EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8})) << file.toStdString();

        // Cuts off ".xml" to get the key in LexerMap. This fits names with a single dot; the
        // loader names a language by the part before the first dot.
        const QString language = file.chopped(4);
        for (const QString& ext : LexerMap[language].extensions.split(u';', Qt::SkipEmptyParts)) {
            // Extensions are compared in lower case, so "C" in one file and "c" in another count
            // as the same claim. emplace keeps the first owner, which the message then names.
            const auto [it, added] = owner.emplace(ext.toLower(), language);
            EXPECT_TRUE(added) << "." << ext.toStdString() << " claimed by " << it->second.toStdString() << " and "
                               << language.toStdString();
        }
    }
}

TEST_F(ShippedData, LanguagesWithCompletionFilesHaveContent)
{
    for (const char* name : {"C", "CPP", "Python", "JavaScript", "PHP", "Java", "Lua"}) {
        const LexerInfo* lexer = FindLexer(name);
        ASSERT_NE(lexer, nullptr) << name;
        EXPECT_GE(lexer->callTips.tips.size(), 50u) << name;
        EXPECT_EQ(lexer->callTips.paramOpen, "(");
        // A pattern must hold the function's name directly followed by the bracket, as "strlen("
        // in "size_t strlen(const char *s)".
        for (const auto& [function, pattern] : lexer->callTips.tips)
            EXPECT_TRUE(pattern.contains(function + "(")) << name << ": " << pattern.toStdString();
        ASSERT_FALSE(lexer->fieldCompletion.separators.empty()) << name;
        for (const auto& [separator, file] : lexer->fieldCompletion.separators) {
            // Finds the content by file name alone. Null means the file was not loaded, which
            // differs from a file that loaded with nothing in it.
            const FieldCompletionContent* content = FindFieldCompletionFile(file);
            ASSERT_NE(content, nullptr) << name;
            EXPECT_FALSE(content->empty()) << name;
        }
    }
}

TEST_F(ShippedData, EveryThemeStylesEveryLanguageAndEditorItem)
{
    const QStringList themes = QDir(AppFolder + "/Themes").entryList({"*.xml"}, QDir::Files);
    ASSERT_TRUE(themes.contains("Default.xml"));
    ASSERT_GE(themes.size(), 2);
    // The editor's own items that the text view applies, and the style-page names they are found by.
    const std::set<int> editorItems = {32, 33, 34, 35, 36, 37, 209, 319, 322, 323,
                                       421, 422, 424, 425, 426, 427, 428, 429, 430, 431};
    for (const QString& file : themes) {
        const QString theme = file.chopped(4);
        // A capture of its own for each theme ties a load message to the theme that caused it.
        TestSupport::MessageCapture messages;
        ASSERT_TRUE(m_settings.LoadTheme(theme));
        EXPECT_TRUE(messages.Texts().isEmpty()) << theme.toStdString();

        for (const QString& name : m_languages) {
            const CStyleList& styles = LexerMap[name].styles;
            EXPECT_FALSE(styles.IsEmpty()) << theme.toStdString() << " " << name.toStdString();
            std::set<int> ids;
            for (const ItemStyle& style : styles) {
                // insert reports false when the id is already in the set, so two styles with one
                // id in a language fail here.
                EXPECT_TRUE(ids.insert(style.id).second) << name.toStdString() << " style " << style.id;
                EXPECT_FALSE(style.fontName.isEmpty()) << name.toStdString() << " style " << style.id;
            }
        }
        // An entry without a lexer name came from the theme and not from a language file. Four
        // such names are expected; another one means the theme styles a language that does not
        // exist, for instance through a misspelt name.
        for (const auto& [name, lexer] : LexerMap)
            EXPECT_TRUE(!lexer.name.isEmpty() || name == "TextEditor" || name == "HexEditor"
                        || name == "InstantHighlight" || name == "LineMarker")
                << theme.toStdString() << " styles an unknown language " << name.toStdString();

        CStyleList& editor = LexerMap["TextEditor"].styles;
        for (int id : editorItems)
            EXPECT_NE(editor.FindById(id), nullptr) << theme.toStdString() << " TextEditor " << id;
        // These items are looked up by name, so renaming one in a theme file breaks the lookup
        // even if its id stays.
        for (const char* name : {"Default", "Matched Brace", "Bad Brace", "Selected Text", "Search Result File Title",
                                 "Matched XML Tag", "Caret"})
            EXPECT_NE(editor.FindByName(name), nullptr) << theme.toStdString() << " " << name;
        EXPECT_TRUE(IsColorSet(editor.FindById(32)->background));
        EXPECT_GT(editor.FindById(32)->fontSize, 0);
        // The count is exact, so a theme with more InstantHighlight styles fails just like one
        // with fewer.
        EXPECT_EQ(LexerMap["InstantHighlight"].styles.Count(), 11);
        EXPECT_FALSE(LexerMap["LineMarker"].styles.IsEmpty());
        CStyleList& hex = LexerMap["HexEditor"].styles;
        for (const char* name : {"Default", "Selected", "Address Column", "Odd Column", "Odd Selected", "Even Column",
                                 "Even Selected", "Ascii Column", "Ascii Selected", "Modified Bytes", "Modified Selected"})
            EXPECT_NE(hex.FindByName(name), nullptr) << theme.toStdString() << " HexEditor " << name;
    }
}

// Compares position by position, so the same styles in another order count as different. The
// counts are compared first because ItemAt is then called with one index on both lists. A field
// added to ItemStyle must be added to this comparison, or the save test below would not notice its
// loss.
bool SameStyles(const CStyleList& a, const CStyleList& b)
{
    if (a.Count() != b.Count())
        return false;
    for (int i = 0; i < a.Count(); ++i) {
        const ItemStyle& x = a.ItemAt(i);
        const ItemStyle& y = b.ItemAt(i);
        if (x.id != y.id || x.name != y.name || x.foreground != y.foreground || x.background != y.background
            || x.fontName != y.fontName || x.fontStyle != y.fontStyle || x.fontSize != y.fontSize
            || x.fillEol != y.fillEol || x.alpha != y.alpha)
            return false;
    }
    return true;
}

TEST_F(ShippedData, SavingEveryLanguageAndThemeChangesNothing)
{
    // The saves below rewrite files, so the shipped data is copied and the test works on the
    // copies.
    TestSupport::TempAppFolder copy;
    for (const char* folder : {"Lexers", "Themes", "CallTips", "AutoCompletions", "Clips"}) {
        const QDir source(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/") + folder);
        for (const QString& file : source.entryList(QDir::Files))
            TestSupport::WriteFile(copy.FilePath(QString::fromUtf8(folder) + "/" + file),
                                   TestSupport::ReadFile(source.filePath(file)));
    }
    // One capture spans both load passes and the saves between them, and it is checked once after
    // the second load.
    TestSupport::MessageCapture messages;
    // SetUp has filled the map from the source tree; emptying it makes the first pass start from
    // the copied files.
    LexerMap.clear();
    m_settings.LoadLexers();
    ASSERT_TRUE(m_settings.LoadTheme("Dark"));
    // A full copy, not a reference, because the map is cleared and refilled before the comparison.
    const LexerInfoMap before = LexerMap;
    m_settings.SaveAllLexers();
    ASSERT_TRUE(m_settings.SaveTheme("Dark"));
    // Without this and the cache reset the second load could pass on values still in memory rather
    // than on what was written.
    LexerMap.clear();
    ClearFieldCompletionCache();
    m_settings.LoadLexers();
    ASSERT_TRUE(m_settings.LoadTheme("Dark"));
    EXPECT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();
    // Must be checked before the loop: operator[] would add an empty entry for a language that was
    // lost, which would hide the difference in size.
    ASSERT_EQ(LexerMap.size(), before.size());
    for (const auto& [name, lexer] : before) {
        const LexerInfo& reread = LexerMap[name];
        EXPECT_EQ(reread.keywords, lexer.keywords) << name.toStdString();
        EXPECT_EQ(reread.properties, lexer.properties) << name.toStdString();
        EXPECT_EQ(reread.extensions + reread.commentLine + reread.commentBlockStart + reread.commentBlockEnd,
                  lexer.extensions + lexer.commentLine + lexer.commentBlockStart + lexer.commentBlockEnd)
            << name.toStdString();
        EXPECT_EQ(reread.tabSize, lexer.tabSize) << name.toStdString();
        EXPECT_TRUE(SameStyles(reread.styles, lexer.styles)) << name.toStdString();
    }
}

} // namespace
