// Watches one folder for changes to its entries, the folder named as the system names it: a name whose
// bytes are not UTF-8 (carried as FileNameFromBytes gives it) is watched like any other.
#pragma once

#include <QObject>
#include <QString>

class QSocketNotifier;

namespace Platform {

class FolderWatch : public QObject {
    Q_OBJECT
public:
    explicit FolderWatch(QObject* parent = nullptr);
    ~FolderWatch() override;

    // Watches the folder in place of the one watched before (none for an empty path). False when it cannot
    // be watched (it does not exist, cannot be read, or the system's watches are used up).
    bool Watch(const QString& folder);
    const QString& Folder() const { return m_folder; }

signals:
    // An entry was made, removed, renamed or changed, or the folder itself was removed or moved.
    void Changed();

private:
    void ReadEvents();
    void Forget();

    int m_inotify = -1;
    int m_watch = -1;
    QString m_folder;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace Platform
