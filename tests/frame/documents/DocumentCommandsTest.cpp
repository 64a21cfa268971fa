// Language help and Select Brace Block on the active document.
#include "frame/documents/DocumentCommands.h"

#include "core/ids/CommandIds.h"
#include "core/language/LexerInfo.h"
#include "frame/commands/CommandRouter.h"
#include "platform/FileNameBytes.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ViewOnDocument.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

using namespace TestSupport;

// The commands run on the view and document of the base fixture through a router of their own,
// without a main window. Opening a help file is replaced by a recorder.
class DocumentCommandsTest : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        const auto self = [this] { return &view; };
        RegisterDocumentCommands(router, CommandViews{self, self, [this] { return &doc; }, {}});
        // The opener is global and the lambda holds this fixture, so TearDown must put the
        // previous one back before the fixture is gone. A file is recorded even when the opener
        // then reports failure.
        previousOpener = DocumentCommands::SetHelpOpener([this](const QString& file) {
            opened << file;
            return openerWorks;
        });
    }
    void TearDown() override { DocumentCommands::SetHelpOpener(previousOpener); }
    int Run(int id) { return router.Route(static_cast<unsigned>(id)); }

    TempAppFolder folder;
    CommandRouter router;
    DocumentCommands::HelpOpener previousOpener;
    QStringList opened;
    bool openerWorks = true;
};

TEST_F(DocumentCommandsTest, LanguageHelpOpensTheNamedFileOrSaysWhichOneItCannotOpen)
{
    WriteFile(folder.FilePath(QStringLiteral("cpp.chm")), "help");
    const QString absolute = folder.FilePath(QStringLiteral("cpp.chm"));
    const QString missing = folder.FilePath(QStringLiteral("gone.chm"));
    // A help file whose name is not UTF-8: found by its bytes.
    const QByteArray byteNamedBytes = QFile::encodeName(folder.Path()) + "/help\xFF.chm";
    // The byte FF does not occur in UTF-8. The file is made with plain C calls, so its name
    // reaches the disk byte for byte.
    FILE* help = std::fopen(byteNamedBytes.constData(), "w");
    ASSERT_NE(help, nullptr);
    std::fclose(help);
    const QString byteNamed = FileNameFromBytes(byteNamedBytes);
    struct Case {
        QString named;
        bool openerWorks;
        QString opened;   // empty: nothing opened
        QString message;  // empty: no message
    };
    // A bare name is looked up in the application folder. A missing file is reported without
    // calling the opener; a file the opener refuses is recorded and reported too.
    const Case cases[] = {
        {absolute, true, absolute, {}},
        {QStringLiteral("cpp.chm"), true, absolute, {}},
        {byteNamed, true, byteNamed, {}},
        {missing, true, {}, "Can't open the specified help file:\n" + missing},
        {absolute, false, absolute, "Can't open the specified help file:\n" + absolute},
    };
    LexerInfo lexer;
    lexer.name = QStringLiteral("C++");
    doc.SetLexer(&lexer);
    for (const Case& c : cases) {
        SCOPED_TRACE(ShownFileName(c.named).toStdString());
        lexer.helpFile = c.named;
        opened.clear();
        openerWorks = c.openerWorks;
        MessageCapture messages;
        // The result 1 says that the command was handled, also when no help file could be opened.
        EXPECT_EQ(Run(CommandId::LanguageHelp), 1);
        EXPECT_EQ(opened, c.opened.isEmpty() ? QStringList() : QStringList{c.opened});
        EXPECT_EQ(messages.Texts(), c.message.isEmpty() ? QStringList() : QStringList{c.message});
    }
    // The document outlives this local lexer, so the pointer is taken back first.
    doc.SetLexer(nullptr);
}

TEST_F(DocumentCommandsTest, SelectBraceBlockSelectsFromEitherSideOfABracket)
{
    // The brackets stand at 1, 5, 7 and 8. Caret 2 is just after the one at 1, so the block runs
    // from 1 to 9, past its partner at 8. Caret 7 is before the inner closing brace and gives 5 to
    // 8. Caret 11 is the end of the text, with no bracket beside it.
    view.SetText(QStringLiteral("f(a, {b}) x"));
    struct Case {
        sptr_t caret;
        sptr_t start;
        sptr_t end;
    };
    // On or just after a bracket the block runs to its partner; elsewhere nothing is selected.
    const Case cases[] = {{1, 1, 9}, {2, 1, 9}, {7, 5, 8}, {11, 11, 11}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caret);
        view.GotoPos(c.caret);
        EXPECT_EQ(Run(CommandId::SelectBraceBlock), 1);
        sptr_t start = 0;
        sptr_t end = 0;
        view.GetSelection(start, end);
        EXPECT_EQ(start, c.start);
        EXPECT_EQ(end, c.end);
    }
}

} // namespace
