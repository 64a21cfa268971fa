// One node of a remote file tree: a site's root folder or an entry of a folder listing.
#pragma once

#include "FtpExplorer/model/FileTime.h"

#include <QString>
#include <memory>
#include <vector>

class QTreeWidgetItem;

class FileObject {
public:
    enum Type { File = 0, Directory = 1, LinkToFile = 2, LinkToDirectory = 3 };

    // The name is the path's last component; "/" for the path "/" and for a path ending in "/",
    // empty for a path without any "/".
    explicit FileObject(const QString& path);
    virtual ~FileObject();
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    int GetChildCount() const { return childCount; }
    FileObject* GetChild(int index) const { return children[static_cast<size_t>(index)].get(); }
    int AddChild(std::unique_ptr<FileObject> child);
    // Returns -1 when the node is not a child. Without destroying, the caller takes the child back.
    int RemoveChild(FileObject* child, bool destroy);
    // Without destroying, the former children are handed back to the caller.
    std::vector<std::unique_ptr<FileObject>> ClearChildren(bool destroy);
    int SetParent(FileObject* node);
    FileObject* GetParent() const { return parent; }
    bool IsLink() const { return type == LinkToFile || type == LinkToDirectory; }
    bool IsDirectory() const { return type == Directory || type == LinkToDirectory; }
    const QString& GetName() const { return name; }
    const QString& GetPath() const { return path; }
    int SetTreeItem(QTreeWidgetItem* item);
    QTreeWidgetItem* GetTreeItem() const { return treeItem; }
    int64_t GetSize() const { return size; }
    FileTime GetCreationTime() const { return creationTime; }
    FileTime GetLastWriteTime() const { return lastWriteTime; }
    FileTime GetLastAccessTime() const { return lastAccessTime; }
    // Folders first, then by name ignoring case, in the user's locale.
    int SortChildren();

    // Stores the type; a folder (or a link to one) then needs listing. Returns IsDirectory().
    bool SetType(int newType);
    static bool CompareForSort(const FileObject& a, const FileObject& b);

    int type = File;
    QString path;
    QString name;
    bool needsListing = false;
    int64_t size = -1;
    QString linkTarget;   // a link's target as the listing gave it; empty when it gave none
    FileTime creationTime;
    FileTime lastWriteTime;
    FileTime lastAccessTime;

private:
    int childCount = 0;
    std::vector<std::unique_ptr<FileObject>> children;
    FileObject* parent = nullptr;
    QTreeWidgetItem* treeItem = nullptr;
};

using FileObjectList = std::vector<std::unique_ptr<FileObject>>;
