// The main window with saved macros, templates and a Scripts folder: what each adds to its menus and does.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/language/LexerInfo.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/TemplateCommands.h"
#include "frame/documents/DocumentManager.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>

namespace {

// Sets up macros, scripts or templates first and then restarts the main window, since the one made
// by the base fixture started without them. The tests then choose entries from the resulting menus
// and read the active view and document to see what they did. WriteFile and Restart therefore come
// before any use of frame, and pointers taken from the old window are void after Restart.
class MacroScriptFrameTest : public EmptyFrameTest {
protected:
    // Starts the main window again, after the settings and files of a test are in place.
    void Restart()
    {
        // The old window is destroyed before the new one is built; assigning alone would have both
        // alive for a moment.
        frame.reset();
        frame = std::make_unique<CMainFrame>();
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        // Without a document at the start the tests know what is open: the template test counts
        // exactly two tabs.
        frame->SetNewUntitledAtStart(false);
        frame->OnInitialUpdate();
    }
    void WriteFile(const QString& name, const QByteArray& text)
    {
        // Makes subfolders such as Scripts or Templates, which writing the file alone would not
        // create.
        QDir().mkpath(QFileInfo(folder.FilePath(name)).absolutePath());
        ASSERT_TRUE(TestSupport::WriteFile(folder.FilePath(name), text));
        // Leaves reading and writing to the owner alone, whatever the umask would have given.
        QFile::setPermissions(folder.FilePath(name), QFile::ReadOwner | QFile::WriteOwner);
    }
    // Looks up a main menu by its title without the mnemonic mark. The mark is taken out of a
    // copy, so the action keeps its text; an unknown title gives null.
    QMenu* Menu(const QString& title)
    {
        for (QAction* item : frame->menuBar()->actions()) {
            if (item->text().remove(u'&') == title)
                return item->menu();
        }
        return nullptr;
    }
    // Copies the text at once, because the editor's pointer holds good only until the text
    // changes.
    QByteArray ActiveText() { return QByteArray(frame->GetActiveTextView()->Calls().CharacterPointer()); }
};

TEST_F(MacroScriptFrameTest, SavedMacrosShowInTheMacroMenuAndRunFromIt)
{
    MacroInfo macro;
    macro.name = QStringLiteral("Sign");
    macro.steps = {MacroStep{2170, {}, {}, "-- me", 0, 0}, MacroStep{2170, {}, {}, "!", 0, 0}};
    settings.savedMacros = {macro};
    Restart();
    ServiceScope<IMainFrame> asFrame(*frame);  // playback finds the active view through the service
    frame->NewFile();
    const QList<QAction*> items = Menu(QStringLiteral("Macro"))->actions();
    ASSERT_GE(items.size(), 2);
    // Saved macros follow the menu's own entries, set apart by a separator.
    EXPECT_TRUE(items.at(items.size() - 2)->isSeparator());
    EXPECT_EQ(items.last()->text(), QStringLiteral("Sign"));
    // The macro was stored without an id, so the test takes the one that the menu item carries.
    Trigger(items.last()->data().toInt());
    EXPECT_EQ(ActiveText(), QByteArray("-- me!"));
    // One Undo removes the text of both steps, so a playback counts as a single edit.
    frame->GetActiveTextView()->Calls().Undo();
    EXPECT_EQ(ActiveText(), QByteArray());
}

TEST_F(MacroScriptFrameTest, ScriptMenusChangeTheActiveDocumentAndMayTakeOverACommand)
{
    // Shout comes with an id of its own, while Save uses 40059, the id that the test later
    // triggers as a command.
    WriteFile(QStringLiteral("Scripts/menu.js"),
              "var saves = 0;\n"
              "var m = addMenu('Script');\n"
              "m.addItem({menuText: 'Shout', menuId: 60001, menuAction: function() {\n"
              "  var v = App.activeEditView; v.text = v.text.toUpperCase(); }});\n"
              "m.addItem({menuText: 'Save', menuId: 40059, menuAction: function() { saves++; App.activeEditView.selection = '#'; }});\n");
    Restart();
    QStringList titles;
    for (QAction* item : frame->menuBar()->actions())
        titles << item->text().remove(u'&');
    ASSERT_GE(titles.size(), 3);
    // The script's menu is placed after Macro and before Window, not at the end of the bar.
    EXPECT_EQ(titles.mid(titles.size() - 4), (QStringList{QStringLiteral("Macro"), QStringLiteral("Script"),
                                                          QStringLiteral("Window"), QStringLiteral("Help")}));
    frame->NewFile();
    frame->GetActiveTextView()->Calls().SetText("quiet");
    Menu(QStringLiteral("Script"))->actions().at(0)->trigger();
    EXPECT_EQ(ActiveText(), QByteArray("QUIET"));
    // Puts the caret in front, so the text that the script sets as the selection is inserted
    // before QUIET.
    frame->GetActiveTextView()->Calls().GotoPos(0);
    Trigger(40059);
    EXPECT_EQ(ActiveText(), QByteArray("#QUIET"));
    // Still untitled: the script's function ran in place of a save, which would have given the
    // document a file.
    EXPECT_TRUE(frame->GetActiveDocument()->IsUntitled());
}

TEST_F(MacroScriptFrameTest, TemplatesOpenAsNewUntitledDocumentsWithTheMarkerSelected)
{
    WriteFile(QStringLiteral("Templates/page.html"), "<p>$0</p>");
    // The file none.txt is never written. Its template is listed all the same, and the failure
    // shows when it is chosen.
    settings.templates = {TemplateItem{QStringLiteral("Page"), folder.FilePath(QStringLiteral("Templates/page.html"))},
                          TemplateItem{QStringLiteral("Missing"), folder.FilePath(QStringLiteral("Templates/none.txt"))}};
    Restart();
    QMenu menu;
    // The menu hands back the id of the chosen item, and NewFromTemplate finds the template by
    // that id.
    FillTemplateMenu(&menu, settings.templates, [this](int id) {
        NewFromTemplate(TemplateHost{&frame->Documents(), [this] { return frame->GetActiveTextView(); }},
                        settings.templates, id);
    });
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Page"));
    // Choosing the same template twice opens two documents, numbered in turn, with the extension
    // of the template's file.
    for (const char* name : {"Untitled_0.html", "Untitled_1.html"}) {
        menu.actions().at(0)->trigger();
        CDocument* doc = frame->GetActiveDocument();
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(QFileInfo(doc->GetPathName()).fileName(), QString::fromUtf8(name));
        EXPECT_TRUE(doc->IsUntitled());
        EXPECT_TRUE(doc->IsModified());
        // The marker stays in the text but is selected, so the first thing typed replaces it.
        EXPECT_EQ(frame->GetActiveTextView()->Calls().SelText(), QByteArray("$0"));
    }
    TestSupport::MessageCapture messages;
    menu.actions().at(1)->trigger();
    EXPECT_EQ(messages.Texts().size(), 1);
    // The two tabs are those from the loop; the failed template gave one message and opened
    // nothing.
    EXPECT_EQ(frame->GetTabbedDocuments().size(), 2u);
    EXPECT_EQ(TestSupport::ReadFile(folder.FilePath(QStringLiteral("Templates/page.html"))), QByteArray("<p>$0</p>"));
    QMenu empty;
    FillTemplateMenu(&empty, {}, [](int) {});
    EXPECT_TRUE(empty.actions().isEmpty());
}

// A template opens as a file does, only untitled: its language and line ends are the file's, also while
// the template itself is open, and the open template stays as it was. Having no file, it is written in
// UTF-8 as a new document is.
TEST_F(MacroScriptFrameTest, ATemplateTakesItsLanguageAndLineEndsFromItsFile)
{
    const QString path = folder.FilePath(QStringLiteral("Templates/unit.cpp"));
    // The first line holds characters beyond ASCII and the line ends are LF, so a wrong decoding
    // or a conversion would show in the comparison below.
    WriteFile(QStringLiteral("Templates/unit.cpp"), "// \xc3\xa9t\xc3\xa9\nint main()\n{\n    $0\n}\n");
    settings.templates = {TemplateItem{QStringLiteral("Unit"), path}};
    // Installed before Restart, so the new window starts with the language in place.
    InstallLanguage(QStringLiteral("CPP"));
    Restart();
    // The template is open as an ordinary file while new documents are made from it.
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    CDocument* open = frame->GetActiveDocument();
    for (const char* name : {"Untitled_0.cpp", "Untitled_1.cpp"}) {
        ASSERT_TRUE(NewFromTemplate(TemplateHost{&frame->Documents(), [this] { return frame->GetActiveTextView(); }},
                                    settings.templates, CommandRanges::kTemplateMenuFirst));
        CDocument* doc = frame->GetActiveDocument();
        // Must be a new document, not the tab that already shows the template.
        ASSERT_NE(doc, open);
        EXPECT_EQ(doc->GetPathName(), QString::fromLatin1(name));
        EXPECT_TRUE(doc->IsUntitled());
        EXPECT_TRUE(doc->IsModified());
        ASSERT_NE(doc->CachedLexer(), nullptr);
        EXPECT_EQ(doc->CachedLexer()->name, QStringLiteral("CPP"));
        // Measured against the open template rather than a fixed mode, since both come from the
        // same file.
        EXPECT_EQ(doc->GetEolMode(), open->GetEolMode());
        EXPECT_EQ(doc->GetEncoding(), QStringLiteral("UTF-8"));
        EXPECT_EQ(ActiveText(), QByteArray("// \xc3\xa9t\xc3\xa9\nint main()\n{\n    $0\n}\n"));
        EXPECT_EQ(frame->GetActiveTextView()->Calls().SelText(), QByteArray("$0"));
    }
    // After two documents made from it, the open template still has its path and counts as
    // unchanged.
    EXPECT_EQ(open->GetPathName(), QFileInfo(path).absoluteFilePath());
    EXPECT_FALSE(open->IsUntitled());
    EXPECT_FALSE(open->IsModified());
}

} // namespace
