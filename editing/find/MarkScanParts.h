// Mark's scan of a long range cut at line starts into parts that threads scan at once. No match spans a line
// end, so the parts give the lines one scan of the range would give. The threads only read the bytes and are
// joined before Scan returns.
#pragma once

#include "editing/find/DocumentScanner.h"

#include <cstddef>
#include <memory>
#include <vector>

struct FindOptions;

class MarkScanParts {
public:
    // The parts scanned at once: one per processor, at most eight.
    static int MaxParts();

    // Prepares a scanner for each of the parts scanned at once; false as DocumentScanner::Prepare.
    bool Prepare(const FindOptions& options, const DocumentScanner::ByteClasses& classes, int parts);

    // Line starts that cut [from, to) into at most parts pieces of about the same size, none under a
    // megabyte, followed by to.
    static std::vector<std::ptrdiff_t> Cuts(const char* data, std::ptrdiff_t from, std::ptrdiff_t to, int parts);

    // The lines holding a match in [from, cuts[0]), [cuts[0], cuts[1]) and on, each cut a line start and each
    // piece scanned as its own range, as DocumentScanner::ScanLines would scan them one after another. line
    // and the result as ScanLines.
    bool Scan(const char* data, std::ptrdiff_t length, std::ptrdiff_t from, const std::vector<std::ptrdiff_t>& cuts,
              std::ptrdiff_t& line, std::vector<std::ptrdiff_t>& lines);

private:
    std::vector<std::unique_ptr<DocumentScanner>> m_scanners;
};
