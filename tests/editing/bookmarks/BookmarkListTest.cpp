// The bookmark table and the list's rows over real documents and views.
#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/ids/NotificationCodes.h"
#include "core/ids/PanelIds.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "core/textview/TextEditView.h"
#include "core/search/FindOptions.h"
#include "core/types/LineShift.h"
#include "editing/bookmarks/BookmarkListModel.h"
#include "editing/find/TextFinder.h"
#include "editing/tools/BlockCommands.h"

#include <gtest/gtest.h>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Sci = QsciScintillaBase;

struct ShownDocument {
    explicit ShownDocument(const QString& path, const QString& text) : doc(DocSaved, path, true)
    {
        view.Create();
        view.SetDocument(&doc);
        doc.SetTextView(0, &view);
        view.SetText(text);
    }
    // Adds a bookmark and tells the table, as the main window does with the view's notification.
    void Bookmark(sptr_t line)
    {
        const sptr_t handle = view.SendEditor(Sci::SCI_MARKERADD, static_cast<uptr_t>(line), TextViewIds::MarkerBookmark);
        BookmarkTable::Instance().OnNotification(NotifyBookmarkAdded, &doc, handle);
    }

    CDocument doc;
    CTextEditView view;
};

QStringList Rows(const BookmarkListModel& model)
{
    QStringList rows;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column)
            cells << model.data(model.index(row, column)).toString();
        rows << cells.join(u'|');
    }
    return rows;
}

TEST(BookmarkList, RowsFollowTheDocumentsBookmarksGroupedByDocument)
{
    auto first = std::make_unique<ShownDocument>(QStringLiteral("/tmp/a.txt"), QStringLiteral("a0\na1\na2\n"));
    ShownDocument second(QStringLiteral("/tmp/b.txt"), QStringLiteral("b0\nb1\n"));
    first->Bookmark(1);
    second.Bookmark(1);
    first->Bookmark(0);
    BookmarkListModel model;
    EXPECT_EQ(Rows(model), (QStringList{"a.txt|2|a1", "a.txt|1|a0", "b.txt|2|b1"}));

    // Edits move the rows; a deleted bookmarked line goes at the next refresh, never while asked for.
    first->view.InsertText(0, QStringLiteral("new\n"));
    first->view.DeleteLine(1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Rows(model)[1], QStringLiteral("||"));
    model.Refresh();
    EXPECT_EQ(Rows(model), (QStringList{"a.txt|2|a1", "b.txt|2|b1"}));

    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &second.doc, 0);
    model.Refresh();
    EXPECT_EQ(Rows(model), QStringList{"a.txt|2|a1"});

    // A closed document takes its entries with it.
    second.Bookmark(0);
    first.reset();
    model.Refresh();
    EXPECT_EQ(Rows(model), QStringList{"b.txt|1|b0"});
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &second.doc, 0);
}

TEST(BookmarkList, ALongLineShowsItsFirst260Characters)
{
    ShownDocument shown(QStringLiteral("/tmp/long.txt"), QString(300, u'x'));
    shown.Bookmark(0);
    BookmarkListModel model;
    EXPECT_EQ(model.data(model.index(0, BookmarkListModel::ColumnText)).toString().size(), BookmarkListModel::kMaxTextChars);
}

TEST(BookmarkList, TheTextColumnHoldsNoLineEnd)
{
    for (const char* text : {"x\n", "x\r\n", "x\r", "x"}) {
        ShownDocument shown(QStringLiteral("/tmp/ends.txt"), QString::fromLatin1(text));
        shown.Bookmark(0);
        BookmarkListModel model;
        EXPECT_EQ(model.data(model.index(0, BookmarkListModel::ColumnText)).toString(), QStringLiteral("x")) << text;
        BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
    }
}

// The edits' notifications reach the rows as the panel passes them on.
struct EditRelay : NullMainFrame {
    BookmarkListModel* model = nullptr;
    void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) override
    {
        if (panelId == PanelBookmarkList && code == NotifyBookmarksChanged && arg != 0)
            model->ApplyShift(doc, *reinterpret_cast<const LineShift*>(arg));
    }
};

void Delete(CTextEditView& view, sptr_t from, sptr_t to)
{
    view.SendEditor(Sci::SCI_DELETERANGE, static_cast<uptr_t>(from), to - from);
}

TEST(BookmarkList, RowsFollowInsertedAndDeletedLinesWithoutLookingThemUp)
{
    using Edit = void (*)(CTextEditView&);
    const struct {
        const char* what;
        Edit edit;
    } cases[] = {
        {"lines in at a line start", [](CTextEditView& v) { v.InsertText(v.PositionFromLine(1), QStringLiteral("x\ny\n")); }},
        {"a line in mid-line", [](CTextEditView& v) { v.InsertText(v.PositionFromLine(1) + 1, QStringLiteral("x\n")); }},
        {"a line in at the end of a line", [](CTextEditView& v) { v.InsertText(v.PositionFromLine(2) - 1, QStringLiteral("\nx")); }},
        {"text in without a line", [](CTextEditView& v) { v.InsertText(v.PositionFromLine(3), QStringLiteral("x")); }},
        {"whole lines out", [](CTextEditView& v) { Delete(v, v.PositionFromLine(0), v.PositionFromLine(2)); }},
        {"from mid-line to mid-line", [](CTextEditView& v) { Delete(v, v.PositionFromLine(0) + 1, v.PositionFromLine(3) - 1); }},
        {"undone", [](CTextEditView& v) { v.SendEditor(Sci::SCI_UNDO); }},
        {"everything out", [](CTextEditView& v) { Delete(v, 0, v.SendEditor(Sci::SCI_GETLENGTH)); }},
    };
    ShownDocument shown(QStringLiteral("/tmp/moves.txt"), QStringLiteral("l0\nl1\nl2\nl3\nl4\n"));
    std::vector<sptr_t> handles;
    for (sptr_t line : {1, 3, 4}) {
        shown.Bookmark(line);
        handles.push_back(BookmarkTable::Instance().Entries().back().handle);
    }
    int lookups = 0;
    BookmarkListModel model(nullptr, [&lookups](CTextEditView& view, sptr_t handle) {
        ++lookups;
        return view.SendEditor(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(handle));
    });
    const int afterRefresh = lookups;
    EditRelay relay;
    relay.model = &model;
    ServiceScope<IMainFrame> frame(relay);
    for (const auto& c : cases) {
        c.edit(shown.view);
        for (std::size_t row = 0; row < handles.size(); ++row) {
            const sptr_t line = shown.view.SendEditor(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(handles[row]));
            const int at = static_cast<int>(row);
            // A bookmark Scintilla dropped shows nothing until the next refresh.
            EXPECT_EQ(model.data(model.index(at, BookmarkListModel::ColumnLine)).toString(),
                      line < 0 ? QString() : QString::number(line + 1)) << c.what;
            EXPECT_EQ(model.data(model.index(at, BookmarkListModel::ColumnText)).toString(), shown.view.GetLineText(line)) << c.what;
        }
    }
    EXPECT_EQ(lookups, afterRefresh);
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
}

// The table follows the notifications as the main window passes them on, also with no list open.
struct TableRelay : NullMainFrame {
    int refreshes = 0; // the notices that make an open list read every bookmark
    void NotifyPanel(int panelId, int code, CDocument* doc, sptr_t arg) override
    {
        if (panelId != PanelBookmarkList)
            return;
        BookmarkTable::Instance().OnNotification(code, doc, arg);
        refreshes += code == NotifyBookmarksChanged && arg == 0 ? 1 : 0;
    }
};

// Scintilla finds a handle's line only by searching every line: after Mark All set thousands of
// bookmarks, looking each one up froze the window when the list opened.
TEST(BookmarkList, BookmarksWhoseLinesTheTableKnowsAreNotLookedUp)
{
    TableRelay relay;
    ServiceScope<IMainFrame> frame(relay);
    QString text;
    for (int line = 0; line < 2000; ++line)
        text += QStringLiteral("line %1\n").arg(line);
    ShownDocument shown(QStringLiteral("/tmp/many.txt"), text);
    std::vector<sptr_t> even;
    for (sptr_t line = 0; line < 2000; line += 2)
        even.push_back(line);
    shown.view.AddMarkers(even, TextViewIds::MarkerBookmark);
    int lookups = 0;
    const auto counted = [&lookups](CTextEditView& view, sptr_t handle) {
        ++lookups;
        return view.SendEditor(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(handle));
    };
    const auto lineOfRow = [](const BookmarkListModel& model, int row) {
        return model.data(model.index(row, BookmarkListModel::ColumnLine)).toString();
    };
    {
        const BookmarkListModel model(nullptr, counted);
        EXPECT_EQ(model.rowCount(), 1000);
        EXPECT_EQ(lineOfRow(model, 10), QStringLiteral("21"));
        EXPECT_EQ(lookups, 0);
    }

    // Lines typed while the list is closed move the table's lines.
    shown.view.InsertText(0, QStringLiteral("new\nnew\n"));
    shown.view.InsertText(shown.view.PositionFromLine(100) + 2, QStringLiteral("\n"));
    {
        const BookmarkListModel model(nullptr, counted);
        ASSERT_EQ(model.rowCount(), 1000);
        for (const int row : {0, 48, 49, 999}) {
            const sptr_t handle = BookmarkTable::Instance().Entries()[static_cast<std::size_t>(row)].handle;
            const sptr_t line = shown.view.SendEditor(Sci::SCI_MARKERLINEFROMHANDLE, static_cast<uptr_t>(handle));
            EXPECT_EQ(lineOfRow(model, row), QString::number(line + 1)) << row;
        }
        EXPECT_EQ(lookups, 0);
    }

    // A bookmark toggled off and on again is one row, with the new handle; the old one is looked up once.
    shown.view.ToggleMarker(2, TextViewIds::MarkerBookmark);
    shown.view.ToggleMarker(2, TextViewIds::MarkerBookmark);
    {
        const BookmarkListModel model(nullptr, counted);
        EXPECT_EQ(model.rowCount(), 1000);
        EXPECT_EQ(lineOfRow(model, 999), QStringLiteral("3"));
        EXPECT_EQ(lookups, 1);
    }

    // Reversed in one pass with one notice: the removed bookmarks and the added ones need no look-up.
    relay.refreshes = 0;
    shown.view.InvertBookmarks();
    EXPECT_EQ(relay.refreshes, 1);
    std::vector<sptr_t> marked;
    for (sptr_t line = shown.view.Calls().MarkerNext(0, 1 << TextViewIds::MarkerBookmark); line >= 0;
         line = shown.view.Calls().MarkerNext(line + 1, 1 << TextViewIds::MarkerBookmark))
        marked.push_back(line);
    EXPECT_EQ(shown.doc.GetBookmarkCount(), static_cast<int>(marked.size()));
    {
        lookups = 0;
        const BookmarkListModel model(nullptr, counted);
        ASSERT_EQ(model.rowCount(), static_cast<int>(marked.size()));
        EXPECT_EQ(lineOfRow(model, 0), QString::number(marked.front() + 1));
        EXPECT_EQ(lineOfRow(model, model.rowCount() - 1), QString::number(marked.back() + 1));
        EXPECT_EQ(lookups, 0);
    }
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
}

// A deletion joins the lines it removes to the line before; a line bookmark marks that line once.
TEST(BookmarkList, BookmarksJoinedOnOneLineBecomeOne)
{
    TableRelay relay;
    ServiceScope<IMainFrame> frame(relay);
    ShownDocument shown(QStringLiteral("/tmp/joined.txt"), QStringLiteral("a\nb\nc\nd"));
    shown.view.AddMarker(1, TextViewIds::MarkerBookmark);
    shown.view.AddMarker(2, TextViewIds::MarkerBookmark);
    Delete(shown.view, shown.view.PositionFromLine(2) - 1, shown.view.PositionFromLine(3) - 1);
    EXPECT_EQ(Rows(BookmarkListModel()), (QStringList{"joined.txt|2|b"}));
    EXPECT_EQ(shown.doc.GetBookmarkCount(), 1);

    // Reversing takes it off the line, as a toggle does, and marks the others.
    shown.view.InvertBookmarks();
    EXPECT_EQ(Rows(BookmarkListModel()), (QStringList{"joined.txt|1|a", "joined.txt|3|d"}));
    EXPECT_EQ(shown.doc.GetBookmarkCount(), 2);
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
}

// Every road that joins bookmarked lines leaves one bookmark on the line they make: one row each in the list,
// the document's count the number of bookmarked lines, Next Bookmark going from line to line.
struct JoinRoad {
    const char* name;
    std::function<void(CTextEditView&)> join;
};

class BookmarksOfJoinedLines : public ::testing::TestWithParam<JoinRoad> {};

// Copies of the bookmark on the line, counted by taking them off one at a time.
int BookmarkCopies(CTextEditView& view, sptr_t line)
{
    int copies = 0;
    while (view.HasMarker(line, TextViewIds::MarkerBookmark)) {
        view.Calls().MarkerDelete(line, TextViewIds::MarkerBookmark);
        ++copies;
    }
    return copies;
}

TEST_P(BookmarksOfJoinedLines, OneBookmarkPerLine)
{
    TableRelay relay;
    ServiceScope<IMainFrame> frame(relay);
    ShownDocument shown(QStringLiteral("/tmp/roads.txt"), QStringLiteral("a\nb\nc\nd\ne\nf"));
    CTextEditView& view = shown.view;
    view.SendEditor(Sci::SCI_EMPTYUNDOBUFFER);
    for (sptr_t line = 0; line < view.GetLineCount(); ++line)
        view.AddMarker(line, TextViewIds::MarkerBookmark);
    GetParam().join(view);

    std::vector<sptr_t> marked;
    for (sptr_t line = view.Calls().MarkerNext(0, 1 << TextViewIds::MarkerBookmark); line >= 0;
         line = view.Calls().MarkerNext(line + 1, 1 << TextViewIds::MarkerBookmark))
        marked.push_back(line);
    EXPECT_EQ(shown.doc.GetBookmarkCount(), static_cast<int>(marked.size()));
    const QStringList rows = Rows(BookmarkListModel());
    EXPECT_EQ(rows.size(), static_cast<int>(marked.size())) << rows.join(u' ').toStdString();
    view.Calls().GotoLine(0);
    for (std::size_t next = 1; next < marked.size(); ++next) {
        view.GotoNextMarker(true, TextViewIds::MarkerBookmark);
        EXPECT_EQ(view.GetCurrentLine(), marked[next]);
    }
    for (const sptr_t line : marked)
        EXPECT_EQ(BookmarkCopies(view, line), 1) << "line " << line;
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, BookmarksOfJoinedLines,
    ::testing::Values(
        JoinRoad{"DeleteOverSelectedLines",
                 [](CTextEditView& v) {
                     v.SetSel(v.PositionFromLine(1) - 1, v.PositionFromLine(4));
                     v.SendEditor(Sci::SCI_CLEAR);
                 }},
        JoinRoad{"SelectAllAndDelete",
                 [](CTextEditView& v) {
                     v.SendEditor(Sci::SCI_SELECTALL);
                     v.SendEditor(Sci::SCI_CLEAR);
                 }},
        JoinRoad{"DeleteAtALineEnd",
                 [](CTextEditView& v) {
                     v.GotoPos(v.LineEndPosition(1));
                     v.SendEditor(Sci::SCI_CLEAR);
                 }},
        JoinRoad{"BackspaceAtALineStart",
                 [](CTextEditView& v) {
                     v.GotoPos(v.PositionFromLine(2));
                     v.SendEditor(Sci::SCI_DELETEBACK);
                 }},
        JoinRoad{"JoinLines",
                 [](CTextEditView& v) {
                     v.SetSel(0, v.GetLength());
                     BlockCommands::JoinLines(v);
                 }},
        JoinRoad{"ReplaceAllOfLineEnds",
                 [](CTextEditView& v) {
                     FindOptions options;
                     options.findText = QStringLiteral("\\n");
                     options.replaceText = QStringLiteral(" ");
                     options.regex = true;
                     options.wholeWord = false;
                     options.scope = FindOptions::ScopeCurrentFile;
                     CTextFinder finder(&options, &v);
                     finder.FindAll(false, CTextFinder::OpReplace);
                 }},
        JoinRoad{"PasteOverSelectedLines",
                 [](CTextEditView& v) {
                     v.SetSel(v.PositionFromLine(1), v.LineEndPosition(4));
                     v.SendEditor(Sci::SCI_REPLACESEL, 0, "pasted");
                 }},
        JoinRoad{"UndoOfLinesPutInMidLine",
                 [](CTextEditView& v) {
                     v.GotoPos(v.PositionFromLine(1) + 1);
                     v.SendEditor(Sci::SCI_REPLACESEL, 0, "\np\nq");
                     for (sptr_t line = 1; line <= 3; ++line)
                         v.AddMarker(line, TextViewIds::MarkerBookmark);
                     v.SendEditor(Sci::SCI_UNDO);
                 }},
        JoinRoad{"RedoOfADeletionOfLines",
                 [](CTextEditView& v) {
                     v.SendEditor(Sci::SCI_DELETERANGE, static_cast<uptr_t>(v.PositionFromLine(1)),
                                  v.PositionFromLine(4) - v.PositionFromLine(1));
                     v.SendEditor(Sci::SCI_UNDO);
                     for (sptr_t line = 1; line <= 4; ++line)
                         v.AddMarker(line, TextViewIds::MarkerBookmark);
                     v.SendEditor(Sci::SCI_REDO);
                 }}),
    [](const ::testing::TestParamInfo<JoinRoad>& road) { return std::string(road.param.name); });

// An edit reported with the wrong number of lines (a redo can report a removal of lines as none) moves the
// table's lines wrongly: a bookmark is dropped only when its document holds no more bookmarks than the rows
// kept; otherwise its handle tells its line.
TEST(BookmarkList, AWronglyReportedShiftLosesNoBookmark)
{
    TableRelay relay;
    ServiceScope<IMainFrame> frame(relay);
    QString text;
    for (int line = 0; line < 50; ++line)
        text += QStringLiteral("value_%1 = compute(%1)\n").arg(line);
    ShownDocument shown(QStringLiteral("/tmp/shifted.py"), text);
    for (const sptr_t line : {4, 6, 8, 29})
        shown.view.AddMarker(line, TextViewIds::MarkerBookmark);
    LineShift wrong;
    wrong.view = &shown.view;
    wrong.firstView = true;
    wrong.line = 10;
    wrong.linesAdded = 6;
    BookmarkTable::Instance().OnNotification(NotifyBookmarksChanged, &shown.doc, reinterpret_cast<sptr_t>(&wrong));
    const QStringList rows = Rows(BookmarkListModel());
    EXPECT_EQ(rows.size(), 4) << rows.join(u' ').toStdString();
    EXPECT_TRUE(rows.contains(QStringLiteral("shifted.py|30|value_29 = compute(29)"))) << rows.join(u' ').toStdString();

    // A bookmark really deleted goes from the rows without a look-up of the others.
    shown.view.ToggleMarker(6, TextViewIds::MarkerBookmark);
    EXPECT_EQ(Rows(BookmarkListModel()).size(), 3);
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &shown.doc, 0);
}

} // namespace
