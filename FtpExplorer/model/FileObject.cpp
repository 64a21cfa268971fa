// One node of a remote file tree.
#include "FtpExplorer/model/FileObject.h"

#include <QCollator>
#include <algorithm>

FileObject::FileObject(const QString& nodePath)
    : path(nodePath), creationTime(FileTimeNow()), lastWriteTime(creationTime), lastAccessTime(creationTime)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash >= 0) {
        // The slash is dropped only when something follows it: "/a/b" gives "/b", then "b", while
        // "/a/" stays "/".
        name = path.mid(slash);
        if (name.size() > 1)
            name.remove(0, 1);
    }
}

FileObject::~FileObject() = default;

// Takes ownership of the child, which must not be null, and appends it without sorting.
int FileObject::AddChild(std::unique_ptr<FileObject> child)
{
    child->SetParent(this);
    children.push_back(std::move(child));
    childCount = static_cast<int>(children.size());
    return 0;
}

int FileObject::RemoveChild(FileObject* child, bool destroy)
{
    const auto it = std::find_if(children.begin(), children.end(), [child](const auto& c) { return c.get() == child; });
    if (it == children.end())
        return -1;
    // Released before the erase, which would otherwise delete the node the caller is taking back.
    if (!destroy)
        (void)it->release();
    children.erase(it);
    childCount = static_cast<int>(children.size());
    return 0;
}

// The children are swapped out first, so this node already shows none while their destructors run.
std::vector<std::unique_ptr<FileObject>> FileObject::ClearChildren(bool destroy)
{
    std::vector<std::unique_ptr<FileObject>> former;
    former.swap(children);
    childCount = 0;
    if (destroy)
        former.clear();
    return former;
}

// Sets only the back pointer; AddChild is what also puts the node into the parent's list.
int FileObject::SetParent(FileObject* node)
{
    parent = node;
    return 0;
}

int FileObject::SetTreeItem(QTreeWidgetItem* item)
{
    treeItem = item;
    return 0;
}

// Any type other than a folder or a link to one clears needsListing again.
bool FileObject::SetType(int newType)
{
    type = newType;
    needsListing = IsDirectory();
    return needsListing;
}

namespace {

// Built once on first use and shared, since a sort calls it for each comparison of two names.
const QCollator& NameCollator()
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator;
}

} // namespace

// Equal names give false in both directions, as std::sort requires.
bool FileObject::CompareForSort(const FileObject& a, const FileObject& b)
{
    if (a.IsDirectory() != b.IsDirectory())
        return a.IsDirectory();
    return NameCollator().compare(a.name, b.name) < 0;
}

// The sort is not stable, so names differing only in case may land in either order, and indexes
// passed to GetChild earlier may now mean other nodes.
int FileObject::SortChildren()
{
    std::sort(children.begin(), children.end(),
              [](const auto& a, const auto& b) { return CompareForSort(*a, *b); });
    return 0;
}
