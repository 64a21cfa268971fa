// Reads the tags files ctags writes: one entry per line, with the byte offset at which its line starts.
#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

struct TagsEntry {
    QByteArray name;
    QByteArray file;
    QByteArray pattern; // the search pattern as written ("/^int main()$/"), empty for a line number address
    QByteArray kind;    // the long kind name, empty when the entry has none
    int line = 0;       // 1-based, 0 when the entry carries none
    std::vector<std::pair<QByteArray, QByteArray>> fields; // the other extension fields, in order
};

namespace TagsReader {

// Lines longer than this are skipped, never held whole.
constexpr qsizetype kMaxLineBytes = 4 * 1024 * 1024;

// One line without its line end; false for a pseudo-tag ("!_") or a malformed line.
bool ParseLine(const QByteArray& line, TagsEntry& entry);
// The pattern's text: "/^" and "$/" taken off only where present, and ctags's escapes undone.
QByteArray PatternText(const QByteArray& pattern);
// Cuts the chunks of a tags file, as they come, into lines with the offsets at which they start: the line
// end and a carriage return before it taken off, a line longer than kMaxLineBytes skipped whole.
class LineSplitter {
public:
    // The callback returns false to stop the walk. The line may point into the chunk: copy what is kept.
    using LineCallback = std::function<bool(const QByteArray& line, qint64 offset)>;
    explicit LineSplitter(LineCallback callback, qint64 firstOffset = 0);
    // The lines the chunk completes; false once the callback has stopped the walk.
    bool Feed(const QByteArray& chunk);
    // The last line when the data did not end with a line end.
    void Finish();

private:
    bool Emit(const QByteArray& line, qint64 offset);

    LineCallback m_callback;
    qint64 m_offset;              // where the next chunk starts
    QByteArray m_pending;         // the start of a line cut by a chunk end
    qint64 m_pendingOffset = 0;   // where that line starts
    bool m_skipping = false;      // inside a line too long to keep
    bool m_stopped = false;
};

// Calls back every good entry in file order with the offset of its line; the walk stops when the callback
// returns false. False when the file cannot be opened.
bool ForEach(const QString& path, const std::function<bool(const TagsEntry& entry, qint64 offset)>& callback);
// The entry whose line starts at the offset; false when there is none.
bool ReadAt(const QString& path, qint64 offset, TagsEntry& entry);

} // namespace TagsReader
