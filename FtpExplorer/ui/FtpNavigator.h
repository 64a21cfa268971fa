// Walks the remote tree to a path on the UI thread: each folder on the way is opened, and the walk
// moves on when that folder's listing has been handled.
#pragma once

#include <QObject>
#include <QString>

#include <functional>

class FileObject;
class FTPTreeview;

class FtpNavigator : public QObject {
    Q_OBJECT
public:
    struct Host {
        // The node of a remote path in the session's tree; null when it is not there.
        std::function<FileObject*(const QString& remotePath)> find;
        // The session's top node; null without a session.
        std::function<FileObject*()> root;
        // Asks for a folder's listing again (its item is already open).
        std::function<void(const QString& remotePath)> requestListing;
    };

    FtpNavigator(FTPTreeview& tree, Host host);

    // Starts a walk to the path; a walk still running is dropped first. A file on the way is opened
    // like a double-clicked one.
    void Start(const QString& remotePath);
    // Drops the walk without a word (the session or the panel is going).
    void Cancel();
    // Ends a running walk as failed (its listing will never come).
    void Abandon();
    bool IsWalking() const { return !m_path.isEmpty(); }
    // The listing of a folder was handled: filled, or failed.
    void OnListingHandled(const QString& folderPath, bool filled);

signals:
    // Once per walk that was not cancelled: whether its item was reached and selected.
    void Finished(bool found);

private:
    // Goes down from the node as far as the tree allows without waiting.
    void WalkFrom(FileObject* node);
    FileObject* MatchingChild(const FileObject& folder) const;
    bool Leads(const FileObject& node, Qt::CaseSensitivity cs) const;
    void End(bool found);

    FTPTreeview& m_tree;
    Host m_host;
    QString m_path;      // as given, for the failure message
    QString m_target;    // ends in "/"
    QString m_waitingFor;
};
