// The File List over real documents and a recording main window: order, filter, untitled documents,
// activation of the highlighted row and the File Summary button.
#include "panels/FileList/FileListDocker.h"
#include "panels/FileList/FileListModel.h"

#include "core/document/Document.h"
#include "core/document/DocumentList.h"
#include "core/ids/CommandIds.h"
#include "core/ids/NotificationCodes.h"
#include "core/services/NullServices.h"
#include "core/services/ServiceScope.h"
#include "tests/support/UiWait.h"

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <gtest/gtest.h>

namespace {

class ActivationFrame : public NullMainFrame {
public:
    bool ActivateDocument(CDocument* doc) override
    {
        activated.push_back(doc);
        return true;
    }
    void SendCommand(int id) override { commands.push_back(id); }
    std::vector<CDocument*> activated;
    std::vector<int> commands;
};

class FileListTest : public ::testing::Test {
protected:
    // Keeps the document in m_docs and registers its raw pointer in m_index. The documents sit
    // behind unique_ptr, so the returned pointer stays valid when m_docs grows. The path is read
    // as Latin-1.
    CDocument* Open(int state, const char* path)
    {
        m_docs.push_back(std::make_unique<CDocument>(state, QString::fromLatin1(path), false));
        m_index.Add(m_docs.back().get());
        return m_docs.back().get();
    }
    QStringList Rows(const FileListModel& model) const
    {
        QStringList rows;
        for (const FileListModel::Entry& entry : model.Entries())
            rows.append(entry.text);
        return rows;
    }

    ActivationFrame m_frame;
    // Declared after m_frame, so it is destroyed first and the service scope never outlives the
    // frame it refers to.
    ServiceScope<IMainFrame> m_scope{m_frame};
    DocumentList m_index;
    DocumentListScope m_indexScope{m_index};
    std::vector<std::unique_ptr<CDocument>> m_docs;
    // The dockers get a lambda that reads this field on every call, so assigning it switches the
    // active document for a docker that already exists.
    CDocument* m_active = nullptr;
};

TEST_F(FileListTest, SortedByNameEqualNamesInOpenOrderFilteredOnTheNameOnly)
{
    // The two main.c files are opened with zeta before beta, so sorting by whole path would swap
    // them. Untitled_1.txt is expected between main.c and util.c, which holds only if case is
    // ignored: by character code, "U" would come before "m".
    Open(DocSaved, "/w/zeta/main.c");
    Open(DocSaved, "/w/alpha/util.c");
    Open(DocSaved, "/w/beta/main.c");
    Open(DocUntitled, "Untitled_1.txt");
    FileListModel model;
    std::vector<CDocument*> docs;
    for (const auto& doc : m_docs)
        docs.push_back(doc.get());
    struct Case {
        const char* filter;
        QStringList rows;
    };
    const Case cases[] = {
        {"", {"/w/zeta/main.c", "/w/beta/main.c", "Untitled_1.txt", "/w/alpha/util.c"}},
        {"MAIN", {"/w/zeta/main.c", "/w/beta/main.c"}},
        {"alpha", {}},  // a folder name does not count
        {"untitled", {"Untitled_1.txt"}},
    };
    for (const Case& c : cases) {
        model.SetFilter(QString::fromLatin1(c.filter));
        model.Refresh(docs);
        EXPECT_EQ(Rows(model), c.rows) << c.filter;
    }
    // The model still holds the last case, the "untitled" filter, so its single row is 0 and row 5
    // lies out of range.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::ToolTipRole).toString(), "Untitled_1.txt");
    EXPECT_FALSE(model.data(model.index(5, 0), Qt::DisplayRole).isValid());
}

TEST_F(FileListTest, TwoUntitledDocumentsAreActivatedByTheirRowsAndDisableFileSummary)
{
    CDocument* first = Open(DocUntitled, "Untitled_1.txt");
    CDocument* second = Open(DocUntitled, "Untitled_2.txt");
    CDocument* saved = Open(DocSaved, "/w/a.txt");
    m_active = second;
    CFileListDocker docker([this] { return m_active; });
    CFileListDialog& dialog = docker.Dialog();
    docker.OnPanelNotify({NotifyFileOpened, 0, 0});
    EXPECT_EQ(dialog.List().currentIndex().row(), 2);  // a.txt, Untitled_1.txt, Untitled_2.txt
    EXPECT_FALSE(docker.Container().GetToolBar().IsButtonEnabled(CommandId::FileSummary));
    dialog.ActivateRow(1);
    dialog.ActivateRow(2);
    EXPECT_EQ(m_frame.activated, (std::vector<CDocument*>{first, second}));

    // Filtering highlights the first row, and Enter activates that one.
    m_frame.activated.clear();
    dialog.Filter().setText("untitled_");
    EXPECT_EQ(dialog.List().currentIndex().row(), 0);
    UiWait::SendKey(&dialog.Filter(), Qt::Key_Return);
    EXPECT_EQ(m_frame.activated, (std::vector<CDocument*>{first}));

    // A closed document leaves the list at once, even before it is gone from the documents.
    dialog.Filter().clear();
    // With a.txt active and the first untitled document gone, the rows are a.txt and
    // Untitled_2.txt. The highlight belongs on row 0, and File Summary is enabled again because
    // the active document is a saved one.
    m_active = saved;
    docker.OnPanelNotify({NotifyDocumentClosed, reinterpret_cast<sptr_t>(first), 0});
    EXPECT_EQ(dialog.Model().RowOf(first), -1);
    EXPECT_EQ(dialog.Model().rowCount(), 2);
    EXPECT_EQ(dialog.List().currentIndex().row(), 0);
    EXPECT_TRUE(docker.Container().GetToolBar().IsButtonEnabled(CommandId::FileSummary));
    // The index holds a raw pointer, so the document leaves it before the erase frees the object.
    // It was opened first, hence begin().
    m_index.Remove(first);
    m_docs.erase(m_docs.begin());
    docker.OnPanelNotify({NotifyActiveDocumentChanged, 0, 0});
    // Only two rows are left, so row 5 must activate nothing; the one recorded activation is still
    // that of the Enter key.
    dialog.ActivateRow(5);
    EXPECT_EQ(m_frame.activated.size(), 1u);
}

TEST_F(FileListTest, NamesShowTheirControlCharacters)
{
    // Built without Open, whose Latin-1 path cannot carry U+202E, the character that makes the
    // text after it display right to left.
    m_docs.push_back(std::make_unique<CDocument>(DocSaved, QStringLiteral("/w/evil\u202Etxt.exe"), false));
    m_index.Add(m_docs.back().get());
    CFileListDocker docker([this] { return m_active; });
    CFileListDialog& dialog = docker.Dialog();
    docker.OnPanelNotify({NotifyFileOpened, 0, 0});
    // The escaping is checked on the delegate's displayText, the text the list paints, and not on
    // the value the model returns.
    const QModelIndex row = dialog.Model().index(0, 0);
    const auto* delegate = static_cast<QStyledItemDelegate*>(dialog.List().itemDelegate());
    EXPECT_EQ(delegate->displayText(row.data(Qt::DisplayRole), QLocale()), "evil\\u202Etxt.exe");
}

} // namespace
