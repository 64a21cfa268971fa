// The Search menu's find commands: where Find, Replace and Find in Folder show their page, Find Next with
// and without a find text, the word at the caret, Search All leaving the options as they were, and the
// toolbar's find box.
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "editing/find/FindReplaceDocker.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/TextFindDlg.h"
#include "editing/find/TextFindInDirDlg.h"
#include "editing/find/TextReplaceDlg.h"
#include "editing/find/ToolbarFindCombo.h"
#include "editing/hex/HexEditView.h"
#include "editing/hex/HexFindReplaceDlg.h"
#include "editing/hex/HexSearch.h"
#include "frame/documents/DocumentManager.h"
#include "frame/panels/PanelManager.h"
#include "frame/preview/HtmlPreview.h"
#include "frame/preview/MyWebView.h"
#include "frame/splitview/SplitView.h"
#include "frame/toolbars/MainToolBars.h"
#include "panels/Project/ProjectTags.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>

#include <cstdlib>

namespace {

using namespace CommandId;

// Triggers the find commands on a main window and checks which page shows, where the selection
// lands and what the global find options hold afterwards. The tests start from the same two-line
// file with the caret in its first "beta", and the text offsets they expect are counted in it. A
// floating page is looked up among the application's widgets, a docked one through its panel; the
// lookup here gives null when no page of the type is visible. The fixture restores the find
// options, while tests that change the global hex search state reset it themselves.
template <typename T>
T* ShownFindPage()
{
    for (QWidget* w : QApplication::allWidgets()) {
        if (auto* found = qobject_cast<T*>(w); found != nullptr && found->isVisible())
            return found;
    }
    return nullptr;
}

class FindCommands : public EmptyFrameTest {
protected:
    void SetUp() override
    {
        // Saved before anything changes it and put back last in TearDown, so that what one test
        // sets does not reach the next.
        m_saved = GlobalFindOptions;
        GlobalFindOptions = FindOptions();
        EmptyFrameTest::SetUp();
        // The scope is built on the frame, so it is made after the base SetUp and released before
        // the base TearDown.
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
        const QString path = folder.FilePath(QStringLiteral("a.txt"));
        // The offsets the tests count on: "alpha" at 0, "beta" at 6, "gamma" at 11 and the second
        // "beta" at 17.
        TestSupport::WriteFile(path, "alpha beta\ngamma beta\n");
        ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
        view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        view->SetSel(7, 7); // in "beta"
    }
    void TearDown() override
    {
        frameService.reset();
        EmptyFrameTest::TearDown();
        GlobalFindOptions = m_saved;
    }
    QWidget* DockedPage()
    {
        auto* docker = dynamic_cast<CFindReplaceDocker*>(frame->Panels().GetDockerByID(PanelFindReplace));
        return docker != nullptr ? docker->GetContainer().CurrentPage() : nullptr;
    }

    // With nothing selected this is the caret position, which the check for a search without a
    // match relies on.
    sptr_t SelStart() { return view->SendEditor(QsciScintillaBase::SCI_GETSELECTIONSTART); }

    std::unique_ptr<ServiceScope<IMainFrame>> frameService;
    CTextEditView* view = nullptr;
    FindOptions m_saved;
};

TEST_F(FindCommands, FindReplaceAndFindInFolderShowTheirPage)
{
    // The command and the docking setting, then the page that shows.
    struct Case {
        int command;
        bool docked;
        const char* page;
    };
    // The three commands run floating first, then docked, so a change of the setting has to take
    // effect in a running frame.
    const Case cases[] = {
        {Find, false, "CTextFindDlg"},        {Replace, false, "CTextReplaceDlg"},
        {FindInFolder, false, "CTextFindInDirDlg"}, {Find, true, "CTextFindDlg"},
        {Replace, true, "CTextReplaceDlg"},   {FindInFolder, true, "CTextFindInDirDlg"},
    };
    for (const Case& c : cases) {
        settings.dockFindReplaceDlg = c.docked;
        // Cleared so that each case has to fill it again; the text left by the case before would
        // pass the check by itself.
        GlobalFindOptions.findText.clear();
        Trigger(c.command);
        EXPECT_EQ(GlobalFindOptions.findText, "beta") << c.command; // the word at the caret
        QWidget* page = nullptr;
        if (c.docked) {
            page = DockedPage();
        } else {
            // A floating page is a window of its own. The exact class name is compared, where a
            // cast would also accept a derived class.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (w->isVisible() && QString::fromUtf8(w->metaObject()->className()) == c.page)
                    page = w;
            }
        }
        ASSERT_NE(page, nullptr) << c.command << c.docked;
        EXPECT_STREQ(page->metaObject()->className(), c.page);
        EXPECT_EQ(qobject_cast<CTextFindReplaceDlg*>(page)->IsDocked(), c.docked);
        if (!c.docked)
            page->hide();
    }
}

TEST_F(FindCommands, FindNextSearchesWithTheTextOrShowsTheFindPage)
{
    Trigger(FindNext);
    ASSERT_NE(ShownFindPage<CTextFindDlg>(), nullptr); // no find text yet
    // Hidden so that the last page check below can tell that none of the searches opened it again.
    ShownFindPage<CTextFindDlg>()->hide();
    GlobalFindOptions.findText = "beta";
    GlobalFindOptions.wholeWord = false;
    // From 0 the first match is at 6 and the next at 17; Find Previous then goes back to 6.
    view->SetSel(0, 0);
    Trigger(FindNext);
    EXPECT_EQ(SelStart(), 6);
    Trigger(FindNext);
    EXPECT_EQ(SelStart(), 17);
    Trigger(FindPrevious);
    EXPECT_EQ(SelStart(), 6);
    EXPECT_EQ(ShownFindPage<CTextFindDlg>(), nullptr);

    // The word at the caret, without touching the options.
    GlobalFindOptions.findText = "zzz";
    // The caret is in the first "beta", so the next one is at 17. "zzz" occurs nowhere in the
    // file, so a search that used the options could not get there.
    view->SetSel(7, 7);
    Trigger(FindNextWordOnCursor);
    EXPECT_EQ(SelStart(), 17);
    view->SetSel(18, 18);
    Trigger(FindPreviousWordOnCursor);
    EXPECT_EQ(SelStart(), 6);
    view->SetSel(1, 1);
    Trigger(FindNextWordOnCursor);
    EXPECT_EQ(SelStart(), 5); // "alpha" has no later occurrence and the search does not wrap: the caret is past it
    EXPECT_EQ(GlobalFindOptions.findText, "zzz");
}

TEST_F(FindCommands, SearchAllInCurrentFileListsAndRestoresTheOptions)
{
    // This text occurs nowhere in the file, so the two matches below can only come from the word
    // at the caret, "beta".
    GlobalFindOptions.findText = "kept";
    GlobalFindOptions.wholeWord = false;
    GlobalFindOptions.matchCase = false;
    GlobalFindOptions.scope = FindOptions::ScopeOpenFiles;
    Trigger(SearchAllInCurrentFile);
    auto* results = dynamic_cast<CFindResultDocker*>(frame->Panels().GetDockerByID(PanelFindResult));
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->Caption(), "Search Result: 2 matches");
    EXPECT_EQ(results->GetMatchedLines(), (std::set<int>{0, 1}));
    EXPECT_EQ(GlobalFindOptions.findText, "kept");
    EXPECT_FALSE(GlobalFindOptions.wholeWord);
    EXPECT_FALSE(GlobalFindOptions.matchCase);
    EXPECT_EQ(GlobalFindOptions.scope, FindOptions::ScopeOpenFiles);
}

TEST_F(FindCommands, TheToolbarFindBoxFindsItsText)
{
    frame->ToolBars().FillMainToolbar({QuickSearchBox});
    auto* box = qobject_cast<CToolbarFindCombo*>(frame->ToolBars().FindBox());
    ASSERT_NE(box, nullptr);
    view->SetSel(0, 0);
    GlobalFindOptions.wholeWord = false;
    box->setEditText(QStringLiteral("gamma"));
    // Emitted directly, so the test needs neither keyboard focus nor an active window.
    Q_EMIT box->lineEdit()->returnPressed();
    EXPECT_EQ(SelStart(), 11);
    EXPECT_EQ(GlobalFindOptions.findText, "gamma");
    EXPECT_EQ(box->itemText(0), "gamma"); // into the find history

    // In hex mode the box runs the hex Find Next, its text read as hex bytes.
    const QString path = folder.FilePath(QStringLiteral("data.bin"));
    TestSupport::WriteFile(path, "xxABxxAB");
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    if (!frame->GetActiveDocument()->IsHexMode())
        Trigger(HexMode);
    CHexEditView* hex = CSplitView::Of(frame->GetActiveDocument(), 0)->FindHexView();
    ASSERT_NE(hex, nullptr);
    // The bytes 41 42 are the letters AB, first found at offset 2 of xxABxxAB. Taken as plain
    // text, the digits would match nothing.
    box->setEditText(QStringLiteral("41 42"));
    Q_EMIT box->lineEdit()->returnPressed();
    EXPECT_EQ(hex->GetSelStart(), 2u);
    // This state is global and the fixture puts back only the text options.
    HexSearchState::Global() = HexSearchState();
}

} // namespace

namespace {

TEST_F(FindCommands, TheDockedPanelSwitchesBetweenTheHexAndTheTextPage)
{
    settings.dockFindReplaceDlg = true;
    CDocument* text = frame->GetActiveDocument();
    const QString path = folder.FilePath(QStringLiteral("data.bin"));
    TestSupport::WriteFile(path, "xxAB");
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos()));
    if (!frame->GetActiveDocument()->IsHexMode())
        Trigger(HexMode);
    Trigger(Find);
    ASSERT_NE(DockedPage(), nullptr);
    EXPECT_STREQ(DockedPage()->metaObject()->className(), "CHexFindDlg");
    // Remembered so that the end of the test can check that the hex page does not stay visible
    // beside the text page.
    QWidget* hexPage = DockedPage();
    Trigger(Replace);
    EXPECT_STREQ(DockedPage()->metaObject()->className(), "CHexReplaceDlg");
    // The active document decides the page, so the same Find command now has to bring the text
    // page into the panel.
    frame->ActivateDocument(text);
    Trigger(Find);
    EXPECT_STREQ(DockedPage()->metaObject()->className(), "CTextFindDlg");
    EXPECT_FALSE(hexPage->isVisible());
    HexSearchState::Global() = HexSearchState();
}

// Enter in a page's find field presses the page's search button (Next; List All in Find in Folder) and the
// page stays, floating or docked, for every text and hex page.
TEST_F(FindCommands, EnterInAPagesFindFieldSearchesAndThePageStays)
{
    const QString hexPath = folder.FilePath(QStringLiteral("data.bin"));
    TestSupport::WriteFile(hexPath, "xxABxxAB");
    CDocument* text = frame->GetActiveDocument();
    for (const bool docked : {false, true}) {
        settings.dockFindReplaceDlg = docked;
        // A negative number stands for the same command on the hex document: -Find activates
        // data.bin, then triggers Find.
        for (const int command : {Find, Replace, FindInFolder, -Find, -Replace}) {
            SCOPED_TRACE(testing::Message() << command << (docked ? " docked" : " floating"));
            if (command > 0) {
                frame->ActivateDocument(text);
            } else {
                ASSERT_TRUE(frame->OpenFile(hexPath, CmdLinePos()));
                if (!frame->GetActiveDocument()->IsHexMode())
                    Trigger(HexMode);
            }
            Trigger(std::abs(command));
            QWidget* page = docked ? DockedPage() : nullptr;
            // Floating pages are hidden at the end of each round, so the visible window of either
            // kind is the page just opened.
            for (QWidget* w : QApplication::topLevelWidgets()) {
                if (!docked && w->isVisible() && (qobject_cast<CTextFindReplaceDlg*>(w) || qobject_cast<CHexFindReplaceDlg*>(w)))
                    page = w;
            }
            ASSERT_NE(page, nullptr);
            // The page is of one kind or the other, and the find field is looked up by the id that
            // belongs to that kind.
            auto* textPage = qobject_cast<CTextFindReplaceDlg*>(page);
            auto* hexPage = qobject_cast<CHexFindReplaceDlg*>(page);
            auto* field = qobject_cast<QComboBox*>(textPage != nullptr ? textPage->GetDlgItem(CTextFindReplaceDlg::IdFindCombo)
                                                                       : hexPage->GetDlgItem(CHexFindReplaceDlg::IdFindCombo));
            ASSERT_NE(field, nullptr);
            if (command == FindInFolder) // an empty folder field: List All says so and searches nothing
                qobject_cast<QComboBox*>(textPage->GetDlgItem(CTextFindInDirDlg::IdFolderCombo))->setEditText(QString());
            field->setEditText(command > 0 ? QStringLiteral("beta") : QStringLiteral("41 42"));
            QStringList pressed;
            // Listens to every button on the page, so that a press of the wrong one, or a second
            // press, shows up in the list and fails the comparison.
            for (QAbstractButton* button : page->findChildren<QAbstractButton*>())
                QObject::connect(button, &QAbstractButton::clicked, page, [&pressed, button] { pressed << button->text(); });
            field->lineEdit()->setFocus();
            QTest::keyClick(field->lineEdit(), Qt::Key_Return);
            EXPECT_EQ(pressed, QStringList{command == FindInFolder ? QStringLiteral("List All") : QStringLiteral("Next")});
            EXPECT_TRUE(page->isVisible());
            if (!docked)
                page->hide();
        }
    }
    HexSearchState::Global() = HexSearchState();
}

} // namespace

namespace {

TEST_F(FindCommands, FindOnAPageOnShowTakesTheWordAtTheCaret)
{
    Trigger(Find);
    CTextFindDlg* page = ShownFindPage<CTextFindDlg>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->FindCombo().currentText(), "beta");
    // Position 13 is inside "gamma", which covers 11 to 15. The page is still open, so a second
    // Find has to renew the text of a page already on screen.
    view->SetSel(13, 13);
    Trigger(Find);
    EXPECT_EQ(page->FindCombo().currentText(), "gamma");
    page->OnCancel();
    EXPECT_FALSE(page->isVisible());
}

TEST_F(FindCommands, FindOnAShownPreviewOpensThePagesFindBar)
{
    const QString page = folder.FilePath(QStringLiteral("page.html"));
    TestSupport::WriteFile(page, "<html><body>find me</body></html>");
    OpenFileRequest request;
    request.path = page;
    request.mode = OpenAsText;
    ASSERT_EQ(frame->Documents().OpenFile(request), 1);
    Trigger(HtmlPreview);
    CMyWebView* preview = ShownPreview(frame->GetActiveDocument());
    ASSERT_NE(preview, nullptr);
    // Takes the first line edit found inside the preview as the find bar's field; another one
    // added there could be picked instead.
    auto* findEdit = preview->findChild<QLineEdit*>();
    ASSERT_NE(findEdit, nullptr);
    EXPECT_FALSE(findEdit->isVisible());
    Trigger(Find);
    EXPECT_TRUE(findEdit->isVisible());
    EXPECT_EQ(ShownFindPage<CTextFindDlg>(), nullptr);
}

} // namespace

namespace {

// The commands that search without a page to type into: typed keys go on to the text afterwards.
TEST_F(FindCommands, AfterEachSearchCommandTheKeysGoToTheText)
{
    // Where typed keys go can be checked only in a shown and active window.
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    auto project = std::make_shared<ProjectInfo>();
    project->path = folder.FilePath(QString());
    // Gives SearchAllInCurrentProject a project to search. It is not part of the frame's fixture,
    // so the test clears it at the end.
    SetCurrentProject(project);
    GlobalFindOptions.findText = "beta";
    GlobalFindOptions.wholeWord = false;
    const int commands[] = {FindNext, FindPrevious, FindNextWordOnCursor, FindPreviousWordOnCursor,
                            SearchAllInCurrentFile, SearchAllInCurrentFolder, SearchAllInCurrentProject};
    for (const int command : commands) {
        SCOPED_TRACE(command);
        // Each round starts with the focus in the text, so a command that takes it and does not
        // give it back is caught.
        view->setFocus();
        ASSERT_TRUE(UiWait::Until([this] { return QApplication::focusWidget() == view; }));
        // Back into "beta", as the search before may have moved the selection and some of the
        // commands read the word here.
        view->SetSel(7, 7);
        Trigger(command);
        EXPECT_TRUE(UiWait::Until([this] {
            return QApplication::activeWindow() == frame.get() && QApplication::focusWidget() == view;
        }));
        const QString before = view->GetText();
        // The key goes to whatever holds the focus, not straight to the view: had a panel kept it,
        // the text would stay the same.
        QWidget* keys = QApplication::focusWidget();
        QTest::keyClick(keys != nullptr ? keys : frame.get(), Qt::Key_Z);
        // The file has no z of its own, so finding one shows that the key arrived.
        EXPECT_TRUE(view->GetText() != before && view->GetText().contains(u'z'));
        // Takes the z out again, so that the next round's check does not find an old one.
        view->SendEditor(QsciScintillaBase::SCI_UNDO);
    }
    SetCurrentProject(nullptr);
}

} // namespace
