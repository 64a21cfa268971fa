// The Snippet Attribute dialog.
#include "panels/CodeLibrary/SnippetAttributeDlg.h"

#include "panels/CodeLibrary/CodeLibTreeView.h"
#include "panels/shared/PanelPage.h"
#include "platform/Win32xx/WndBase.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

// Lets the user edit a snippet's title, folder and tags. The constructor fills a folder tree and a
// tag tree from the store and preselects what the caller passed in. On OK, accept copies the
// controls into the members that the caller reads through the getters, and closes the dialog only
// when there is a title and a folder.
CSnippetAttributeDlg::CSnippetAttributeDlg(const QString& title, const QString& tagList, qint64 folderId, QWidget* parent)
    : QDialog(parent), m_title(title), m_tagList(tagList), m_folderId(folderId), m_titleBox(new QLineEdit(title, this)),
      m_folders(new CCodeLibTreeView(true, this)), m_tags(new CCodeLibTreeView(true, this))
{
    setWindowTitle(QStringLiteral("Snippet Attribute"));
    Win32xx::SetDlgCtrlID(m_titleBox, IdTitle);
    Win32xx::SetDlgCtrlID(m_folders, IdFolders);
    Win32xx::SetDlgCtrlID(m_tags, IdTags);
    if (CCodeSnippetDB* db = CCodeSnippetDB::Current()) {
        // Each tree is filled before the next query runs, since GetRows refers to the store's
        // single row list, which the next query replaces.
        if (db->QueryFolders() == 0)
            m_folders->FillBranch(db->GetRows(), 0, nullptr, QString(), folderId);
        if (db->QueryTags() == 0)
            m_tags->FillBranch(db->GetRows(), 0, nullptr, tagList);
    }
    m_folders->expandAll();
    m_tags->expandAll();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Win32xx::SetDlgCtrlID(buttons->button(QDialogButtonBox::Ok), 1);
    Win32xx::SetDlgCtrlID(buttons->button(QDialogButtonBox::Cancel), 2);
    connect(buttons, &QDialogButtonBox::accepted, this, &CSnippetAttributeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CSnippetAttributeDlg::reject);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Title:"), m_titleBox);
    form->addRow(QStringLiteral("Folder:"), m_folders);
    form->addRow(QStringLiteral("Tags:"), m_tags);
    form->addRow(buttons);
    resize(420, 520);
}

void CSnippetAttributeDlg::Tell(const char* text)
{
    PanelPage::Tell(this, QString::fromUtf8(text));
}

void CSnippetAttributeDlg::accept()
{
    m_tagList = m_tags->CheckedTagList();
    // Checked before m_title is written, so an empty box leaves the earlier title in place.
    if (m_titleBox->text().isEmpty()) {
        Tell("Please enter a title for the snippet!");
        return;
    }
    m_title = m_titleBox->text();
    QTreeWidgetItem* folder = m_folders->SelectedItem();
    // The id and language are read only from an item that passes this check; otherwise both
    // members keep their values.
    if (!CCodeLibTreeView::HasRecord(folder)) {
        Tell("Please Select a folder for the snippet!");
        return;
    }
    m_folderId = CCodeLibTreeView::IdOf(folder);
    // A folder language of 0 makes Language() return the caller's fallback.
    m_language = CCodeLibTreeView::LanguageOf(folder);
    QDialog::accept();
}
