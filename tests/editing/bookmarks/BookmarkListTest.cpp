// The bookmark table and the list's rows over real documents and views.
#include "core/document/BookmarkTable.h"
#include "core/document/Document.h"
#include "core/ids/NotificationCodes.h"
#include "core/textview/TextEditView.h"
#include "editing/bookmarks/BookmarkListModel.h"

#include <gtest/gtest.h>
#include <memory>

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
    EXPECT_EQ(Rows(model), (QStringList{"a.txt|2|a1\n", "a.txt|1|a0\n", "b.txt|2|b1\n"}));

    // Edits move the rows; a deleted bookmarked line goes at the next refresh, never while asked for.
    first->view.InsertText(0, QStringLiteral("new\n"));
    first->view.DeleteLine(1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(Rows(model)[1], QStringLiteral("||"));
    model.Refresh();
    EXPECT_EQ(Rows(model), (QStringList{"a.txt|2|a1\n", "b.txt|2|b1\n"}));

    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &second.doc, 0);
    model.Refresh();
    EXPECT_EQ(Rows(model), QStringList{"a.txt|2|a1\n"});

    // A closed document takes its entries with it.
    second.Bookmark(0);
    first.reset();
    model.Refresh();
    EXPECT_EQ(Rows(model), QStringList{"b.txt|1|b0\n"});
    BookmarkTable::Instance().OnNotification(NotifyForgetBookmarks, &second.doc, 0);
}

TEST(BookmarkList, ALongLineShowsItsFirst260Characters)
{
    ShownDocument shown(QStringLiteral("/tmp/long.txt"), QString(300, u'x'));
    shown.Bookmark(0);
    BookmarkListModel model;
    EXPECT_EQ(model.data(model.index(0, BookmarkListModel::ColumnText)).toString().size(), BookmarkListModel::kMaxTextChars);
}

} // namespace
