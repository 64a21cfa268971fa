// Tags written by ctags: running it on a file and reading its tags file, and the tags of the current file.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <memory>
#include <mutex>
#include <set>
#include <vector>

struct TagEntry {
    QString name;
    QString file;
    QString kind;     // the long kind name ("function")
    QString lineText; // the tag's line, from its search pattern
    int line = 0;     // 1-based; 0 when unknown
};

namespace TagsFile {

// The arguments ctags runs with: no option file of any user first, then the fields the reader needs.
QStringList CtagsArguments(const QString& tagsPath, const QString& sourcePath);
// Runs ctags on the source into the tags file; false (with the reason) when it could not.
bool Generate(const QString& sourcePath, const QString& tagsPath, QString* error = nullptr);
// One line of a tags file; false for a header or malformed line.
bool ParseLine(const QByteArray& line, TagEntry& entry);
// Every tag of a tags file, in its order; nothing when it cannot be read.
std::vector<TagEntry> Read(const QString& tagsPath);

} // namespace TagsFile

// The tags the completion and call tips read: the current file's, refreshed when the file changes on disk.
// A tags manager may later fill it for a project instead.
class CurrentTags {
public:
    static CurrentTags& Instance();
    ~CurrentTags();

    // Brings the tags up to date with the saved file (nothing for an unsaved document). ctags runs on a
    // worker: the tags of another file are dropped at once, and the new ones are there when it ends.
    void Refresh(const QString& sourcePath);
    // Waits for a ctags run that is still going.
    void WaitForRefresh();
    void Set(std::vector<TagEntry> tags);
    // Snapshots that stay valid while the tags are replaced.
    std::shared_ptr<const std::vector<TagEntry>> Tags() const;
    // Tag names with "?" and their list image, ordered.
    std::shared_ptr<const std::set<QString>> Words() const;

private:
    // Run 0 replaces the tags and outdates every run still going; a run's tags count only while no
    // later run or replacement came.
    void Publish(std::vector<TagEntry> tags, unsigned run);

    mutable std::mutex m_mutex;
    std::shared_ptr<const std::vector<TagEntry>> m_tags = std::make_shared<std::vector<TagEntry>>();
    std::shared_ptr<const std::set<QString>> m_words = std::make_shared<std::set<QString>>();
    QString m_source;
    QDateTime m_sourceTime;
    // Only the latest run's tags are kept.
    unsigned m_run = 0;
    QThreadPool m_workers;
};
