// The code library's tree of folders and tags.
#include "panels/CodeLibrary/CodeLibTreeView.h"

#include "panels/shared/PanelPage.h"

#include <QHeaderView>

#include <functional>

namespace {

// The item pictures by their numbers in the program's image list; the strip (bitmap 1029) starts at the tag.
constexpr int kItemBitmap = 1029;
// Turns flat database rows into a tree and reads the user's choices back from it. FillBranch links
// rows by matching each pid to an id, and AddItem stores the row's fields under item roles, which
// the lookups read later. A picker has no roots; its tags get check boxes, from which
// CheckedTagList rebuilds the same kind of list that FillBranch takes.
enum ItemImage { kImageTag = 51, kImageAllTags, kImageFolder, kImageSearchResult, kImageAllLanguages };

QIcon ItemPicture(int image)
{
    // The strip starts at the tag picture, so the folder, 53, is picture 2 of the strip.
    return PanelPage::StripPicture(kItemBitmap, image - kImageTag);
}

} // namespace

CCodeLibTreeView::CCodeLibTreeView(bool picker, QWidget* parent) : QTreeWidget(parent), m_picker(picker)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
}

void CCodeLibTreeView::AddRoots()
{
    const auto root = [this](const char* text, int image) {
        auto* item = new QTreeWidgetItem(this, QStringList{QString::fromUtf8(text)});
        item->setIcon(0, ItemPicture(image));
        return item;
    };
    m_languages = root("All Languages", kImageAllLanguages);
    m_tags = root("All Tags", kImageAllTags);
    m_search = root("Search Result", kImageSearchResult);
}

QTreeWidgetItem* CCodeLibTreeView::AddItem(QTreeWidgetItem* parentItem, const CodeSnippetRow& row)
{
    // A null parent puts the item at the top level, as in a picker without roots.
    auto* item = parentItem != nullptr ? new QTreeWidgetItem(parentItem, QStringList{row.title})
                                       : new QTreeWidgetItem(this, QStringList{row.title});
    item->setIcon(0, ItemPicture(row.type == CCodeSnippetDB::TypeTag ? kImageTag : kImageFolder));
    item->setData(0, RoleId, row.id);
    item->setData(0, RolePid, row.pid);
    item->setData(0, RoleType, row.type);
    item->setData(0, RoleLanguage, row.language);
    // The roots never get this flag. Their id reads as 0, so test HasRecord before relying on
    // IdOf.
    item->setData(0, RoleHasRecord, true);
    return item;
}

void CCodeLibTreeView::FillBranch(const std::vector<CodeSnippetRow>& rows, qint64 parentId, QTreeWidgetItem* parentItem,
                                  const QString& tagList, qint64 selectId)
{
    for (const CodeSnippetRow& row : rows) {
        // A row that is its own parent would never end.
        if (row.pid != parentId || row.id == parentId)
            continue;
        QTreeWidgetItem* item = AddItem(parentItem, row);
        if (m_picker) {
            // The mark includes its brackets, so tag 1 is not found inside "[12]".
            if (row.type == CCodeSnippetDB::TypeTag)
                item->setCheckState(0, tagList.contains(CCodeSnippetDB::TagMark(row.id)) ? Qt::Checked : Qt::Unchecked);
            if (row.id == selectId)
                setCurrentItem(item);
        }
        // Each level scans all the rows again, so their order decides only the order among
        // siblings, and a child may come before its parent in the list.
        FillBranch(rows, row.id, item, tagList, selectId);
    }
}

void CCodeLibTreeView::ExpandAll(QTreeWidgetItem* item, bool expand)
{
    if (item == nullptr)
        return;
    // Collapsing keeps an item without a parent open, so its direct children stay visible.
    item->setExpanded(expand || item->parent() == nullptr);
    for (int i = 0; i < item->childCount(); ++i)
        ExpandAll(item->child(i), expand);
}

QTreeWidgetItem* CCodeLibTreeView::SelectedItem() const
{
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.constFirst();
}

QTreeWidgetItem* CCodeLibTreeView::FindFolder(qint64 id) const
{
    const std::function<QTreeWidgetItem*(QTreeWidgetItem*)> find = [&](QTreeWidgetItem* item) -> QTreeWidgetItem* {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            if (HasRecord(child) && IdOf(child) == id)
                return child;
            if (QTreeWidgetItem* below = find(child))
                return below;
        }
        return nullptr;
    };
    // Without AddRoots there is no languages root, and the search covers the whole tree.
    QTreeWidgetItem* top = m_languages != nullptr ? m_languages : invisibleRootItem();
    return find(top);
}

QString CCodeLibTreeView::CheckedTagList() const
{
    QString list;
    const std::function<void(QTreeWidgetItem*)> walk = [&](QTreeWidgetItem* item) {
        for (int i = 0; i < item->childCount(); ++i) {
            QTreeWidgetItem* child = item->child(i);
            // Items that were never given a check state, such as folders, read as unchecked and
            // add nothing, but their children are still visited.
            if (child->checkState(0) == Qt::Checked)
                list += CCodeSnippetDB::TagMark(IdOf(child)) + u';';
            walk(child);
        }
    };
    walk(invisibleRootItem());
    return list;
}
