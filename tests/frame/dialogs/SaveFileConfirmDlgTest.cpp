// The exit confirmation: which documents each answer saves, and whether the program may exit.
#include "frame/dialogs/SaveFileConfirmDlg.h"

#include "core/document/Document.h"
#include "frame/dialogs/UnsavedFilesList.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <gtest/gtest.h>

namespace {

struct ExitCase {
    const char* name;
    std::vector<int> uncheckRows;   // from the top, before the button
    int command;                    // the button pressed (Escape is IDCANCEL)
    bool saveFails;
    std::vector<int> savedDocs;     // indexes into the document list
    int proceed;
    bool stillOpen;
    // A document closed while the dialog is open (a command from outside it), -1 for none.
    int closedWhileOpen = -1;
};

class ExitConfirmation : public ::testing::Test {
protected:
    void SetUp() override { MakeDocuments(); }
    // Four documents, three of them modified; made again for a case that closed one.
    void MakeDocuments()
    {
        docs.clear();
        for (int i = 0; i < 4; ++i)
            docs.push_back(std::make_unique<CDocument>(DocSaved, QString(), true));
        docs[0]->SetPathName(QStringLiteral("/a/") + QString(300, u'x'));
        docs[1]->SetModified(false);   // not offered
        for (int i : {0, 2, 3})
            docs[static_cast<std::size_t>(i)]->SetModified(true);
        // Two untitled documents with the same empty path.
        docs[2]->SetState(DocUntitled);
        docs[3]->SetState(DocUntitled);
    }
    std::vector<CDocument*> List() const
    {
        std::vector<CDocument*> list;
        for (const auto& doc : docs)
            list.push_back(doc.get());
        return list;
    }
    int IndexOf(const CDocument* doc) const
    {
        for (std::size_t i = 0; i < docs.size(); ++i) {
            if (docs[i].get() == doc)
                return static_cast<int>(i);
        }
        return -1;
    }

    std::vector<std::unique_ptr<CDocument>> docs;
};

// A site's document is named with its site in the Short Name column, whole or with its middle left out,
// as its tab names it: a short name fits, a long one keeps the site at its end.
TEST_F(ExitConfirmation, TheShortNameOfASitesDocumentShowsItsSite)
{
    const struct {
        const char* what;
        QString name;
    } rows[] = {
        {"a short name", QStringLiteral("small2.txt")},
        {"a name of 255 bytes", QString(251, u'M') + QStringLiteral(".txt")},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CDocument doc(DocSaved, QString(), true);
        doc.SetPathName(QStringLiteral("/cache/") + row.name);
        doc.SetLocation(DocumentLocation::Remote(QStringLiteral("VSES (ftpes://user@127.0.0.1:21)"), QStringLiteral("/srv/") + row.name));
        doc.SetModified(true);
        CSaveFileConfirmDlg dialog({&doc}, nullptr);
        dialog.Create();
        CUnsavedFilesList* list = dialog.GetList();
        ASSERT_EQ(list->topLevelItemCount(), 1);
        const QString text = list->topLevelItem(0)->text(0);
        EXPECT_TRUE(text.endsWith(QStringLiteral(" (VSES)"))) << qPrintable(text);
        // What the column shows of it: the text, elided as the list elides, within the column.
        const QFontMetrics metrics(list->font());
        const int room = list->header()->sectionSize(0) - 2 * metrics.horizontalAdvance(u'M');
        const QString shown = metrics.elidedText(text, list->textElideMode(), room);
        EXPECT_TRUE(shown.endsWith(QStringLiteral("(VSES)"))) << qPrintable(shown);
        EXPECT_TRUE(shown.startsWith(row.name.left(4))) << qPrintable(shown);
    }
}

TEST_F(ExitConfirmation, ListsModifiedDocumentsNewestOnTop)
{
    CSaveFileConfirmDlg dialog(List(), nullptr);
    dialog.Create();
    CUnsavedFilesList* list = dialog.GetList();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    EXPECT_EQ(list->DocumentAt(0), docs[3].get());
    EXPECT_EQ(list->DocumentAt(2), docs[0].get());
    EXPECT_EQ(list->topLevelItem(2)->text(1), docs[0]->GetPathName());
    EXPECT_EQ(list->CheckedDocuments().size(), 3u);
    EXPECT_EQ(dialog.GetDlgItem(CSaveFileConfirmDlg::kListId), list);
}

TEST_F(ExitConfirmation, EachAnswerSavesItsOwnRowsAndDecidesTheExit)
{
    const ExitCase cases[] = {
        {"Save saves every checked row, the long path too", {}, Win32xx::IDOK, false, {3, 2, 0}, 1, false},
        {"each untitled row saves only its own document", {0, 2}, Win32xx::IDOK, false, {2}, 1, false},
        {"Save with every row unchecked saves nothing", {0, 1, 2}, Win32xx::IDOK, false, {}, 1, false},
        {"Select None then Save saves nothing", {}, -CSaveFileConfirmDlg::kSelectNoneId, false, {}, 1, false},
        {"Save None exits without saving", {}, CSaveFileConfirmDlg::kSaveNoneId, false, {}, 1, false},
        {"Cancel Exit keeps everything", {}, Win32xx::IDCANCEL, false, {}, 0, false},
        {"a failed save keeps the dialog open", {}, Win32xx::IDOK, true, {3, 2, 0}, 1, true},
        {"a document closed meanwhile is not saved", {}, Win32xx::IDOK, false, {3, 2}, 1, false, 0},
        {"a failed save lists only what is still open", {}, Win32xx::IDOK, true, {2, 0}, 1, true, 3},
    };
    for (const ExitCase& c : cases) {
        MakeDocuments();
        std::vector<int> saved;
        CSaveFileConfirmDlg dialog(List(), [&](const std::vector<CDocument*>& chosen) {
            for (const CDocument* doc : chosen)
                saved.push_back(IndexOf(doc));
            return !c.saveFails;
        });
        dialog.Create();
        for (int row : c.uncheckRows)
            dialog.GetList()->SetCheck(row, false);
        if (c.closedWhileOpen >= 0)
            docs[static_cast<std::size_t>(c.closedWhileOpen)].reset();
        if (c.command < 0) {
            dialog.DispatchCommand(-c.command);
            dialog.DispatchCommand(Win32xx::IDOK);
        } else {
            dialog.DispatchCommand(c.command);
        }
        EXPECT_EQ(saved, c.savedDocs) << c.name;
        EXPECT_EQ(dialog.ProceedFlag(), c.proceed) << c.name;
        EXPECT_EQ(dialog.IsWindow(), c.stillOpen) << c.name;
        if (c.stillOpen) {
            EXPECT_EQ(dialog.GetList()->topLevelItemCount(), static_cast<int>(c.savedDocs.size())) << c.name;
        }
    }
}

TEST_F(ExitConfirmation, SelectAllChecksEveryRowAgain)
{
    CSaveFileConfirmDlg dialog(List(), nullptr);
    dialog.Create();
    dialog.DispatchCommand(CSaveFileConfirmDlg::kSelectNoneId);
    EXPECT_TRUE(dialog.GetList()->CheckedDocuments().empty());
    dialog.DispatchCommand(CSaveFileConfirmDlg::kSelectAllId);
    EXPECT_EQ(dialog.GetList()->CheckedDocuments().size(), 3u);
}

// Save was chosen for the files the list named: a site's file renamed while the list is shown (a listing
// settled a rename) is listed again under its new name, still checked, and saved only at the next Save.
TEST_F(ExitConfirmation, AFileRenamedWhileTheListIsShownIsListedAgainBeforeItIsSaved)
{
    const QString site = QStringLiteral("site A (ftp://qdx@127.0.0.1:2121)");
    CDocument remote(DocSaved, QString(), true);
    remote.SetPathName(QStringLiteral("/cache/small5.txt"));
    remote.SetLocation(DocumentLocation::Remote(site, QStringLiteral("/small5.txt")));
    remote.SetModified(true);
    std::vector<const CDocument*> saved;
    CSaveFileConfirmDlg dialog({&remote, docs[0].get()}, [&](const std::vector<CDocument*>& chosen) {
        saved.insert(saved.end(), chosen.begin(), chosen.end());
        return true;
    });
    dialog.Create();
    dialog.GetList()->SetCheck(0, false);   // the local document, listed last so on top

    remote.SetPathName(QStringLiteral("/cache/small7.txt"));
    remote.SetLocation(DocumentLocation::Remote(site, QStringLiteral("/small7.txt")));
    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_TRUE(saved.empty());
    ASSERT_TRUE(dialog.IsWindow());
    CUnsavedFilesList* list = dialog.GetList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(1), remote.ShownLocation());
    EXPECT_TRUE(remote.ShownLocation().startsWith(QStringLiteral("/small7.txt"))) << qPrintable(remote.ShownLocation());
    EXPECT_EQ(list->CheckedDocuments(), std::vector<CDocument*>{&remote});

    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_EQ(saved, std::vector<const CDocument*>{&remote});
    EXPECT_EQ(dialog.ProceedFlag(), 1);
    EXPECT_FALSE(dialog.IsWindow());
}

} // namespace
