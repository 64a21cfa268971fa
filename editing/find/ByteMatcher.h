// Finds every match of a search in a block of UTF-8 bytes (a file or a snapshot of a document), without a
// view: a fast literal scan, or the program's regular-expression matcher.
#pragma once

#include "core/search/RegexMatcher.h"

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

struct FindOptions;
struct FileMatches;

class ByteMatcher {
public:
    // Receives a match's start and end; returning false stops the scan.
    using OnMatch = std::function<bool(std::size_t start, std::size_t end)>;

    ByteMatcher();
    ~ByteMatcher();

    // Takes the find text and the case, whole-word and regular-expression choices. Plain texts read \n, \r,
    // \t and \\ as escapes; case is folded for ASCII letters. The whole text is used, however long. False
    // with Error() set when the text is empty or the expression cannot be searched.
    bool Compile(const FindOptions& options);
    const QString& Error() const { return m_error; }

    // Calls onMatch for each match in order, each search going on at the previous match's end; an empty
    // match ends the scan. Returns the number of matches reported.
    std::size_t ForEach(const char* data, std::size_t size, const OnMatch& onMatch) const;

    // Adds each line holding a match to the file's lines, once however many matches it holds, and counts the
    // matches into its matchCount. Returns the number of matches.
    std::size_t ListLines(const char* data, std::size_t size, FileMatches& file) const;

private:
    bool IsWholeWord(const char* data, std::size_t size, std::size_t start, std::size_t end) const;

    QByteArray m_literal;       // plain text; lower-cased ASCII when case is ignored
    bool m_regex = false;
    bool m_matchCase = true;
    bool m_wholeWord = false;
    std::unique_ptr<RegexMatcher> m_matcher;
    QString m_error;
};
