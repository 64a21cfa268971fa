// The tags-file reader: lines split on tabs, the address pattern read up to its closing delimiter.
#include "panels/Tags/TagsReader.h"

#include "platform/RegularFile.h"

#include <QFile>

namespace TagsReader {

namespace {

constexpr qint64 kChunkBytes = 1 << 20;

// The end (one past the closing delimiter) of a "/.../" or "?...?" pattern starting at from; -1 when open.
qsizetype PatternEnd(const QByteArray& line, qsizetype from)
{
    const char delimiter = line.at(from);
    for (qsizetype i = from + 1; i < line.size(); ++i) {
        // A backslash takes the next character with it, so an escaped delimiter does not close the
        // pattern: for /a\/b/ from 0 the slash at 3 is passed over and the result is 6.
        if (line.at(i) == '\\')
            ++i;
        else if (line.at(i) == delimiter)
            return i + 1;
    }
    return -1;
}

} // namespace

// The entry is written only on success; a rejected line leaves it as it was.
bool ParseLine(const QByteArray& line, TagsEntry& entry)
{
    if (line.isEmpty() || line.startsWith("!_"))
        return false;
    const qsizetype nameEnd = line.indexOf('\t');
    if (nameEnd <= 0)
        return false;
    const qsizetype fileEnd = line.indexOf('\t', nameEnd + 1);
    // Refuses a missing or empty file name, and a line that ends right after it, so the address
    // has at least one character to look at.
    if (fileEnd <= nameEnd + 1 || fileEnd + 1 >= line.size())
        return false;
    TagsEntry parsed;
    parsed.name = line.left(nameEnd);
    parsed.file = line.mid(nameEnd + 1, fileEnd - nameEnd - 1);
    const qsizetype addressStart = fileEnd + 1;
    qsizetype addressEnd = -1;
    const char first = line.at(addressStart);
    if (first == '/' || first == '?') {
        addressEnd = PatternEnd(line, addressStart);
        if (addressEnd < 0)
            return false;
        parsed.pattern = line.mid(addressStart, addressEnd - addressStart);
    } else {
        addressEnd = addressStart;
        while (addressEnd < line.size() && line.at(addressEnd) >= '0' && line.at(addressEnd) <= '9')
            ++addressEnd;
        if (addressEnd == addressStart)
            return false;
        bool ok = false;
        // The characters are all digits here, so the conversion fails only for a number too large
        // for an int.
        parsed.line = line.mid(addressStart, addressEnd - addressStart).toInt(&ok);
        if (!ok)
            return false;
    }
    // After the address: nothing, or ";\"" and the tab-separated extension fields.
    if (addressEnd < line.size()) {
        if (addressEnd + 1 >= line.size() || line.at(addressEnd) != ';' || line.at(addressEnd + 1) != '"')
            return false;
        // The fields are read in place; only the values kept are copied.
        for (qsizetype at = addressEnd + 2; at <= line.size();) {
            qsizetype end = line.indexOf('\t', at);
            if (end < 0)
                end = line.size();
            const QByteArrayView field(line.constData() + at, end - at);
            at = end + 1;
            if (field.isEmpty())
                continue;
            const qsizetype colon = field.indexOf(':');
            if (colon < 0) {
                // The first field without a colon is the kind and later ones are ignored; an
                // explicit "kind:" field replaces it wherever it stands.
                if (parsed.kind.isEmpty())
                    parsed.kind = field.toByteArray();
                continue;
            }
            const QByteArrayView key = field.first(colon);
            const QByteArrayView value = field.sliced(colon + 1);
            if (key == "kind")
                parsed.kind = value.toByteArray();
            else if (key == "line")
                parsed.line = value.toInt();
            else
                parsed.fields.emplace_back(key.toByteArray(), value.toByteArray());
        }
    }
    entry = std::move(parsed);
    return true;
}

QByteArray PatternText(const QByteArray& pattern)
{
    QByteArray text = pattern;
    if (text.startsWith("/^") || text.startsWith("?^"))
        text.remove(0, 2);
    else if (text.startsWith('/') || text.startsWith('?'))
        text.remove(0, 1);
    if (text.endsWith("$/") || text.endsWith("$?"))
        text.chop(2);
    else if (text.endsWith('/') || text.endsWith('?'))
        text.chop(1);
    QByteArray plain;
    plain.reserve(text.size());
    // Only an escaped slash, backslash or question mark loses its backslash, so "/^a\/b\t$/"
    // becomes "a/b\t" with the "\t" still two characters.
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i) == '\\' && i + 1 < text.size() &&
            (text.at(i + 1) == '/' || text.at(i + 1) == '\\' || text.at(i + 1) == '?'))
            ++i;
        plain.append(text.at(i));
    }
    return plain;
}

LineSplitter::LineSplitter(LineCallback callback, qint64 firstOffset)
    : m_callback(std::move(callback)), m_offset(firstOffset)
{
}

bool LineSplitter::Emit(const QByteArray& line, qint64 offset)
{
    QByteArray text = line;
    if (text.endsWith('\r'))
        text.chop(1);
    // A refusal by the callback is remembered, so later calls of Feed and Finish deliver nothing
    // more.
    m_stopped = !m_callback(text, offset);
    return !m_stopped;
}

// Chunks may break anywhere. During the call m_offset is the file position of the chunk's first
// byte, and m_pendingOffset that of an unfinished line's start. From offset 0, "ab\ncd" delivers
// "ab" at 0 and keeps "cd" with offset 3; a following "e\n" then delivers "cde" at 3.
bool LineSplitter::Feed(const QByteArray& chunk)
{
    if (m_stopped)
        return false;
    qsizetype start = 0;
    for (;;) {
        const qsizetype newline = chunk.indexOf('\n', start);
        if (newline < 0)
            break;
        // This newline ends an overlong line whose beginning was already dropped, so nothing is
        // delivered and reading resumes after it.
        if (m_skipping) {
            m_skipping = false;
        } else if (!m_pending.isEmpty()) {
            m_pending.append(chunk.constData() + start, newline - start);
            const QByteArray line = std::move(m_pending);
            m_pending.clear();
            if (line.size() <= kMaxLineBytes && !Emit(line, m_pendingOffset))
                return false;
        } else if (newline - start <= kMaxLineBytes &&
                   !Emit(QByteArray::fromRawData(chunk.constData() + start, newline - start), m_offset + start)) {
            return false;
        }
        start = newline + 1;
    }
    if (start < chunk.size() && !m_skipping) {
        if (m_pending.isEmpty())
            m_pendingOffset = m_offset + start;
        m_pending.append(chunk.constData() + start, chunk.size() - start);
        // Bounds the memory one endless line can take: what was gathered is dropped and the rest
        // ignored up to its newline.
        if (m_pending.size() > kMaxLineBytes) {
            m_pending.clear();
            m_skipping = true;
        }
    }
    m_offset += chunk.size();
    return true;
}

void LineSplitter::Finish()
{
    // The last line may lack a newline, and only here is it delivered.
    if (!m_stopped && !m_pending.isEmpty() && !m_skipping)
        Emit(m_pending, m_pendingOffset);
    m_pending.clear();
}

bool ForEach(const QString& path, const std::function<bool(const TagsEntry&, qint64)>& callback)
{
    QFile file(path);
    QString reason;
    if (!OpenRegularFile(file, reason))
        return false;
    TagsEntry entry;
    // A line that is no tag counts as "go on"; only the callback can stop the reading.
    LineSplitter lines([&](const QByteArray& line, qint64 offset) { return !ParseLine(line, entry) || callback(entry, offset); });
    for (;;) {
        const QByteArray chunk = file.read(kChunkBytes);
        if (chunk.isEmpty())
            break;
        // Stopped by the callback is still true: the result tells whether the file could be
        // opened, not whether it was read to its end.
        if (!lines.Feed(chunk))
            return true;
    }
    lines.Finish();
    return true;
}

bool ReadAt(const QString& path, qint64 offset, TagsEntry& entry)
{
    QFile file(path);
    QString reason;
    if (offset < 0 || !OpenRegularFile(file, reason) || !file.seek(offset))
        return false;
    // The offset has to be a line's start, as ForEach hands it out; from elsewhere the rest of a
    // line would be parsed as if whole.
    QByteArray line = file.readLine(kMaxLineBytes);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return ParseLine(line, entry);
}

} // namespace TagsReader
