// Spell checking: word rules on a tiny Hunspell dictionary, the personal word list, the marks in a view and
// the suggestion menu.
#include "core/ids/CommandIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "editing/spelling/SpellChecker.h"
#include "editing/typing/DictionaryWords.h"
#include "tests/support/ViewOnDocument.h"

#include <QFile>
#include <QTemporaryDir>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// Tests the spell checker with dictionaries small enough to know by heart, written to a temporary
// folder for each test. Words are judged directly first, then through a view, where the marks are
// read back from the editor's indicator. For the suggestion menu a recording context button is put
// in place as the service, so a test sees the entries offered and passes a chosen id back to the
// checker. The last tests take the word lists alone and compare exact bytes or order.
void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that can't be opened reads as empty, so a list that was never saved fails the comparison
// with its expected bytes.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A dictionary of a few words and a personal list in a temporary folder.
class SpellFixture : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        WriteFile(folder.filePath("t.aff"), "SET UTF-8\nTRY esianrtolcdugmphbyfvkwz\n");
        // A Hunspell word list begins with the number of its entries, here 7. The one accented
        // word checks that text goes through the encoding named in the affix file.
        WriteFile(folder.filePath("t.dic"), "7\nhello\nworld\nparser\nspell\ncheck\ntext\nnaïve\n");
        checker.SetSpeller(MakeHunspellSpeller(folder.filePath("t.aff"), folder.filePath("t.dic")));
    }
    QString PersonalPath() const { return folder.filePath("Personal.dic"); }

    QTemporaryDir folder;
    // Built from the folder's path, so folder must be declared before it.
    CSpellChecker checker{folder.filePath("Personal.dic")};
};

struct WordCase {
    const char* word;
    bool misspelt;
};

TEST_F(SpellFixture, WordsAreJudgedByTheRules)
{
    // This word is in no dictionary and passes only through the personal list, so it must be added
    // before the loop.
    checker.Personal().AddWord(QStringLiteral("quilldex"));
    const WordCase cases[] = {
        {"hello", false}, {"Hello", false}, {"helo", true}, {"9lives", false}, {"x", false}, {"quilldex", false},
        {"naïve", false}, {"naiive", true},
        // camelCase pieces are judged alone; pieces of two bytes or less are not judged.
        {"myParser", false}, {"HTMLParser", false}, {"helloWorld", false}, {"helloWrold", true}, {"zzzz", true},
    };
    for (const WordCase& c : cases)
        EXPECT_EQ(checker.IsMisspelt(QString::fromUtf8(c.word)), c.misspelt) << c.word;
}

// The start-up leaves the speller to its first use; that use makes it from the en_US files.
TEST(SpellCheckerStart, TheSpellerIsMadeAtItsFirstUse)
{
    QTemporaryDir folder;
    CSpellChecker checker(folder.filePath("Personal.dic"));
    // No speller is set by hand here, so the first question below can only be answered if asking
    // it makes one.
    checker.InitAtFirstUse();
    EXPECT_TRUE(checker.IsMisspelt(QStringLiteral("wrold")));
    EXPECT_FALSE(checker.IsMisspelt(QStringLiteral("world")));
}

TEST_F(SpellFixture, MisspeltVisibleWordsAreMarkedUpToTheLastWord)
{
    view.SendEditor(Sci::SCI_SETTEXT, 0, "hello wrold text\nhelo");
    // Gives one character for each byte of the document, a tilde where the spelling indicator is
    // set, so that the marks line up with the text.
    const auto marks = [this] {
        std::string out;
        for (sptr_t i = 0; i < view.GetLength(); ++i)
            out += view.SendEditor(Sci::SCI_INDICATORVALUEAT, TextViewIds::IndicatorSpelling, i) != 0 ? '~' : ' ';
        return out;
    };
    checker.CheckVisibleText(&view, true);
    // "wrold" takes bytes 6 to 10. The first 17 bytes reach past the line break, and "helo" fills
    // the last four, marked although nothing follows to end the word.
    EXPECT_EQ(marks(), "      ~~~~~      " "~~~~");
    checker.CheckVisibleText(&view, false);
    EXPECT_EQ(marks(), std::string(21, ' '));
}

// Records what the spell checker puts into the context button.
struct ButtonRecord : NullContextButton {
    std::vector<TextViewMenuItem> items;
    // Starts at a value that no test expects, so a mode that was never set is noticed.
    int mode = -1;
    void SetMenuItems(CTextEditView*, const std::vector<TextViewMenuItem>& menu) override { items = menu; }
    void SetSuggestionMode(int suggestionMode) override { mode = suggestionMode; }
};

// Offers ten suggestions for any word it rejects.
struct TenSuggestions : ISpeller {
    bool Spell(const QString& word) override { return word == QLatin1String("hello"); }
    QStringList Suggest(const QString&) override
    {
        QStringList out;
        for (int i = 0; i < 10; ++i)
            out.append(QStringLiteral("s%1").arg(i));
        return out;
    }
};

TEST_F(SpellFixture, SuggestionMenuHasSixSuggestionsASeparatorAndAdd)
{
    ButtonRecord button;
    // Declared after the button it refers to, so the service is taken back before the button is
    // destroyed.
    ServiceScope<IContextButton> scope(button);
    // Takes the place of the fixture's Hunspell speller. Its ten suggestions are more than the
    // menu shows, so the limit of six becomes visible.
    checker.SetSpeller(std::make_unique<TenSuggestions>());
    view.SendEditor(Sci::SCI_SETTEXT, 0, "hello wrold");
    // Position 8 lies inside "wrold", which starts at 6.
    checker.ShowSuggestionMenu(&view, 8);
    ASSERT_EQ(button.items.size(), 8u);
    EXPECT_EQ(button.mode, 1);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(button.items[static_cast<size_t>(i)].id, i + 1);
    // Id 0 marks the separator. Suggestions count from 1, so id 2 below stands for the second one,
    // "s1", which replaces the word.
    EXPECT_EQ(button.items[6].id, 0);
    EXPECT_EQ(button.items[7].id, CommandId::AddWordToDictionary);
    EXPECT_EQ(button.items[7].text, QStringLiteral("Add \"wrold\" to dictionary"));

    checker.OnSuggestionChosen(&view, 2);
    EXPECT_EQ(view.GetText(), QStringLiteral("hello s1"));
}

TEST_F(SpellFixture, AddAddsTheWordUnderTheMouseNotTheOneAtTheCaret)
{
    ButtonRecord button;
    ServiceScope<IContextButton> scope(button);
    view.SendEditor(Sci::SCI_SETTEXT, 0, "helo wrold");
    view.GotoPos(1);
    // The caret is in "helo" while position 7 is in "wrold", so the word that gets saved shows
    // which of the two was used.
    checker.ShowSuggestionMenu(&view, 7);
    checker.OnSuggestionChosen(&view, CommandId::AddWordToDictionary);
    EXPECT_EQ(ReadFile(PersonalPath()), QByteArray("wrold\r\n"));
    checker.ShowSuggestionMenu(&view, 7);
    // The button record keeps the last menu it was given, with its Add entry. The check passes
    // only if the second call hands over a new list, now that the word is known.
    EXPECT_TRUE(button.items.empty() || button.items.back().id != CommandId::AddWordToDictionary);
}

TEST(PersonalDictionary, WordsSurviveTheRoundTrip)
{
    QTemporaryDir folder;
    const QString path = folder.filePath("Personal.dic");
    const QByteArray tooLong(60, 'x');
    // Mixes both kinds of line end and puts a line of 60 characters in the middle. That line is
    // too long to be a word but must not be lost when the list is saved.
    WriteFile(path, "beta\r\n" + tooLong + "\r\nalpha\n");
    CPersonalDictionary words(path);
    EXPECT_TRUE(words.Contains(QStringLiteral("alpha")));
    EXPECT_TRUE(words.Contains(QStringLiteral("beta")));
    // The limit lies between these two: 50 characters are refused and 49 are taken.
    EXPECT_FALSE(words.AddWord(QString(50, u'a')));
    EXPECT_TRUE(words.AddWord(QString(49, u'a')));
    EXPECT_TRUE(words.AddWord(QStringLiteral("Ærøskøbing")));
    // Saved at once, UTF-8, sorted, with the over-long line kept.
    EXPECT_EQ(ReadFile(path), QByteArray(49, 'a') + "\r\nalpha\r\nbeta\r\n" + QStringLiteral("Ærøskøbing").toUtf8() +
                                  "\r\n" + tooLong + "\r\n");
}

TEST(DictionaryWords, TheWordListIsReadWithoutItsCountLine)
{
    QTemporaryDir folder;
    WriteFile(folder.filePath("en.dic"), "4\nzebra/S\n" + QByteArray(70, 'q') + "\nçava/M\r\nant\n");
    WriteFile(folder.filePath("Personal.dic"), "mine\r\n");
    DictionaryWords::LoadFrom(folder.filePath("en.dic"), folder.filePath("Personal.dic"));
    // Both files end up in one sorted list. The order goes by character code, so "çava" comes
    // after "zebra".
    EXPECT_EQ(DictionaryWords::Words(),
              (std::vector<QString>{QStringLiteral("ant"), QStringLiteral("mine"), QStringLiteral("zebra"),
                                    QStringLiteral("çava")}));
}

} // namespace
