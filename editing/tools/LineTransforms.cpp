// The line rewrites of the Format menu as byte-string functions.
#include "editing/tools/LineTransforms.h"

#include <algorithm>
#include <cctype>

namespace LineTransforms {

namespace {

// Only the space and the tab count here. CharClasses puts every other control character in Space
// too, so the two tests of white space are not interchangeable.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

std::string_view TrimmedRight(std::string_view line)
{
    std::size_t end = line.size();
    while (end > 0 && IsBlank(line[end - 1]))
        --end;
    return line.substr(0, end);
}

// Counts bytes, not display columns, so a tab counts as one. The result equals the line's length
// exactly when the line is empty or all blanks, which is how the callers below recognise a blank
// line.
std::size_t IndentLength(std::string_view line)
{
    std::size_t i = 0;
    while (i < line.size() && IsBlank(line[i]))
        ++i;
    return i;
}

// Rewrites each line through fn(content, out) and keeps the line ends.
template <typename Fn>
std::string MapLines(std::string_view block, Fn&& fn)
{
    std::string out;
    out.reserve(block.size());
    ForEachLine(block, [&out, &fn](std::string_view line, std::string_view eol) {
        fn(line, out);
        out.append(eol);
    });
    return out;
}

// find must not be empty, since both searches move on by its length. The callers ensure this by
// raising the width to at least 1.
std::string ReplaceEach(std::string_view text, std::string_view find, std::string_view with)
{
    std::size_t hits = 0;
    // A longer replacement grows the text: counted first, so the result is allocated once.
    if (with.size() > find.size())
        for (std::size_t hit = text.find(find); hit != std::string_view::npos; hit = text.find(find, hit + find.size()))
            ++hits;
    std::string out;
    // When the replacement is shorter, the size difference wraps around as an unsigned value, but
    // hits is then still 0 and the product adds nothing.
    out.reserve(text.size() + hits * (with.size() - find.size()));
    std::size_t pos = 0;
    for (std::size_t hit = text.find(find); hit != std::string_view::npos; hit = text.find(find, pos)) {
        out.append(text.substr(pos, hit - pos));
        out.append(with);
        pos = hit + find.size();
    }
    out.append(text.substr(pos));
    return out;
}

} // namespace

CharClasses::CharClasses(std::string_view wordChars)
{
    for (int c = 0; c < 256; ++c) {
        const auto ch = static_cast<unsigned char>(c);
        // Bytes from 0x80 become Word in either case, so the bytes of one multibyte UTF-8
        // character share a class and a run never splits it. Once wordChars is given, ASCII
        // letters and digits missing from it fall to Punctuation.
        if (c <= ' ' || c == 0x7F)
            m_classes[ch] = Space;
        else if (wordChars.empty() ? (c >= 0x80 || std::isalnum(c) != 0 || c == '_') : c >= 0x80)
            m_classes[ch] = Word;
        else
            m_classes[ch] = Punctuation;
    }
    // Runs last so that a listed character becomes Word whatever class the loop above gave it,
    // even a blank.
    for (char c : wordChars)
        m_classes[static_cast<unsigned char>(c)] = Word;
}

std::string TrimTrailingBlanks(std::string_view block)
{
    return MapLines(block, [](std::string_view line, std::string& out) { out.append(TrimmedRight(line)); });
}

std::string CompressSpaces(std::string_view block)
{
    return MapLines(block, [](std::string_view line, std::string& out) {
        line = TrimmedRight(line);
        std::size_t i = 0;
        while (i < line.size() && line[i] == ' ')
            ++i;
        for (; i < line.size(); ++i) {
            // Of a run of spaces only the last is written, the one followed by something else: "
            // a   b " gives "a b". A tab between spaces splits the run, and a space stays on each
            // side of it.
            if (line[i] != ' ' || i + 1 >= line.size() || line[i + 1] != ' ')
                out.push_back(line[i]);
        }
    });
}

std::string DeleteFirstWord(std::string_view block, const CharClasses& classes)
{
    return MapLines(block, [&classes](std::string_view line, std::string& out) {
        const std::size_t start = IndentLength(line);
        if (start == line.size()) {
            out.append(line);
            return;
        }
        // The first character's class decides how far the deletion goes: "  foo(bar)" loses "foo"
        // and becomes "  (bar)", and a second pass takes only the "(".
        const CharClasses::Class first = classes.Of(line[start]);
        std::size_t end = start;
        while (end < line.size() && classes.Of(line[end]) == first)
            ++end;
        while (end < line.size() && IsBlank(line[end]))
            ++end;
        out.append(line.substr(0, start));
        out.append(line.substr(end));
    });
}

std::string DeleteLastWord(std::string_view block, const CharClasses& classes)
{
    return MapLines(block, [&classes](std::string_view line, std::string& out) {
        line = TrimmedRight(line);
        // A line of blanks only ends up empty here, whereas DeleteFirstWord leaves such a line as
        // it is.
        if (line.empty())
            return;
        const CharClasses::Class last = classes.Of(line.back());
        std::size_t wordStart = line.size();
        while (wordStart > 0 && classes.Of(line[wordStart - 1]) == last)
            --wordStart;
        std::size_t keep = wordStart;
        while (keep > 0 && IsBlank(line[keep - 1]))
            --keep;
        out.append(line.substr(0, keep));
    });
}

BlockEdit DeleteBlankLines(std::string_view block, bool keepFirst)
{
    BlockEdit edit;
    edit.text.reserve(block.size());
    long long newLine = 0;
    bool previousBlank = false;
    bool anyDeleted = false;
    // ForEachLine hands over an empty piece after a final line end. That piece is no line of the
    // block, so it must be told apart from a real blank last line.
    const bool endsWithEol = !block.empty() && (block.back() == '\n' || block.back() == '\r');
    ForEachLine(block, [&](std::string_view line, std::string_view eol) {
        if (eol.empty() && endsWithEol) {
            edit.newLineOf.push_back(newLine);  // the line after the block
            return;
        }
        const bool blank = IndentLength(line) == line.size();
        const bool drop = blank && (!keepFirst || previousBlank);
        // Set for dropped lines too, so a run of any length keeps only its first line. With
        // keepFirst, "a\n\n\nb" gives "a\n\nb" and the line numbers 0, 1, -1, 2.
        previousBlank = blank;
        if (drop && !eol.empty()) {
            anyDeleted = true;
            edit.newLineOf.push_back(-1);
            return;
        }
        // The document's last line has no line end to delete: only its blanks go.
        edit.newLineOf.push_back(newLine++);
        if (!drop)
            edit.text.append(line);
        edit.text.append(eol);
    });
    // The text can still differ from the block when the map is empty, because the blanks of a last
    // line may have gone without any line being deleted.
    if (!anyDeleted)
        edit.newLineOf.clear();
    return edit;
}

// Blank lines get the text as well. A block that included its last line end would also get it
// after that end, on the empty piece ForEachLine reports there.
std::string AppendToLines(std::string_view block, std::string_view text)
{
    return MapLines(block, [text](std::string_view line, std::string& out) {
        out.append(line);
        out.append(text);
    });
}

// Each tab becomes the same number of spaces whatever its column: with width 4, "a\tb" gets four
// spaces, not three.
std::string TabsToSpaces(std::string_view text, int width)
{
    return ReplaceEach(text, "\t", std::string(static_cast<std::size_t>(std::max(width, 1)), ' '));
}

// Runs are matched anywhere in the text, without regard to tab stops. With width 4, five spaces
// become a tab and one space.
std::string SpacesToTabs(std::string_view text, int width)
{
    return ReplaceEach(text, std::string(static_cast<std::size_t>(std::max(width, 1)), ' '), "\t");
}

std::string ExpandEscapes(std::string_view text, std::string_view lineEnd)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out.push_back(text[i]);
            continue;
        }
        switch (text[i + 1]) {
        case 'n': out.append(lineEnd); break;
        case 'r': out.push_back('\r'); break;
        case 't': out.push_back('\t'); break;
        case '\\': out.push_back('\\'); break;
        // An unknown escape keeps its backslash. The continue belongs to the loop and skips the
        // extra step below, so the next character is read on its own turn.
        default: out.push_back('\\'); continue;
        }
        ++i;
    }
    return out;
}

JoinEdit JoinLines(std::string_view range)
{
    JoinEdit edit;
    edit.text.reserve(range.size());
    edit.newLineOf.push_back(0);
    long long line = 0;  // line ends written so far
    std::size_t i = 0;
    // Each source line starts where the line written at that moment goes on.
    const auto advance = [&](std::size_t by) {
        i += by;
        // A CR followed by LF does not yet end the source line; its entry is added once the LF has
        // been passed, so each line end adds exactly one.
        if (range[i - 1] == '\n' || (range[i - 1] == '\r' && (i == range.size() || range[i] != '\n')))
            edit.newLineOf.push_back(line);
    };
    const auto write = [&edit, &line](char c) {
        // An LF right after a written CR completes a line end already counted.
        if (c == '\r' || (c == '\n' && (edit.text.empty() || edit.text.back() != '\r')))
            ++line;
        edit.text.push_back(c);
    };
    bool previousNotSpace = true;
    while (i < range.size()) {
        const char c = range[i];
        if (c != '\r' && c != '\n') {
            previousNotSpace = c != ' ';
            write(c);
            advance(1);
            continue;
        }
        advance(c == '\r' && i + 1 < range.size() && range[i + 1] == '\n' ? 2 : 1);
        // The flag is left alone by line ends, so after a non-space each of several line ends
        // gives its own space: "a\n\nb" becomes "a  b". After "a " the second line end of "a
        // \n\nb" is kept, giving "a \nb" and the line numbers 0, 0, 1.
        if (previousNotSpace) {
            edit.text.push_back(' ');
            edit.spaceAtEnd = i == range.size();
        } else if (i < range.size()) {
            // Passed over unseen: a line end here stays (a CR of CR LF alone, its LF taken on the next turn).
            write(range[i]);
            // Must follow the write, so that a line end kept here is counted before the next
            // source line is given its number.
            advance(1);
        }
    }
    return edit;
}

CommentEdit ToggleLineComment(std::string_view block, std::string_view marker)
{
    CommentEdit edit;
    if (marker.empty()) {
        edit.text = block;
        return edit;
    }
    // The smallest indentation in bytes, blank lines included: one empty line in the block puts
    // the markers at the line start.
    std::size_t common = std::string_view::npos;
    long long commented = 0;
    long long uncommented = 0;
    ForEachLine(block, [&](std::string_view line, std::string_view) {
        const std::size_t indent = IndentLength(line);
        common = std::min(common, indent);
        if (line.substr(indent).starts_with(marker))
            ++commented;
        else if (indent < line.size())
            ++uncommented;
    });
    // A tie uncomments. When commenting, lines that already have a marker get a second one, so
    // toggling again takes one off each and brings back the mixed block.
    const bool comment = uncommented > commented;
    edit.text.reserve(block.size() + (comment ? static_cast<std::size_t>(uncommented + commented) * marker.size() : 0));
    ForEachLine(block, [&](std::string_view line, std::string_view eol) {
        const std::size_t indent = IndentLength(line);
        if (indent == line.size()) {
            edit.text.append(line);
        } else if (comment) {
            edit.text.append(line.substr(0, common));
            edit.text.append(marker);
            edit.text.append(line.substr(common));
            ++edit.changes;
        } else if (line.substr(indent).starts_with(marker)) {
            edit.text.append(line.substr(0, indent));
            edit.text.append(line.substr(indent + marker.size()));
            --edit.changes;
        } else {
            edit.text.append(line);
        }
        edit.text.append(eol);
    });
    return edit;
}

} // namespace LineTransforms
