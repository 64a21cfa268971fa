// Tags of the active file for completion while no Function List keeps them: ctags-universal runs in
// the background and its output replaces the program folder's "tags" file when it ends well.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QProcess;

class ActiveFileTags : public QObject {
    Q_OBJECT
public:
    explicit ActiveFileTags(QObject* parent = nullptr);
    ~ActiveFileTags() override;

    // Starts a run for the file; a run still going for an earlier file is stopped. Never waits.
    void Run(const QString& sourcePath);
    bool IsRunning() const;
    // The tags file a finished run leaves (the program folder's "tags").
    QString TagsPath() const;
    // The arguments of a run writing tagsFile for sourcePath: the user's and the source tree's option
    // files are never read, and the file cannot be taken for an option.
    static QStringList Arguments(const QString& tagsFile, const QString& sourcePath);
    // A run that has not ended after this long is stopped.
    static constexpr int kTimeoutMs = 30000;

signals:
    // A run ended; the tags file holds the file's tags when ok.
    void Finished(const QString& sourcePath, bool ok);

private:
    void Stop();

    QProcess* m_process = nullptr;
    QString m_source;
};
