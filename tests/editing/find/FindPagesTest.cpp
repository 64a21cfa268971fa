// The find pages: option boxes bound to the global find options, and the folder page's search into the
// Find Result panel.
#include "core/search/FindOptions.h"
#include "core/services/LoadedProject.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "editing/find/FindResultDocker.h"
#include "editing/find/TextFindInDirDlg.h"
#include "controls/MyComboBox.h"
#include "controls/MyEditCtrl.h"
#include "platform/FileNameBytes.h"
#include "platform/UiThread.h"
#include "tests/support/TestSupport.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

namespace {

// Delivers panel notifications to one result panel, also from a worker.
class PanelFrame : public NullMainFrame {
public:
    // The panel id is not looked at: whatever panel a notification is meant for, it goes to this
    // one docker.
    void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) override
    {
        // The lambda captures the parameters by reference, so it relies on CallOnUi running it to
        // the end before returning, also when the caller is a worker thread.
        Platform::CallOnUi([&] { docker.OnPanelNotify({code, reinterpret_cast<sptr_t>(doc), arg}); });
    }
    CFindResultDocker docker{QStringLiteral("Find Result"), QStringLiteral("Find Result"), 130};
};

// Shows one folder page per test over default options. Members are built in declaration order, so
// the frame exists before the scope that takes it, and they are destroyed in reverse, so the page
// goes first and the frame last.
class FindPages : public ::testing::Test {
protected:
    FindPages() : m_scope(m_frame)
    {
        // The options are a process-wide global. They are saved and then reset before Create, so
        // the page's controls start from the defaults and not from what an earlier test left
        // behind.
        m_saved = GlobalFindOptions;
        GlobalFindOptions = FindOptions();
        MainWindowHandle = &m_main;
        page.Create();
        page.show();
    }
    ~FindPages() override
    {
        // This body runs before the members are destroyed, so the main window handle is cleared
        // while m_main still exists and is not left pointing at a dead widget.
        GlobalFindOptions = m_saved;
        MainWindowHandle = nullptr;
    }
    // Gives null when the id is missing or belongs to something that is not a button. Most callers
    // use the result unchecked, so a wrong id crashes the test.
    QAbstractButton* Button(int id) { return qobject_cast<QAbstractButton*>(page.GetDlgItem(id)); }
    // Changes the edit text without choosing a list entry, and does not open a completion list as
    // typed keys do.
    void SetCombo(int id, const QString& text) { qobject_cast<QComboBox*>(page.GetDlgItem(id))->setEditText(text); }

    PanelFrame m_frame;
    ServiceScope<IMainFrame> m_scope;
    QWidget m_main;
    FindOptions m_saved;
    CTextFindInDirDlg page;
};

TEST_F(FindPages, OptionBoxesFollowAndSetTheGlobalOptions)
{
    using P = CTextFindReplaceDlg;
    EXPECT_TRUE(Button(P::IdWholeWord)->isChecked());
    EXPECT_FALSE(Button(P::IdFindRegexMenu)->isEnabled());
    // Set behind the page's back. The first step expects true again, so the click on the regex box
    // has to turn the direction forward by itself.
    GlobalFindOptions.forward = false;
    // Each click, then the options and control states that follow.
    struct Step { int click; bool wholeWord, wholeWordEnabled, regex, matchCase, forward; };
    // The rows build on each other. Regex on clears and disables whole word; regex off in the
    // third row enables the box again but leaves it unchecked, so the fourth row has to click it
    // to get true back.
    const Step steps[] = {
        {P::IdRegex, false, false, true, true, true},
        {P::IdMatchCase, false, false, true, false, true},
        {P::IdRegex, false, true, false, false, true},
        {P::IdWholeWord, true, true, false, false, true},
    };
    for (const Step& s : steps) {
        Button(s.click)->click();
        EXPECT_EQ(GlobalFindOptions.wholeWord, s.wholeWord) << s.click;
        EXPECT_EQ(Button(P::IdWholeWord)->isChecked(), s.wholeWord) << s.click;
        EXPECT_EQ(Button(P::IdWholeWord)->isEnabled(), s.wholeWordEnabled) << s.click;
        EXPECT_EQ(Button(P::IdFindRegexMenu)->isEnabled(), s.regex) << s.click;
        EXPECT_EQ(GlobalFindOptions.regex, s.regex) << s.click;
        EXPECT_EQ(GlobalFindOptions.matchCase, s.matchCase) << s.click;
        EXPECT_EQ(GlobalFindOptions.forward, s.forward) << s.click;
    }
    // One click gives false, so this also relies on subfolders being included by default.
    Button(CTextFindInDirDlg::IdIncludeSubDirs)->click();
    EXPECT_FALSE(GlobalFindOptions.includeSubFolders);
}

TEST_F(FindPages, ListAllSearchesTheFolderIntoThePanel)
{
    QTemporaryDir dir;
    // Two lines match here and one in sub/b.cpp, where the bracket after the word still satisfies
    // the default whole-word option. The .md file is left out by the filter, which gives 3 matches
    // in 2 files.
    TestSupport::WriteFile(dir.filePath("a.txt"), "one needle\ntwo\nneedle three\n");
    TestSupport::WriteFile(dir.filePath("sub/b.cpp"), "needle();\n");
    TestSupport::WriteFile(dir.filePath("c.md"), "needle\n");
    SetCombo(CTextFindReplaceDlg::IdFindCombo, "needle");
    SetCombo(CTextFindInDirDlg::IdFolderCombo, dir.path());
    SetCombo(CTextFindInDirDlg::IdFilterCombo, "*.txt;*.cpp");
    // The expectations follow without a wait, so the click has to return after the search has
    // ended and its results have reached the panel.
    Button(CTextFindInDirDlg::IdListAll)->click();
    EXPECT_EQ(m_frame.docker.Caption(), "Search Result: 3 matches in 2 files");
    QStringList files = m_frame.docker.GetResultFiles();
    // Sorted because the test does not depend on the order in which the files are reported.
    files.sort();
    EXPECT_EQ(files, QStringList({dir.filePath("a.txt"), dir.filePath("sub/b.cpp")}));
    EXPECT_EQ(GlobalFindOptions.folder, dir.path());
    EXPECT_EQ(GlobalFindOptions.fileFilter, "*.txt;*.cpp");
    EXPECT_FALSE(page.isVisible()); // a floating page hides for the search

    // An empty pattern list on the page stops the search before it starts.
    page.show();
    SetCombo(CTextFindInDirDlg::IdFilterCombo, "");
    EXPECT_EQ(page.StartSearch(), 0);
    // The caption of the former search is still there, so a refused search leaves the earlier
    // results alone.
    EXPECT_EQ(m_frame.docker.Caption(), "Search Result: 3 matches in 2 files");
}

// With a completion list open under a combo (the history's, or the folders' while a folder is typed), one
// click on a control closes the list and acts.
TEST_F(FindPages, AClickWhileACompletionListIsOpenReachesTheControl)
{
    QTemporaryDir dir;
    // Two sibling folders give the folder completion something to offer after the typed slash, and
    // one matching file in each gives the 2 result files the second case waits for.
    TestSupport::WriteFile(dir.filePath("alpha/a.txt"), "needle\n");
    TestSupport::WriteFile(dir.filePath("alpine/b.txt"), "needle\n");
    SetCombo(CTextFindReplaceDlg::IdFindCombo, "needle");
    SetCombo(CTextFindInDirDlg::IdFilterCombo, "*.txt");
    QAbstractButton* wholeWord = Button(CTextFindReplaceDlg::IdWholeWord);
    const bool wholeWordBefore = wholeWord->isChecked();
    struct Case {
        int combo;
        QString typed;
        int button;
        std::function<bool()> acted;
    };
    // The order matters, as both cases share the page. The first switches whole word off, so the
    // "ne" it typed into the find field can still match inside "needle" when the second case
    // searches.
    const Case cases[] = {
        {CTextFindReplaceDlg::IdFindCombo, QStringLiteral("ne"), CTextFindReplaceDlg::IdWholeWord,
         [&] { return wholeWord->isChecked() != wholeWordBefore; }},
        {CTextFindInDirDlg::IdFolderCombo, dir.path() + QStringLiteral("/"), CTextFindInDirDlg::IdListAll,
         [this] { return m_frame.docker.GetResultFiles().size() == 2; }},
    };
    auto* history = qobject_cast<CMyComboBox*>(page.GetDlgItem(CTextFindReplaceDlg::IdFindCombo));
    // The find field completes from its history, so it needs an entry that begins with the typed
    // "ne".
    history->AddHistoryItem(QStringLiteral("needle"), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.combo);
        auto* combo = qobject_cast<CMyComboBox*>(page.GetDlgItem(c.combo));
        ASSERT_NE(combo, nullptr);
        ASSERT_NE(combo->GetCompleter(), nullptr);
        combo->setEditText(QString());
        page.activateWindow();
        combo->GetEditPart()->setFocus();
        // Real key events are needed: a line edit's completer reacts to typing, not to text set by
        // code.
        QTest::keyClicks(combo->GetEditPart(), c.typed);
        ASSERT_TRUE(UiWait::Until([combo] { return combo->GetCompleter()->popup()->isVisible(); }));
        // Through the window, as the system delivers it: the open list sees the press first.
        QAbstractButton* button = Button(c.button);
        // The click goes to the native window, so the point is converted from the button's
        // coordinates to the window's. It lies 4 pixels from the left edge at half height.
        const QPoint at = button->mapTo(button->window(), QPoint(4, button->height() / 2));
        QTest::mouseClick(button->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier, at);
        EXPECT_FALSE(combo->GetCompleter()->popup()->isVisible());
        // The list must be closed at once, but the action may take effect later, so it is polled.
        EXPECT_TRUE(UiWait::Until(c.acted));
        page.show();
    }
}

TEST_F(FindPages, ProjectDirectoryTakesTheLoadedProjectsFolder)
{
    QTemporaryDir dir;
    TestSupport::WriteFile(dir.filePath("src/a.c"), "needle\n");
    LoadedProject::SetFolder(dir.path());
    SetCombo(CTextFindReplaceDlg::IdFindCombo, "needle");
    // Emptied so that the folder can come from the project button alone.
    SetCombo(CTextFindInDirDlg::IdFolderCombo, "");
    SetCombo(CTextFindInDirDlg::IdFilterCombo, "*.c");
    Button(CTextFindInDirDlg::IdProjectDir)->click();
    Button(CTextFindInDirDlg::IdListAll)->click();
    // The project folder is global too, so it is cleared before the checks and does not reach
    // later tests.
    LoadedProject::SetFolder(QString());
    EXPECT_EQ(GlobalFindOptions.folder, dir.path());
    EXPECT_EQ(m_frame.docker.GetResultFiles(), QStringList{dir.filePath("src/a.c")});
}

// A folder whose name is not UTF-8 reads as "\xHH" in the Directory field and is searched with its own bytes,
// whichever road put it there; the field's history keeps the bytes through a new page (a restart).
TEST_F(FindPages, AFolderNamedWithStrayBytesShowsReadablyAndIsSearched)
{
    QTemporaryDir dir;
    // The bytes FF and FE cannot occur in valid UTF-8, so no ordinary decoding of this name can be
    // turned back into it.
    const QByteArray folderBytes = FileNameToBytes(dir.path()) + "/bad\xFF\xFE";
    // The folder and its file are made with system calls, which take the name as raw bytes without
    // a conversion from QString.
    ASSERT_EQ(::mkdir(folderBytes.constData(), 0700), 0);
    const int fd = ::open((folderBytes + "/a.c").constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::write(fd, "needle\n", 7), 7);
    ::close(fd);
    // Two forms of one name: this one converts back to the exact bytes, while the shown one spells
    // each stray byte as four plain characters.
    const QString folder = FileNameFromBytes(folderBytes);
    const QString shown = dir.path() + QStringLiteral("/bad\\xFF\\xFE");
    ASSERT_EQ(ShownFileName(folder), shown);
    SetCombo(CTextFindReplaceDlg::IdFindCombo, "needle");
    SetCombo(CTextFindInDirDlg::IdFilterCombo, "*.c");
    auto* field = qobject_cast<CMyComboBox*>(page.GetDlgItem(CTextFindInDirDlg::IdFolderCombo));
    ASSERT_NE(field, nullptr);

    // Each road fills the field; those that fill it from a path show the path's readable form.
    struct Road { const char* name; bool showsReadably; std::function<void()> fill; };
    // Where the flag is false the field holds other text than the readable form, so only the
    // search result is checked. In the picker's form each stray byte has become one U+FFFD, and
    // the page must still find the real folder.
    const Road roads[] = {
        {"the project's folder", true, [&] {
             LoadedProject::SetFolder(folder);
             SetCombo(CTextFindInDirDlg::IdFolderCombo, "");
             Button(CTextFindInDirDlg::IdProjectDir)->setChecked(false);
             Button(CTextFindInDirDlg::IdProjectDir)->click();
             LoadedProject::SetFolder(QString());
         }},
        {"set from the options", true, [&] { GlobalFindOptions.folder = folder; page.UpdateControls(); }},
        {"typed as shown", true, [&] { SetCombo(CTextFindInDirDlg::IdFolderCombo, shown); }},
        {"typed in lower case", false, [&] { SetCombo(CTextFindInDirDlg::IdFolderCombo, dir.path() + "/bad\\xff\\xfe"); }},
        {"edited: a slash added", false, [&] { SetCombo(CTextFindInDirDlg::IdFolderCombo, shown + u'/'); }},
        {"as the folder picker and completer read it", false,
         [&] { SetCombo(CTextFindInDirDlg::IdFolderCombo, dir.path() + QStringLiteral("/bad\uFFFD\uFFFD")); }},
        {"chosen from the history", true, [&] {
             SetCombo(CTextFindInDirDlg::IdFolderCombo, "");
             // Looks the entry up by its real path, not its shown text. The entry comes from the
             // searches of the earlier roads, so this road has to stay after them.
             field->setCurrentIndex(field->FindExactString(folder));
         }},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        // The previous road's search hid the page.
        page.show();
        road.fill();
        if (road.showsReadably) {
            EXPECT_EQ(field->currentText(), shown);
        }
        Button(CTextFindInDirDlg::IdListAll)->click();
        // The road with the added slash keeps it in the options, so one trailing slash is cut off
        // before the bytes are compared.
        EXPECT_EQ(FileNameToBytes(GlobalFindOptions.folder).chopped(GlobalFindOptions.folder.endsWith(u'/') ? 1 : 0),
                  folderBytes);
        EXPECT_EQ(m_frame.docker.GetResultFiles(), QStringList{folder + QStringLiteral("/a.c")});
        // The latest folder is expected first. Comparing just the leading bytes lets the entry
        // with the added slash pass as well.
        EXPECT_EQ(FileNameToBytes(Settings->searchHistory.dirs.value(0)).left(folderBytes.size()), folderBytes);
    }

    // A new page (as after a restart) reads the history back: shown readably, searched with its bytes.
    Settings->searchHistory.dirs = {folder};
    // Cleared so that the new page can get the folder from the history alone.
    GlobalFindOptions.folder.clear();
    CTextFindInDirDlg next;
    next.Create();
    next.show();
    auto* nextField = qobject_cast<CMyComboBox*>(next.GetDlgItem(CTextFindInDirDlg::IdFolderCombo));
    ASSERT_NE(nextField, nullptr);
    ASSERT_GE(nextField->count(), 1);
    EXPECT_EQ(nextField->itemText(0), shown);
    nextField->setCurrentIndex(0);
    // The item's text is the readable form, while Path gives back the name that converts to the
    // original bytes.
    EXPECT_EQ(nextField->Path(), folder);
    ::unlink((folderBytes + "/a.c").constData());
    ::rmdir(folderBytes.constData());
}

// A plain test without the fixture, as the menu list comes from a static method and needs no page.
TEST(FindInDirPage, FilterMenuStartsWithAllTypes)
{
    EXPECT_EQ(CTextFindInDirDlg::FilterMenuItems().value(0), "All Types(*.*)");
}

} // namespace
