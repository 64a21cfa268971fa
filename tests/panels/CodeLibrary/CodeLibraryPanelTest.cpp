// The Code Library, Code Snippets and Comments panels over a temporary database: the tree, listing,
// search as the user types, the commands, and the Snippet Attribute dialog.
#include "panels/CodeLibrary/CodeLibDocker.h"
#include "panels/CodeLibrary/CodeLibLinks.h"
#include "panels/CodeLibrary/CodeLibSearchText.h"
#include "panels/CodeLibrary/NewLangFolderDlg.h"
#include "panels/CodeLibrary/QueryListDocker.h"
#include "panels/CodeLibrary/SnippetAttributeDlg.h"
#include "panels/Comments/CommentsDocker.h"

#include "controls/InputDialog.h"
#include "core/ids/CommandIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "platform/MessageBox.h"
#include "tests/support/LexerTestSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QImage>
#include <QMenu>
#include <QPixmap>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <map>

namespace {

// A library: C (folder) with a sub-folder "Loops" holding two snippets, C itself holding one; "Other"
// with one; tags "style" and "fast". Installed as the current store with both panels open.
class CodeLibrary : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Parent 0 puts a folder or tag directly under its root. The returned ids link the rows
        // that follow and are what the tests look items up by.
        c = db.InsertFolder(0, QStringLiteral("C"), 11);
        loops = db.InsertFolder(c, QStringLiteral("Loops"), 11);
        other = db.InsertFolder(0, QStringLiteral("Other"), 12);
        style = db.InsertTag(0, QStringLiteral("style"));
        fast = db.InsertTag(0, QStringLiteral("fast"));
        // A snippet keeps its tags as one string of bracketed ids, each closed by a semicolon, so
        // a tag with id 5 alone reads "[5];".
        forLoop = db.InsertSnippet(loops, QStringLiteral("for loop"), 11, QStringLiteral("[%1];").arg(fast));
        whileLoop = db.InsertSnippet(loops, QStringLiteral("while loop"), 11, QStringLiteral("[%1];[%2];").arg(style).arg(fast));
        main = db.InsertSnippet(c, QStringLiteral("main"), 11, QString());
        db.InsertSnippet(other, QStringLiteral("misc"), 12, QString());
        // Gives "main" a text, so that a search for "re" can match "return" although no title
        // contains it.
        db.Exec("update code_snippets set snippet = 'int main() { return 0; }' where id = ?1", {main});
        // The store must be current before the docker is built, because the docker loads its tree
        // from it.
        CCodeSnippetDB::SetCurrent(&db);
        CodeLibLinks::SetOpenSnippet([this](const CodeSnippetRow& row) { opened << row.title; });
        library = std::make_unique<CCodeLibDocker>();
    }
    void TearDown() override
    {
        // The docker goes first, while the store is still current. The search text is global and
        // would otherwise carry over into the next test.
        library.reset();
        CodeLibLinks::SetOpenSnippet(nullptr);
        CCodeSnippetDB::SetCurrent(nullptr);
        CodeLibrary::SetSearchText({});
    }
    // Finds a folder by id, which still works after a rename; null once the folder is gone.
    QTreeWidgetItem* Item(qint64 id) { return library->Tree().FindFolder(id); }
    // Finds an item by title anywhere in the tree, so it serves for folders as well as tags. It
    // takes the first match and gives null when there is none.
    QTreeWidgetItem* Tag(const QString& title)
    {
        const QList<QTreeWidgetItem*> found = library->Tree().findItems(title, Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.constFirst();
    }
    // Reads the titles off the snippet list from the top. The library docker fills that list,
    // though the fixture never connects the two.
    QStringList Listed()
    {
        QStringList titles;
        for (int row = 0; row < snippets.List().topLevelItemCount(); ++row)
            titles << snippets.List().topLevelItem(row)->text(0);
        return titles;
    }
    // Folders, tags and snippets share the table code_snippets, so a plain select on it counts all
    // three.
    int Rows(const char* sql)
    {
        db.Query(sql);
        return static_cast<int>(db.GetRows().size());
    }
    // Inside the fixture the name CodeLibrary means the class, so this passes the call on to the
    // namespace of the same name. The call in TearDown ends up here.
    static void SetSearchText(const QByteArray& text) { ::CodeLibrary::SetSearchText(text); }

    // Declared before db and so destroyed after it: the database is closed before its folder is
    // removed.
    QTemporaryDir dir;
    CCodeSnippetDB db{dir.filePath(QStringLiteral("lib.db"))};
    CQueryListDocker snippets;
    std::unique_ptr<CCodeLibDocker> library;
    QStringList opened;
    qint64 c = 0, loops = 0, other = 0, style = 0, fast = 0, forLoop = 0, whileLoop = 0, main = 0;
};

TEST_F(CodeLibrary, TheTreeShowsFoldersAndTagsUnderTheirRootsAndListsNewestOnTop)
{
    CCodeLibTreeView& tree = library->Tree();
    // The roots for languages, tags and search results.
    ASSERT_EQ(tree.topLevelItemCount(), 3);
    EXPECT_EQ(tree.LanguagesRoot()->text(0), QStringLiteral("All Languages"));
    EXPECT_EQ(tree.LanguagesRoot()->childCount(), 2);
    EXPECT_EQ(Item(loops)->parent(), Item(c));
    EXPECT_EQ(tree.TagsRoot()->childCount(), 2);
    EXPECT_TRUE(Item(loops)->isExpanded() || Item(loops)->childCount() == 0);

    // The newest snippet comes first: "while loop" was inserted after "for loop". A folder lists
    // its own snippets, a tag those whose tag string names it, and the tags root lists none.
    const struct {
        QTreeWidgetItem* item;
        QStringList listed;
    } cases[] = {
        {Item(loops), {"while loop", "for loop"}},
        {Item(c), {"main"}}, // the sub-folder is not a snippet
        {Tag(QStringLiteral("fast")), {"while loop", "for loop"}},
        {Tag(QStringLiteral("style")), {"while loop"}},
        {tree.TagsRoot(), {}},
    };
    for (const auto& entry : cases) {
        tree.setCurrentItem(entry.item);
        library->ListSelected();
        EXPECT_EQ(Listed(), entry.listed) << qPrintable(entry.item->text(0));
        if (!entry.listed.isEmpty()) {
            EXPECT_EQ(snippets.List().currentItem(), snippets.List().topLevelItem(0));
        }
    }
    tree.setCurrentItem(Item(loops));
    library->ListSelected();
    // Column 2 shows the stored tag ids as titles, in the order in which they are stored.
    EXPECT_EQ(snippets.List().topLevelItem(0)->text(2), QStringLiteral("style;fast"));

    // The first call folds the folders but leaves the root open, so the top folders stay visible;
    // the second opens them again.
    library->ToggleExpansion();
    EXPECT_FALSE(Item(c)->isExpanded());
    EXPECT_TRUE(tree.LanguagesRoot()->isExpanded());
    library->ToggleExpansion();
    EXPECT_TRUE(Item(c)->isExpanded());
}

TEST_F(CodeLibrary, TypingSearchesAtEveryKeyAndEmptyingClearsTheList)
{
    QLineEdit* box = library->SearchBox();
    box->setFocus();
    // The search may still be running when the keys have been sent, so the list is read once
    // IsSearching turns false, with ten seconds as the limit.
    const auto listedAfter = [&](const std::function<void()>& keys) {
        keys();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !library->IsSearching(); }, 10000));
        return Listed();
    };
    EXPECT_EQ(listedAfter([&] { QTest::keyClicks(box, QStringLiteral("re")); }), (QStringList{"main"})); // "return" in its text
    box->clear();
    EXPECT_EQ(listedAfter([&] { QTest::keyClicks(box, QStringLiteral("loo")); }), (QStringList{"while loop", "for loop"}));
    EXPECT_EQ(::CodeLibrary::SearchText(), QByteArray("loo"));
    // Three keys take "loo" away letter by letter. An empty box must list nothing, not every
    // snippet.
    EXPECT_TRUE(listedAfter([&] {
                    for (int i = 0; i < 3; ++i)
                        QTest::keyClick(box, Qt::Key_Backspace);
                }).isEmpty());
    EXPECT_TRUE(listedAfter([&] { QTest::keyClicks(box, QStringLiteral("' or 1=1 --")); }).isEmpty()); // text, not SQL
    library->Tree().setCurrentItem(library->Tree().SearchRoot());
    // Search is called directly below, so the box and the stored search text are set by hand.
    box->setText(QStringLiteral("main"));
    ::CodeLibrary::SetSearchText("main");
    EXPECT_EQ(listedAfter([&] { library->Search(); }), (QStringList{"main"})); // "Search Result" repeats it
}

TEST_F(CodeLibrary, NewFoldersAndTagsGetTheirOwnRowsAndBranchDeletesStayInside)
{
    CCodeLibTreeView& tree = library->Tree();
    tree.setCurrentItem(Item(loops));
    // AddChild hangs the new item under the selected one and stores it as a row of its own.
    QTreeWidgetItem* inner = library->AddChild(CCodeSnippetDB::TypeFolder, QStringLiteral("Inner"));
    ASSERT_NE(inner, nullptr);
    EXPECT_EQ(CCodeLibTreeView::LanguageOf(inner), 11); // the parent's language
    db.QueryChildren(loops);
    // The two loops and the new folder: the insert has reached the database, not just the tree.
    EXPECT_EQ(db.GetRows().size(), 3u);

    tree.setCurrentItem(inner);
    library->RenameSelected(QStringLiteral("Renamed"));
    EXPECT_EQ(inner->text(0), QStringLiteral("Renamed"));
    EXPECT_EQ(CCodeLibTreeView::LanguageOf(inner), 11);

    // Deleting C takes C, Loops, Inner and their snippets, and nothing of "Other" or the tags.
    tree.setCurrentItem(Item(c));
    TestSupport::MessageCapture messages(Platform::IdNo);
    library->RunCommand(CommandId::CodeLibDeleteFolder);
    // Three folders, two tags and four snippets from SetUp plus Inner make ten, so answering No
    // has deleted nothing.
    EXPECT_EQ(Rows("select * from code_snippets"), 10);
    messages.SetAnswer(Platform::IdYes);
    library->RunCommand(CommandId::CodeLibDeleteFolder);
    // C, Loops, Inner and the three snippets in them are gone, which leaves Other, misc and the
    // two tags.
    EXPECT_EQ(Rows("select * from code_snippets"), 4);
    EXPECT_EQ(Item(c), nullptr);
    EXPECT_NE(Item(other), nullptr);
    // One question for each of the two commands, not one for each deleted row.
    ASSERT_EQ(messages.Messages().size(), 2u);
    EXPECT_EQ(messages.Messages().front().caption, QStringLiteral("Quilldex"));
    EXPECT_EQ(messages.Messages().front().text, QStringLiteral("Do you want to delete the folder and all its sub items?"));

    // A failed insert adds no item.
    db.Exec("pragma query_only = 1");
    // With query_only set SQLite still reads but refuses to write on this connection, so the
    // insert fails. It stays set, which is why this part comes last.
    tree.setCurrentItem(Tag(QStringLiteral("fast")));
    const int tagsBefore = Tag(QStringLiteral("fast"))->childCount();
    EXPECT_EQ(library->AddChild(CCodeSnippetDB::TypeTag, QStringLiteral("nope")), nullptr);
    EXPECT_EQ(Tag(QStringLiteral("fast"))->childCount(), tagsBefore);
}

TEST_F(CodeLibrary, ASearchListsTheNewest200AndCountsTheRest)
{
    // A single transaction spares SQLite a commit for each of the 205 inserts.
    db.Exec("begin");
    for (int i = 0; i < 205; ++i)
        db.InsertSnippet(other, QStringLiteral("bulk %1").arg(i), 12, QString());
    db.Exec("commit");
    for (const char* typed : {"bulk", "bu"}) { // through the index and without it
        library->SetSearchText(QString::fromUtf8(typed));
        QTreeWidget& list = snippets.List();
        // 200 snippets and the row that counts the rest make 201.
        ASSERT_TRUE(QTest::qWaitFor([&] { return list.topLevelItemCount() == 201 && list.topLevelItem(200)->text(0).startsWith(u'5'); }, 10000))
            << typed;
        // With the newest on top, row r shows bulk 204 - r. Row 199 is bulk 5, and bulk 0 to bulk
        // 4 are the five that the last row counts.
        EXPECT_EQ(list.topLevelItem(0)->text(0), QStringLiteral("bulk 204"));
        EXPECT_EQ(list.topLevelItem(199)->text(0), QStringLiteral("bulk 5"));
        EXPECT_EQ(list.topLevelItem(200)->text(0), QStringLiteral("5 more snippets match"));
        list.setCurrentItem(list.topLevelItem(200));
        EXPECT_FALSE(snippets.List().GetCurrentSnippet().has_value()); // the count row opens nothing
    }
}

// Answers the next modal dialog of that type: sets its input through the callback and presses OK, or
// cancels it when there is no callback.
template <typename Dialog>
void AnswerNext(std::function<void(Dialog*)> fill)
{
    // Has to be called before the command that opens the dialog, because that command does not
    // return until the dialog is closed.
    UiWait::When([] { return qobject_cast<Dialog*>(QApplication::activeModalWidget()) != nullptr; },
                 [fill] {
                     // Looked up again, as the condition hands over no pointer. fill is captured
                     // by value because this can run after AnswerNext has returned.
                     auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
                     if (fill)
                         fill(dialog);
                     dialog->DispatchCommand(fill ? Win32xx::IDOK : Win32xx::IDCANCEL);
                 });
}

TEST_F(CodeLibrary, PromptsAreTheProgramsOwnDialogsAndCancelChangesNothing)
{
    const LexerTest::LanguageFolder languages;
    LexerMap[QStringLiteral("CPP")].name = QStringLiteral("CPP");
    // CPP gets a description and Python none, so the folder made for Python is expected to carry
    // the plain name.
    LexerMap[QStringLiteral("CPP")].description = QStringLiteral("C++ source");
    LexerMap[QStringLiteral("Python")].name = QStringLiteral("Python");
    CCodeLibTreeView& tree = library->Tree();
    // Makes the callback for AnswerNext, with its own copy of the text to hold until the dialog is
    // up.
    const auto typeName = [](const QString& text) { return [text](CInputDialog* d) { d->GetEdit()->setText(text); }; };
    struct Case {
        int command;
        std::function<void()> answer;
        const char* title;     // the item expected afterwards, or null for no change
    };
    const Case cases[] = {
        {CommandId::CodeLibAddTag, [&] { AnswerNext<CInputDialog>(typeName(QStringLiteral("new tag"))); }, "new tag"},
        {CommandId::CodeLibAddTag, [] { AnswerNext<CInputDialog>(nullptr); }, nullptr},
        {CommandId::CodeLibRenameFolder, [&] { AnswerNext<CInputDialog>(typeName(QStringLiteral("Other2"))); }, "Other2"},
        {CommandId::CodeLibAddLanguageFolder,
         [] { AnswerNext<CNewLangFolderDlg>([](CNewLangFolderDlg* d) { d->Languages()->setCurrentIndex(1); }); }, "Python"},
        {CommandId::CodeLibAddLanguageFolder, [] { AnswerNext<CNewLangFolderDlg>(nullptr); }, nullptr},
    };
    for (const Case& step : cases) {
        // Found by id, so the rounds after the rename to "Other2" still start from the same
        // folder.
        tree.setCurrentItem(Item(other));
        const int rowsBefore = Rows("select * from code_snippets");
        // The answer must be waiting already, since RunCommand stays in the modal dialog until
        // something closes it.
        step.answer();
        library->RunCommand(step.command);
        if (step.title == nullptr) {
            EXPECT_EQ(Rows("select * from code_snippets"), rowsBefore) << step.command;
            continue;
        }
        ASSERT_NE(Tag(QString::fromUtf8(step.title)), nullptr) << step.title;
        // The added or renamed item is left selected, so a following command acts on it.
        EXPECT_EQ(tree.SelectedItem(), Tag(QString::fromUtf8(step.title)));
    }
    // The language list is the map's, in its order, the first one chosen at opening.
    CNewLangFolderDlg dialog({QStringLiteral("C++ source"), QStringLiteral("Python")});
    // Create makes the controls without running the dialog, so the test can read them directly.
    dialog.Create();
    EXPECT_EQ(dialog.Languages()->currentText(), QStringLiteral("C++ source"));
    EXPECT_EQ(dialog.Languages()->count(), 2);
}

TEST_F(CodeLibrary, ANewSnippetOpensItselfAndCommandsActOnTheSelectedRow)
{
    CCodeLibTreeView& tree = library->Tree();
    tree.setCurrentItem(Item(loops));
    library->ListSelected();
    // One call stores the row, opens the snippet through the function set in SetUp and puts it at
    // the top of the list.
    library->CreateSnippet(loops, QStringLiteral("aaa new"), 11, QString());
    EXPECT_EQ(opened, QStringList{"aaa new"});
    EXPECT_EQ(Listed().front(), QStringLiteral("aaa new"));

    snippets.List().setCurrentItem(snippets.List().topLevelItem(1)); // "while loop"
    snippets.List().OpenSnippet();
    EXPECT_EQ(opened.constLast(), QStringLiteral("while loop"));

    tree.setCurrentItem(Item(other));
    library->RunCommand(CommandId::CodeLibGoToFolder); // the selected snippet's folder
    EXPECT_EQ(tree.SelectedItem(), Item(loops));

    TestSupport::MessageCapture messages(Platform::IdYes);
    // Row 1 is "while loop", below the new snippet. After the delete "for loop" moves up into its
    // place.
    snippets.List().setCurrentItem(snippets.List().topLevelItem(1));
    library->RunCommand(CommandId::CodeLibDeleteSnippet);
    EXPECT_EQ(Listed(), (QStringList{"aaa new", "for loop"}));

    // A right click beside the rows leaves no snippet for the menu's Delete.
    snippets.List().resize(400, 300);
    // A row has to be current first, or the click would have nothing to take away.
    snippets.List().setCurrentItem(snippets.List().topLevelItem(0));
    // The popup can hold up sendEvent until it is closed, so a repeating timer, started
    // beforehand, closes whatever menu is open.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget()))
            menu->close();
    });
    closer.start(5);
    // Three pixels above the lower edge, below the two rows in a list 300 pixels high.
    const QPoint beside(5, snippets.List().viewport()->height() - 3);
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, beside, snippets.List().viewport()->mapToGlobal(beside));
    QApplication::sendEvent(snippets.List().viewport(), &rightClick);
    closer.stop();
    EXPECT_FALSE(snippets.List().GetCurrentSnippet().has_value());
    // Questions are still answered with Yes, so a delete that went ahead would show in the list.
    library->RunCommand(CommandId::CodeLibDeleteSnippet);
    EXPECT_EQ(Listed(), (QStringList{"aaa new", "for loop"}));

    // A row deleted behind the list's back opens nothing.
    db.DeleteRow(forLoop);
    const int before = static_cast<int>(opened.size());
    // Row 1 still reads "for loop" in the list, but its record is gone.
    snippets.List().OpenSnippet(1);
    EXPECT_EQ(opened.size(), before);
}

TEST_F(CodeLibrary, TheAttributeDialogPreloadsChecksItsInputAndKeepsTheLanguage)
{
    TestSupport::MessageCapture messages;
    CSnippetAttributeDlg dialog(QStringLiteral("while loop"), QStringLiteral("[%1];[%2];").arg(style).arg(fast), loops);
    EXPECT_EQ(dialog.TitleBox()->text(), QStringLiteral("while loop"));
    ASSERT_NE(dialog.Folders().SelectedItem(), nullptr);
    EXPECT_EQ(CCodeLibTreeView::IdOf(dialog.Folders().SelectedItem()), loops);
    EXPECT_EQ(dialog.Tags().CheckedTagList(), QStringLiteral("[%1];[%2];").arg(style).arg(fast));

    dialog.TitleBox()->clear();
    // Refused for the empty title while Loops is still selected. The second try has a title but no
    // folder, so each try meets one of the two rules.
    dialog.accept();
    dialog.Folders().clearSelection();
    dialog.TitleBox()->setText(QStringLiteral("renamed"));
    dialog.accept();
    EXPECT_EQ(messages.Texts(), (QStringList{"Please enter a title for the snippet!", "Please Select a folder for the snippet!"}));
    // Still 0, as neither refused accept has finished the dialog.
    EXPECT_EQ(dialog.result(), 0);

    dialog.Folders().setCurrentItem(dialog.Folders().FindFolder(other));
    // The first tag is style, so fast alone stays checked.
    dialog.Tags().topLevelItem(0)->setCheckState(0, Qt::Unchecked);
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.TagList(), QStringLiteral("[%1];").arg(fast));
    // The 11 passed in gives way to 12, the language of the folder Other.
    EXPECT_EQ(dialog.Language(11), 12); // the chosen folder's
    EXPECT_EQ(dialog.Title(), QStringLiteral("renamed"));
}

TEST_F(CodeLibrary, ManyCheckedTagsMakeOneWholeList)
{
    QString expected;
    // Appended in the order of insertion, which is the order CheckedTagList has to return.
    for (int i = 0; i < 60; ++i)
        expected += QStringLiteral("[%1];").arg(db.InsertTag(0, QStringLiteral("tag%1").arg(i)));
    CSnippetAttributeDlg dialog(QStringLiteral("x"), expected, loops);
    EXPECT_EQ(dialog.Tags().CheckedTagList(), expected);
    // An entry with a two-digit id takes five characters, so 60 of them come to 300. The check
    // proves the list is longer than 255, so a cut at that length would fail the comparison above.
    EXPECT_GT(expected.size(), 255);
}

TEST(CodeLibraryWithoutStore, AnUnusableLibraryShowsTheRootsOnly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("broken.db"));
    TestSupport::WriteFile(path, "garbage, not a database at all................................................");
    // Set up before the database is opened, to catch the message about the broken file.
    TestSupport::MessageCapture messages;
    CCodeSnippetDB db(path);
    CCodeSnippetDB::SetCurrent(&db);
    {
        // Sits in a block of its own, so that it is gone before the store is taken away.
        CCodeLibDocker library;
        EXPECT_EQ(library.Tree().topLevelItemCount(), 3);
        EXPECT_EQ(library.Tree().LanguagesRoot()->childCount(), 0);
        library.Tree().setCurrentItem(library.Tree().LanguagesRoot());
        library.RunCommand(CommandId::CodeLibAddSubFolder); // needs a record: nothing
    }
    CCodeSnippetDB::SetCurrent(nullptr);
    // One message for the whole test: neither the tree nor the command adds another.
    EXPECT_EQ(messages.Texts().size(), 1);
}

TEST(CommentsPanel, ThePadTakesTextWithoutTypingAids)
{
    CCommentsDocker docker;
    CCodeCommentsView& pad = docker.View();
    pad.setFocus();
    // Brackets and a line break are what typing aids react to, by adding closing brackets or an
    // indent. The pad must hold just what was typed.
    QTest::keyClicks(&pad, QStringLiteral("if (x) {"));
    QTest::keyClick(&pad, Qt::Key_Return);
    // The typed line break is stored in the pad's own line ending, so the expected text is
    // converted to it.
    EXPECT_EQ(pad.GetText(), QStringLiteral("if (x) {\n").replace(u'\n', pad.GetEolString()));
    pad.Calls().SelectAll();
    pad.Calls().Cut();
    EXPECT_EQ(pad.GetText(), QString());
}

// The main window's actions, each with a picture of its own.
class PicturedCommands : public NullMainFrame {
public:
    // Makes the action at the first request and hands out the same one afterwards, so the menu and
    // the test see the same picture.
    QAction* GetCommandAction(int id) override
    {
        QAction*& action = m_actions[id];
        if (action == nullptr) {
            QPixmap picture(16, 16);
            // The id serves as the colour, so the pictures of different commands differ. fromRgb
            // ignores the alpha byte and gives an opaque colour.
            picture.fill(QColor::fromRgb(static_cast<QRgb>(id)));
            action = new QAction(QIcon(picture), QString::number(id), &m_owner);
        }
        return action;
    }

private:
    // Parent of the actions and so the one that deletes them; the map just points to them.
    QObject m_owner;
    std::map<int, QAction*> m_actions;
};

TEST(CommentsPanel, ThePadsMenuShowsEachCommandsOwnPicture)
{
    PicturedCommands frame;
    ServiceScope<IMainFrame> scope{frame};
    CCommentsDocker docker;
    std::map<QString, QImage> shown;
    // Set up before the menu opens. The pictures are copied out as images here, because the menu
    // is closed at the end of this function.
    UiWait::OnPopup([&shown](QMenu* menu) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator())
                shown[action->text()] = action->icon().pixmap(16, 16).toImage();
        }
        menu->close();
    });
    docker.View().ShowContextMenu(QPoint(10, 10));
    using namespace CommandId;
    const std::pair<const char*, int> items[] = {{"Copy", Copy}, {"Cut", Cut}, {"Paste", Paste}, {"Select All", SelectAll}};
    for (const auto& [text, id] : items) {
        // Stops at a missing entry, since the [] below would add an empty image for it.
        ASSERT_EQ(shown.count(QString::fromLatin1(text)), 1u) << text;
        // Both icons are drawn at the same size and compared by their pixels, so they need not be
        // the same object.
        EXPECT_EQ(shown[QString::fromLatin1(text)], frame.GetCommandAction(id)->icon().pixmap(16, 16).toImage()) << text;
    }
}

} // namespace
