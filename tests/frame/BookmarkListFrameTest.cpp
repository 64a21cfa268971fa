// The bookmark list in the main window: bookmarks made and documents closed while it is closed.
#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/ids/PanelIds.h"
#include "core/search/FindOptions.h"
#include "core/services/ServiceScope.h"
#include "core/settings/AppSettings.h"
#include "core/textview/TextEditView.h"
#include "editing/bookmarks/BookmarkListDocker.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "editing/find/TextFindDlg.h"
#include "frame/find/FindPages.h"
#include "frame/MainFrame.h"
#include "frame/panels/PanelManager.h"
#include "core/language/LexerMap.h"
#include "platform/MessageBox.h"
#include "tests/support/TestSupport.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QMenu>
#include <QMenuBar>
#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <utility>
#include <string>
#include <vector>

namespace {

using namespace CommandId;

class BookmarkListFrame : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/config.xml"), folder.FilePath(QStringLiteral("config.xml")));
        settings.LoadConfig();
        frame = std::make_unique<CMainFrame>();
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        frameService = std::make_unique<ServiceScope<IMainFrame>>(*frame);
    }
    void TearDown() override
    {
        frameService.reset();
        frame.reset();
    }
    void Run(int id) { frame->OnCommand(static_cast<unsigned>(id)); }
    // The item at the end of a path of menu texts from the menu bar, or null.
    QAction* MenuItem(std::initializer_list<const char*> path)
    {
        QList<QAction*> items = frame->menuBar()->actions();
        QAction* found = nullptr;
        for (const char* text : path) {
            if (found != nullptr)
                items = found->menu() != nullptr ? found->menu()->actions() : QList<QAction*>{};
            found = nullptr;
            for (QAction* item : items)
                found = item->text().remove(u'&') == QString::fromUtf8(text) ? item : found;
            if (found == nullptr)
                return nullptr;
        }
        return found;
    }
    CBookmarkListDocker* List() { return frame->findChild<CBookmarkListDocker*>(); }
    void ClosePanel() { delete List(); }
    void BookmarkLine(int line)
    {
        CTextEditView* view = frame->GetActiveTextView();
        view->SetText(QStringLiteral("zero\none\ntwo\n"));
        view->GotoPos(view->PositionFromLine(line));
        Run(ToggleBookmark);
    }

    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope settingsScope{settings};
    std::unique_ptr<CMainFrame> frame;
    std::unique_ptr<ServiceScope<IMainFrame>> frameService;
};

TEST_F(BookmarkListFrame, TheTableIsKeptWhileTheListIsClosed)
{
    frame->NewFile();
    frame->NewFile();
    ClosePanel();
    BookmarkLine(1);
    {
        // The edited untitled document closes without saving.
        TestSupport::MessageCapture boxes;
        boxes.SetAnswer(Platform::IdNo);
        Run(Close);
    }
    BookmarkLine(2);
    EXPECT_EQ(BookmarkTable::Instance().Count(), 1u);

    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    const BookmarkListModel& model = List()->Model();
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.data(model.index(0, BookmarkListModel::ColumnLine)).toString(), QStringLiteral("3"));

    Run(ClearAllBookmarks);
    EXPECT_EQ(List()->Model().rowCount(), 0);
}

// Find, then Mark All on the page it shows: the lines holding the word get bookmarks and the list shows them,
// over lines longer than the scan's blocks and with LF, CR LF and lone CR ends.
TEST_F(BookmarkListFrame, MarkAllFromTheFindPageBookmarksTheLinesHoldingTheWord)
{
    std::string text;
    std::vector<int> expected;
    const char* const ends[] = {"\n", "\r\n", "\r"};
    for (int line = 0; line < 40; ++line) {
        if (line % 3 == 0) {
            text += std::string(line % 2 == 0 ? 150 : 10, 'x') + " target y target";
            expected.push_back(line + 1);
        } else {
            text += line % 4 == 0 ? "targets and xtarget" : "plain";
        }
        text += ends[line % 3];
    }
    // A UTF-8 file, whose bytes the search reads itself.
    const QString path = folder.FilePath(QStringLiteral("mixed.txt"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.data(), static_cast<qint64>(text.size()));
    file.close();
    ASSERT_TRUE(frame->OpenFile(path, CmdLinePos{}));
    GlobalFindOptions.matchCase = true;
    GlobalFindOptions.wholeWord = true;
    GlobalFindOptions.regex = false;
    GlobalFindOptions.scope = FindOptions::ScopeCurrentFile;
    Run(Find);
    CTextFindDlg* page = frame->FloatingFindPages().find;
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->isVisible());
    qobject_cast<QComboBox*>(page->GetDlgItem(CTextFindReplaceDlg::IdFindCombo))->setEditText(QStringLiteral("target"));
    auto* markAll = qobject_cast<QAbstractButton*>(page->GetDlgItem(CTextFindDlg::IdMarkAll));
    ASSERT_TRUE(markAll != nullptr && markAll->isEnabled());
    markAll->click();

    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    const BookmarkListModel& model = List()->Model();
    std::vector<int> lines;
    for (int row = 0; row < model.rowCount(); ++row)
        lines.push_back(model.data(model.index(row, BookmarkListModel::ColumnLine)).toInt());
    EXPECT_EQ(lines, expected);
}

// Bookmark > Reverse Bookmark with the list shown: the list shows the reversed lines at once.
TEST_F(BookmarkListFrame, ReverseBookmarkFromTheMenuShowsTheReversedLines)
{
    frame->NewFile();
    CTextEditView* view = frame->GetActiveTextView();
    view->SetText(QStringLiteral("zero\none\ntwo\nthree"));
    for (const int line : {0, 2}) {
        view->GotoPos(view->PositionFromLine(line));
        Run(ToggleBookmark);
    }
    // Both reached from the menu bar, enabled: Window > Panels > Bookmark List, then Bookmark > Reverse Bookmark.
    frame->UpdateCommandStates();
    QAction* show = MenuItem({"Window", "Panels", "Bookmark List"});
    ASSERT_TRUE(show != nullptr && show->isEnabled());
    show->trigger();
    ASSERT_NE(List(), nullptr);
    frame->UpdateCommandStates();
    QAction* reverse = MenuItem({"Bookmark", "Reverse Bookmark"});
    ASSERT_TRUE(reverse != nullptr && reverse->isEnabled());
    reverse->trigger();

    const BookmarkListModel& model = List()->Model();
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row)
        rows << model.data(model.index(row, BookmarkListModel::ColumnLine)).toString() + u'|'
                    + model.data(model.index(row, BookmarkListModel::ColumnText)).toString();
    EXPECT_EQ(rows, (QStringList{"2|one", "4|three"}));
    EXPECT_EQ(frame->GetActiveDocument()->GetBookmarkCount(), 2);
}

// Each row shows the icon of its file's type, as the file's tab does, not one page for every file.
TEST_F(BookmarkListFrame, RowsShowTheIconsOfTheirFilesTypes)
{
    for (const char* name : {"script.py", "page.html"}) {
        frame->NewFile();
        frame->GetActiveDocument()->SetPathName(folder.FilePath(QString::fromLatin1(name)));
        BookmarkLine(1);
    }
    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    const BookmarkListModel& model = List()->Model();
    ASSERT_EQ(model.rowCount(), 2);
    const auto icon = [&model](int row) {
        return qvariant_cast<QIcon>(model.data(model.index(row, BookmarkListModel::ColumnFile), Qt::DecorationRole));
    };
    ASSERT_FALSE(icon(0).isNull());
    ASSERT_FALSE(icon(1).isNull());
    EXPECT_NE(icon(0).pixmap(16).toImage(), icon(1).pixmap(16).toImage());
}

TEST_F(BookmarkListFrame, ADoubleClickedRowActivatesItsDocumentAtTheLine)
{
    frame->NewFile();
    CDocument* marked = frame->GetActiveDocument();
    BookmarkLine(2);
    frame->NewFile();
    ASSERT_NE(frame->GetActiveDocument(), marked);
    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    List()->GoToRow(0);
    EXPECT_EQ(frame->GetActiveDocument(), marked);
    EXPECT_EQ(frame->GetActiveTextView()->GetCurrentLine(), 2);
}

// The commands that rewrite lines take their bookmarks off and put them back on the lines' new places, and an
// Undo or Redo puts them back where they were before or after: the list then shows the document's bookmarks,
// none dropped, one row a line.
class BookmarkedRewrites : public BookmarkListFrame {
protected:
    static std::vector<int> DocumentBookmarkLines(CTextEditView& view)
    {
        std::vector<int> lines;
        const sptr_t mask = sptr_t{1} << TextViewIds::MarkerBookmark;
        for (sptr_t line = view.Calls().MarkerNext(0, mask); line >= 0; line = view.Calls().MarkerNext(line + 1, mask))
            lines.push_back(static_cast<int>(line) + 1);
        return lines;
    }
    std::vector<int> ListLines()
    {
        std::vector<int> lines;
        CBookmarkListDocker* list = List();
        if (list == nullptr)
            return lines;
        const BookmarkListModel& model = list->Model();
        for (int row = 0; row < model.rowCount(); ++row)
            lines.push_back(model.data(model.index(row, BookmarkListModel::ColumnLine)).toInt());
        // By line: the list keeps the order in which the bookmarks were made.
        std::sort(lines.begin(), lines.end());
        return lines;
    }
    // A new document in the shipped language (comment markers from its file), bookmarked on the 1-based lines.
    CTextEditView* NewDocumentIn(const char* language, const QString& text, const std::vector<int>& bookmarked)
    {
        for (const char* kind : {"Lexers", "Clips", "CallTips", "AutoCompletions"}) {
            const QString file = QString::fromLatin1(kind) + u'/' + QString::fromLatin1(language) + QStringLiteral(".xml");
            QDir().mkpath(folder.FilePath(QString::fromLatin1(kind)));
            QFile::copy(QStringLiteral(QUILLDEX_SOURCE_DIR "/data/") + file, folder.FilePath(file));
        }
        settings.LoadLexer(QString::fromLatin1(language));
        frame->NewFile();
        frame->GetActiveDocument()->SetLexer(FindLexer(QString::fromLatin1(language)));
        CTextEditView* view = frame->GetActiveTextView();
        view->SetText(text);
        for (const int line : bookmarked) {
            view->GotoPos(view->PositionFromLine(line - 1));
            Run(ToggleBookmark);
        }
        return view;
    }
};

// Bookmarks on lines 200, 202 and 400 of a Python file; Toggle Block Comment over lines 199 to 203 from the
// Format menu, then Edit > Undo and Edit > Redo: each bookmark stays on its line, one list row each.
TEST_F(BookmarkedRewrites, UndoAndRedoOfACommentToggleFromTheMenusKeepEveryBookmarkOnItsLine)
{
    QString text;
    for (int line = 1; line <= 450; ++line)
        text += QStringLiteral("    value_%1 = %1\n").arg(line);
    CTextEditView* view = NewDocumentIn("Python", text, {200, 202, 400});
    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    view->SetSel(view->PositionFromLine(198), view->LineEndPosition(202));
    frame->UpdateCommandStates();
    struct Step {
        const char* menu;
        const char* item;
        QString line200;
    };
    const Step steps[] = {
        {"Format", "Toggle Block Comment", QStringLiteral("    #value_200 = 200")},
        {"Edit", "Undo", QStringLiteral("    value_200 = 200")},
        {"Edit", "Redo", QStringLiteral("    #value_200 = 200")},
    };
    for (const auto& [menu, name, line200] : steps) {
        SCOPED_TRACE(name);
        QAction* item = MenuItem({menu, name});
        ASSERT_TRUE(item != nullptr && item->isEnabled());
        item->trigger();
        frame->UpdateCommandStates();
        EXPECT_EQ(view->GetLineText(199), line200);
        EXPECT_EQ(DocumentBookmarkLines(*view), (std::vector<int>{200, 202, 400}));
        EXPECT_EQ(ListLines(), (std::vector<int>{200, 202, 400}));
        EXPECT_EQ(frame->GetActiveDocument()->GetBookmarkCount(), 3);
    }
}

TEST_F(BookmarkedRewrites, TheListShowsTheDocumentsBookmarksAfterEachRewrite)
{
    CTextEditView* view = NewDocumentIn("CPP", QString(), {});
    ASSERT_NE(view, nullptr);
    struct Case {
        const char* name;
        int command;
        const char* text;
        std::vector<int> bookmarked;  // 1-based lines, before, and again after an Undo
        std::vector<int> after;       // the document's bookmarks afterwards, and again after a Redo
    };
    const Case cases[] = {
        {"Join Lines", CommandId::JoinLines, "a\nb\nc\nd\n", {1, 3}, {1}},
        {"Uppercase", CommandId::Uppercase, "a\nb\nc\n", {2, 3}, {2, 3}},
        {"Lowercase", CommandId::Lowercase, "A\nB\nC\n", {1, 3}, {1, 3}},
        {"Increase Line Indent", CommandId::IncreaseLineIndent, "a\nb\nc\n", {1, 2}, {1, 2}},
        {"Merge Blank Lines", CommandId::MergeBlankLines, "a\n\n\n\nb\nc\n", {2, 5, 6}, {2, 3, 4}},
        {"Toggle Block Comment", CommandId::ToggleBlockComment, "int a;\nint b;\nint c;\n", {2}, {2}},
        {"Toggle Block Comment back", CommandId::ToggleBlockComment, "//int a;\n//int b;\nint c;\n", {1, 3}, {1, 3}},
        {"Stream Comment", CommandId::StreamComment, "int a;\nint b;\n", {1, 2}, {1, 2}},
        {"Trim Trailing Spaces", CommandId::TrimTrailingSpaces, "a  \nb \nc\n", {1, 2}, {1, 2}},
        {"Convert Tabs to Spaces", CommandId::ConvertTabsToSpaces, "\ta\n\tb\n", {2}, {2}},
        {"Delete First Word", CommandId::DeleteFirstWord, "x a\ny b\nz c\n", {1, 3}, {1, 3}},
        {"Delete Blank Lines", CommandId::DeleteAllBlankLines, "a\n\nb\n\nc\n", {3, 5}, {2, 3}},
    };
    Run(ShowBookmarkList);
    ASSERT_NE(List(), nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(ClearAllBookmarks);
        view->SetText(QString::fromLatin1(c.text));
        for (const int line : c.bookmarked) {
            view->GotoPos(view->PositionFromLine(line - 1));
            Run(ToggleBookmark);
        }
        ASSERT_EQ(ListLines(), c.bookmarked);
        // Saved: the rewrite makes the document modified, its Undo saved again.
        view->Calls().SetSavePoint();
        view->SetSel(0, view->GetLength());
        Run(c.command);
        EXPECT_NE(view->GetText(), QString::fromLatin1(c.text));
        const std::pair<int, const std::vector<int>&> steps[] = {{0, c.after}, {Undo, c.bookmarked}, {Redo, c.after}};
        for (const auto& [step, expected] : steps) {
            SCOPED_TRACE(step == Undo ? "undone" : step == Redo ? "redone" : "done");
            if (step != 0)
                Run(step);
            if (step == Undo) {
                EXPECT_EQ(view->GetText(), QString::fromLatin1(c.text));
            }
            EXPECT_EQ(frame->GetActiveDocument()->IsModified(), step != Undo);
            EXPECT_EQ(DocumentBookmarkLines(*view), expected);
            EXPECT_EQ(ListLines(), expected);
            EXPECT_EQ(frame->GetActiveDocument()->GetBookmarkCount(), static_cast<int>(expected.size()));
        }
    }
}

} // namespace
