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
// Calls back every good entry in file order with the offset of its line; the walk stops when the callback
// returns false. False when the file cannot be opened.
bool ForEach(const QString& path, const std::function<bool(const TagsEntry& entry, qint64 offset)>& callback);
// The entry whose line starts at the offset; false when there is none.
bool ReadAt(const QString& path, qint64 offset, TagsEntry& entry);

} // namespace TagsReader
