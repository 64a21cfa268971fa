// The walk to a remote path, one folder listing at a time.
#include "FtpExplorer/ui/FtpNavigator.h"

#include "FtpExplorer/model/FileObject.h"
#include "FtpExplorer/ui/FTPTreeview.h"
#include "core/util/Log.h"
#include "platform/FileNameBytes.h"

#include <QTreeWidgetItem>

namespace {

QString AsWalkFolder(const QString& path)
{
    return path.endsWith(u'/') ? path : path + u'/';
}

} // namespace

FtpNavigator::FtpNavigator(FTPTreeview& tree, Host host) : m_tree(tree), m_host(std::move(host)) {}

void FtpNavigator::Start(const QString& remotePath)
{
    Cancel();
    FileObject* root = m_host.root ? m_host.root() : nullptr;
    if (!root || remotePath.isEmpty())
        return;
    m_path = remotePath;
    m_target = AsWalkFolder(remotePath);
    // The top item is the session's root folder, whatever its depth on the server.
    if (!Leads(*root, Qt::CaseSensitive) && !Leads(*root, Qt::CaseInsensitive)) {
        End(false);
        return;
    }
    WalkFrom(root);
}

void FtpNavigator::Cancel()
{
    m_path.clear();
    m_target.clear();
    m_waitingFor.clear();
}

void FtpNavigator::Abandon()
{
    if (IsWalking())
        End(false);
}

void FtpNavigator::OnListingHandled(const QString& folderPath, bool filled)
{
    if (!IsWalking() || m_waitingFor.isEmpty() || folderPath != m_waitingFor)
        return;
    m_waitingFor.clear();
    // Found again by path: a refresh may have replaced the node meanwhile.
    FileObject* folder = filled ? m_host.find(folderPath) : nullptr;
    if (!folder || folder->needsListing) {
        End(false);
        return;
    }
    WalkFrom(folder);
}

bool FtpNavigator::Leads(const FileObject& node, Qt::CaseSensitivity cs) const
{
    return m_target.startsWith(AsWalkFolder(node.GetPath()), cs);
}

FileObject* FtpNavigator::MatchingChild(const FileObject& folder) const
{
    // Exact case first: "Docs" and "docs" may both be there.
    for (Qt::CaseSensitivity cs : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (int i = 0; i < folder.GetChildCount(); ++i)
            if (Leads(*folder.GetChild(i), cs))
                return folder.GetChild(i);
    return nullptr;
}

void FtpNavigator::WalkFrom(FileObject* node)
{
    while (node) {
        QTreeWidgetItem* item = node->GetTreeItem();
        if (!item)
            break;
        m_tree.setCurrentItem(item);
        if (AsWalkFolder(node->GetPath()).size() == m_target.size()) {
            // Arrived: a folder opens (listed when it needs it), a file is downloaded and opened.
            if (!node->IsDirectory())
                m_tree.OpenSelected();
            else if (!item->isExpanded())
                item->setExpanded(true);
            End(true);
            return;
        }
        if (!node->IsDirectory()) {
            m_tree.OpenSelected();  // opened all the same; a file has no children, so the walk fails
            break;
        }
        if (node->needsListing) {
            m_waitingFor = node->GetPath();
            if (item->isExpanded())
                m_host.requestListing(m_waitingFor);
            else
                item->setExpanded(true);  // the tree asks for the listing
            return;
        }
        if (!item->isExpanded())
            item->setExpanded(true);
        node = MatchingChild(*node);
    }
    End(false);
}

void FtpNavigator::End(bool found)
{
    const QString path = m_path;
    Cancel();
    if (!found) {
        LogW(1, "[FTP] Failed to open item:\n%ls", qUtf16Printable(path));
        ShowMessage(1, "Failed to open item:\n%ls", qUtf16Printable(ShownFileName(path)));
    }
    emit Finished(found);
}
