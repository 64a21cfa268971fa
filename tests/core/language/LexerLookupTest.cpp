// Finding a document's language by extension and by file name.
#include "core/language/LexerMap.h"
#include "tests/support/LexerTestSupport.h"

#include <gtest/gtest.h>

namespace {

QString LanguageOf(const QString& path)
{
    const LexerInfo* lexer = FindLexerByFileName(path);
    return lexer ? lexer->GetName() : QStringLiteral("<none>");
}

TEST(LexerLookup, ByExtensionAndFileName)
{
    LexerTest::LanguageFolder folder;
    folder.WriteLexer("C.xml", "c;h");
    folder.WriteLexer("CPP.xml", "cpp;cxx;h;hpp");
    folder.WriteLexer("Make.xml", "mk;mak");
    folder.WriteLexer("CMake.xml", "cmake");
    folder.WriteLexer("Bash.xml", "sh;bashrc");
    // The capture has to exist before LoadLexers runs, or a complaint about one of the files would
    // go unnoticed.
    TestSupport::MessageCapture messages;
    folder.settings.LoadLexers();
    ASSERT_TRUE(messages.Texts().isEmpty()) << messages.Texts().join('\n').toStdString();

    struct Case { const char* path; const char* language; };
    const Case cases[] = {
        {"main.c", "C"},
        {"/src/MAIN.C", "C"},
        {"x.Cpp", "CPP"},
        {"x.h", "C"},                   // two languages claim "h": the first in name order
        {"x.hpp", "CPP"},
        {"a.b.mk", "Make"},
        {"makefile", "Make"},
        {"Makefile", "Make"},
        {"/home/u/proj.d/GNUMAKEFILE", "Make"},
        {"CMakeLists.txt", "CMake"},
        {"sub/cmakelists.TXT", "CMake"},
        {".bashrc", "Bash"},
        {"README", "<none>"},
        {"notes.txt", "<none>"},
        {"archive.tar.gz", "<none>"},
        {"makefile.bak", "<none>"},
        {"", "<none>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.language)) << c.path;

    // Pointers are compared, so the leading dot and the letter case must lead to the very same
    // entry.
    EXPECT_EQ(FindLexerByExtension(".CPP"), FindLexer("CPP"));
    EXPECT_EQ(FindLexerByExtension("cxx"), FindLexer("cpp"));
    EXPECT_EQ(FindLexerByExtension(""), nullptr);
    EXPECT_EQ(FindLexerByExtension("."), nullptr);
    // Extensions are matched one by one; comparing with the whole stored list "c;h" would wrongly
    // find C here.
    EXPECT_EQ(FindLexerByExtension("c;h"), nullptr);
}

TEST(LexerLookup, ExtensionWinsOverSpecialFileName)
{
    LexerTest::LanguageFolder folder;
    folder.WriteLexer("CMake.xml", "cmake");
    folder.WriteLexer("Text.xml", "txt;log");
    folder.settings.LoadLexers();
    // Here Text claims "txt", so the special name is not consulted. In the first test no language
    // claimed "txt" and the same path gave CMake.
    EXPECT_EQ(LanguageOf("CMakeLists.txt"), "Text");
}

TEST(LexerLookup, SpecialFileNameNeedsItsLanguage)
{
    LexerTest::LanguageFolder folder;
    folder.WriteLexer("C.xml", "c");
    folder.settings.LoadLexers();
    // Indexing inserts a default entry, so the key "Make" exists without a loaded language behind
    // it. The lookup must not be satisfied by the key alone.
    LexerMap["Make"];   // an entry that only a theme created
    EXPECT_EQ(FindLexerByFileName("makefile"), nullptr);
    EXPECT_EQ(FindLexerByFileName("CMakeLists.txt"), nullptr);
}

TEST(LexerLookup, DisplayNamesListLanguagesWithExtensions)
{
    LexerTest::LanguageFolder folder;
    // The empty piece between the two semicolons must not become a "*." pattern in the display
    // name.
    folder.WriteLexer("Python.xml", "py;;pyw");
    folder.WriteLexer("Plain.xml", "");
    folder.settings.LoadLexers();
    LexerMap["TextEditor"];
    // The names are appended, so the entry already in the list must stay first. Plain and
    // TextEditor add nothing because they have no extensions.
    QStringList names{"All Files (*.*)"};
    GetLexerDisplayNames(names);
    EXPECT_EQ(names, QStringList({"All Files (*.*)", "Python.xml (*.py;*.pyw)"}));
}

} // namespace
