// Line feeds put into a text only for reading. The text view lays out a whole line whenever it draws or
// edits any of it, at a cost that grows with the line: a line of megabytes takes minutes per key. A
// document with a line that long is shown with its long lines broken at a reading width and stays
// read-only; whatever writes its text takes the added line feeds out again, so the file is kept byte
// for byte.
#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class ReadingBreaks {
public:
    // A line longer than this many bytes makes its document a reading one.
    static constexpr std::size_t kLongLine = 131072;
    // Long lines are broken into pieces of at most this many bytes, after a space or a punctuation
    // mark near the end of the piece where there is one.
    static constexpr std::size_t kWidth = 240;

    using Sink = std::function<bool(const char*, std::size_t)>;

    // Hands the text to the sink with a line feed after each piece of a line longer than the width, and
    // returns where those line feeds went. False from the sink stops the copy and gives no breaks.
    static ReadingBreaks Break(const char* text, std::size_t length, const Sink& sink);

    bool IsEmpty() const { return m_positions.empty(); }
    std::size_t Count() const { return m_positions.size(); }
    // Whether a text still holds the added line feeds where they went: its length is the broken text's
    // and each of their places holds a line feed. An edit that moved them fails this.
    bool StillIn(intptr_t length, const std::function<char(intptr_t)>& charAt) const;
    // The range of the broken text that begins at the position, without the line feeds added to it. A
    // range of Scintilla's styled text holds `unit` (2) bytes for each position: a byte and its style.
    QByteArray Strip(intptr_t start, const QByteArray& range, int unit = 1) const;
    // The position in the broken text of an offset in the text without the added line feeds.
    intptr_t BrokenPosition(intptr_t offset) const;
    // How many added line feeds stand before a position of the broken text.
    intptr_t AddedBefore(intptr_t position) const;
    // The offset in the text without the added line feeds of a position in the broken text.
    intptr_t FileOffset(intptr_t position) const { return position - AddedBefore(position); }
    // Whether the line feed at a position of the broken text is an added one.
    bool IsAdded(intptr_t position) const;
    // Tells one breaking of a text from every other made in this process: what keeps a copy of the text
    // without the added line feeds (a search of the file's text) knows by it when to take the text anew.
    std::uint64_t Serial() const { return m_serial; }

private:
    std::vector<intptr_t> m_positions;   // of each added line feed in the broken text, ascending
    intptr_t m_length = 0;               // of the broken text
    std::uint64_t m_serial = 0;          // see Serial; 0 for no breaking
};

// The length in bytes of the longest line of a text handed over in parts; CR, LF and CR LF end a line.
class LongestLine {
public:
    void Scan(const char* text, std::size_t length);
    std::size_t Longest() const { return m_longest; }

private:
    std::size_t m_current = 0;
    std::size_t m_longest = 0;
};
