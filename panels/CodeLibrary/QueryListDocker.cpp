// The Code Snippets panel.
#include "panels/CodeLibrary/QueryListDocker.h"

#include "core/ids/CommandIds.h"
#include "panels/CodeLibrary/CodeLibDocker.h"
#include "panels/CodeLibrary/CodeLibLanguages.h"
#include "panels/CodeLibrary/CodeLibLinks.h"
#include "panels/CodeLibrary/CodeLibMenu.h"
#include "panels/CodeLibrary/CodeSnippetsPanel.h"
#include "panels/shared/PanelPage.h"

#include <QContextMenuEvent>
#include <QHeaderView>

#include <map>

namespace {

// Shows found snippets in a three-column list and turns mouse actions on it into commands. A
// snippet row carries the snippet's id, and its texts are for display: opening a snippet reads it
// again from the store by that id. The context menu first moves the selection to the row pointed
// at, then hands the chosen command to the Code Library docker. The docker owns the list and
// publishes itself through this pointer, which its destructor clears.
CQueryListDocker* currentDocker = nullptr;
constexpr int kColumnWidth = 120;

} // namespace

CQueryListView::CQueryListView(QWidget* parent) : QTreeWidget(parent)
{
    setRootIsDecorated(false);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setAllColumnsShowFocus(true);
    InsertColumns();
}

void CQueryListView::InsertColumns()
{
    clear();
    setHeaderLabels({QStringLiteral("Title"), QStringLiteral("Language"), QStringLiteral("Tag")});
    for (int column = 0; column < 3; ++column)
        setColumnWidth(column, kColumnWidth);
}

void CQueryListView::ShowRows(std::vector<CodeSnippetRow> rows)
{
    clear();
    std::map<qint64, QString> tagTitles;
    // Without a store, or when the query fails, the map stays empty and the snippets are still
    // listed, with a blank tag column.
    if (CCodeSnippetDB* db = CCodeSnippetDB::Current(); db != nullptr && db->QueryTags() == 0) {
        for (const CodeSnippetRow& tag : db->GetRows())
            tagTitles.emplace(tag.id, tag.title);
    }
    QList<QTreeWidgetItem*> items;
    // Walks the result backwards, so rows with the ids 3, 5 and 9 are listed as 9, 5, 3.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (row->type != CCodeSnippetDB::TypeSnippet)
            continue;
        QStringList names;
        for (const auto& [id, title] : tagTitles) {
            // The mark includes both brackets, so the list "[12];" matches tag 12 but not tag 1 or
            // tag 2.
            if (row->tag.contains(CCodeSnippetDB::TagMark(id)))
                names << title;
        }
        auto* item = new QTreeWidgetItem(QStringList{row->title, CodeLibLanguages::NameOf(row->language), names.join(u';')});
        item->setData(0, Qt::UserRole, row->id);
        items << item;
    }
    addTopLevelItems(items);
    if (!items.isEmpty())
        setCurrentItem(items.constFirst());
}

void CQueryListView::ShowMoreRow(qint64 count)
{
    QTreeWidgetItem* more = topLevelItemCount() > 0 ? topLevelItem(topLevelItemCount() - 1) : nullptr;
    // A last row without an id is the count row from an earlier call. It is reused, so a call with
    // -1 followed by one with 250 changes the text of one row instead of adding a second.
    if (more == nullptr || more->data(0, Qt::UserRole).isValid()) {
        more = new QTreeWidgetItem(this);
        // Enabled but not selectable, so this row cannot become the selected one that
        // GetCurrentSnippet reads.
        more->setFlags(Qt::ItemIsEnabled);
        more->setForeground(0, palette().color(QPalette::Disabled, QPalette::Text));
    }
    more->setText(0, count < 0 ? QStringLiteral("More snippets match (counting...)") : QStringLiteral("%L1 more snippets match").arg(count));
}

std::optional<CodeSnippetRow> CQueryListView::GetCurrentSnippet()
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    CCodeSnippetDB* db = CCodeSnippetDB::Current();
    if (selected.isEmpty() || db == nullptr)
        return std::nullopt;
    if (db->QuerySnippet(selected.constFirst()->data(0, Qt::UserRole).toLongLong()) != 0 || db->GetRows().empty())
        return std::nullopt;
    // Returned as a copy, because the next query replaces the store's rows.
    return db->GetRows().front();
}

void CQueryListView::OpenSnippet(int row)
{
    if (row >= 0 && row < topLevelItemCount())
        setCurrentItem(topLevelItem(row));
    if (const std::optional<CodeSnippetRow> snippet = GetCurrentSnippet())
        CodeLibLinks::OpenSnippet(*snippet);
}

bool CQueryListView::SelectSnippet(qint64 id)
{
    for (int row = 0; row < topLevelItemCount(); ++row) {
        if (topLevelItem(row)->data(0, Qt::UserRole).toLongLong() == id) {
            setCurrentItem(topLevelItem(row));
            return true;
        }
    }
    return false;
}

void CQueryListView::mousePressEvent(QMouseEvent* event)
{
    // The base class must handle the press first: it selects the clicked row, and OpenSnippet
    // without a row number works on the selection.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::LeftButton && itemAt(event->position().toPoint()) != nullptr)
        OpenSnippet();
}

void CQueryListView::contextMenuEvent(QContextMenuEvent* event)
{
    // The menu is for the row pointed at; beside the rows its commands find no snippet, never the one
    // selected before.
    QTreeWidgetItem* item = itemAt(event->pos());
    setCurrentItem(item);
    if (item == nullptr)
        clearSelection();
    using namespace CommandId;
    static constexpr CodeLibMenuItem kItems[] = {
        {CodeLibNewSnippet, "New &Snippet...", 156}, {CodeLibDeleteSnippet, "&Delete Snippet", 115}, {0, nullptr},
        {CodeLibAttributes, "&Attribute...", 101},   {CodeLibGoToFolder, "Go To Folder", 152},
    };
    const int chosen = ExecCodeLibMenu(this, kItems, event->globalPos());
    if (chosen != 0 && CCodeLibDocker::Current() != nullptr)
        CCodeLibDocker::Current()->RunCommand(chosen);
}

CQueryListDocker::CQueryListDocker()
{
    PanelPage::Install(*this, m_container, &m_list, QStringLiteral("Code Snippets"), CodeSnippetsPanel::kTabIcon);
    currentDocker = this;
}

CQueryListDocker::~CQueryListDocker()
{
    // If a later docker has taken over the pointer, destroying this one must leave it alone.
    if (currentDocker == this)
        currentDocker = nullptr;
}

CQueryListDocker* CQueryListDocker::Current()
{
    return currentDocker;
}
