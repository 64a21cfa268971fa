// The list of modified documents in the exit dialog.
#include "frame/dialogs/UnsavedFilesList.h"

#include "core/document/Document.h"

#include <QHeaderView>

#include <algorithm>

namespace {
constexpr int kDocumentRole = Qt::UserRole + 1;
constexpr int kShortNameWidth = 130;
// The Short Name column grows to its names up to this width; past it a name loses its middle.
constexpr int kShortNameMaxWidth = 260;
} // namespace

CUnsavedFilesList::CUnsavedFilesList(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    // A name too long for its column keeps both ends: a site's file still shows its site.
    setTextElideMode(Qt::ElideMiddle);
}

void CUnsavedFilesList::SetupColumns()
{
    setColumnCount(2);
    setHeaderLabels({QStringLiteral("Short Name"), QStringLiteral("Full Name")});
    header()->resizeSection(0, kShortNameWidth);
    header()->resizeSection(1, 300);
}

int CUnsavedFilesList::AddRow(const QString& text)
{
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    insertTopLevelItem(0, item);
    return 0;
}

void CUnsavedFilesList::FillModifiedDocuments(const std::vector<CDocument*>& docs)
{
    clear();
    for (CDocument* doc : docs) {
        if (doc == nullptr || !doc->IsModified())
            continue;
        // The name the tab shows: a site's file says its site, as its full name does.
        const int row = AddRow(doc->ShownTabName());
        SetItemText(row, 1, doc->ShownLocation());
        // Rows are matched by their document, not by the path text: two untitled documents share a path.
        topLevelItem(row)->setData(0, kDocumentRole, QVariant::fromValue(static_cast<void*>(doc)));
        SetCheck(row, true);
    }
    resizeColumnToContents(0);
    header()->resizeSection(0, std::clamp(header()->sectionSize(0), kShortNameWidth, kShortNameMaxWidth));
}

void CUnsavedFilesList::SetItemText(int row, int column, const QString& text)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setText(column, text);
}

void CUnsavedFilesList::SetCheck(int row, bool checked)
{
    if (QTreeWidgetItem* item = topLevelItem(row))
        item->setCheckState(0, checked ? Qt::Checked : Qt::Unchecked);
}

void CUnsavedFilesList::SetAllChecks(bool checked)
{
    for (int row = 0; row < topLevelItemCount(); ++row)
        SetCheck(row, checked);
}

CDocument* CUnsavedFilesList::DocumentAt(int row) const
{
    const QTreeWidgetItem* item = topLevelItem(row);
    return item != nullptr ? static_cast<CDocument*>(item->data(0, kDocumentRole).value<void*>()) : nullptr;
}

std::vector<CDocument*> CUnsavedFilesList::CheckedDocuments() const
{
    std::vector<CDocument*> docs;
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->checkState(0) == Qt::Checked)
            docs.push_back(DocumentAt(row));
    }
    return docs;
}

bool CUnsavedFilesList::RowsNameTheirFiles(const std::vector<CDocument*>& docs) const
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        const CDocument* doc = DocumentAt(row);
        if (std::find(docs.begin(), docs.end(), doc) != docs.end() && topLevelItem(row)->text(1) != doc->ShownLocation())
            return false;
    }
    return true;
}
