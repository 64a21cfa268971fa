// Helpers shared by every test executable: captured message boxes and a temporary program folder.
#pragma once

#include "platform/MessageBox.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

namespace TestSupport {

// Answers every message box while alive, recording it; the answer defaults to the first button.
class MessageCapture {
public:
    // The answer that presses each box's default button, as Enter does.
    static constexpr int kDefaultButton = -1;

    explicit MessageCapture(int answer = 0);
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    void SetAnswer(int answer) { m_answer = answer; }
    const std::vector<Platform::MessageBoxRequest>& Messages() const { return m_messages; }
    QStringList Texts() const;
    // Each box's first line: the words that name the file, without the reason on the lines below.
    QStringList Headlines() const;

private:
    int m_answer;
    std::vector<Platform::MessageBoxRequest> m_messages;
    Platform::MessageBoxAnswerer m_previous;
};

// Points AppFolder at a fresh temporary folder for the lifetime of the object.
class TempAppFolder {
public:
    TempAppFolder();
    ~TempAppFolder();
    TempAppFolder(const TempAppFolder&) = delete;
    TempAppFolder& operator=(const TempAppFolder&) = delete;

    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

private:
    QTemporaryDir m_dir;
    QString m_previous;
};

// Limits the size of files this process writes while alive, so a write fails part-way
// (also for root, who may write anywhere).
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long long bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    unsigned long long m_previous = 0;
    void (*m_previousHandler)(int) = nullptr;
};

// A file that is not a regular file, made in the test's own folder.
struct SpecialNode {
    QString kind;   // "FIFO", "link to a socket" ...
    QString path;
};
// A FIFO, a socket, a character device (the null device's numbers; only where mknod is allowed here), a
// link to each and a link to a folder, their names starting with the prefix.
std::vector<SpecialNode> MakeSpecialNodes(const QString& folder, const QString& prefix = QString());
// Holds a FIFO's reading end open while alive, so that a writer opening it does not hang the test; Received()
// gives what was written into it.
class FifoWatch {
public:
    explicit FifoWatch(const QString& path);
    ~FifoWatch();
    FifoWatch(const FifoWatch&) = delete;
    FifoWatch& operator=(const FifoWatch&) = delete;
    QByteArray Received();

private:
    int m_fd = -1;
};
// What is at the path, links not followed, and where a link leads: equal before and after when nothing
// replaced the node or what it leads to.
QString NodeIdentity(const QString& path);

QByteArray ReadFile(const QString& path);
bool WriteFile(const QString& path, const QByteArray& bytes);
QString FixturePath(const QString& name);

} // namespace TestSupport
