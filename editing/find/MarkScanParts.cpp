// Mark's scan of a long range in parts scanned at once.
#include "editing/find/MarkScanParts.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <system_error>
#include <thread>

namespace {

using Pos = std::ptrdiff_t;

// Below this a thread costs more than it saves.
constexpr Pos kMinPartBytes = 1 << 20;

// What one part hands back to Scan. Part 0 fills only scanned and error, since it writes the
// caller's line and lines directly. The exception is kept because one leaving a thread's function
// would end the program.
struct PartResult {
    bool scanned = false;
    Pos lineEnds = 0; // the line counted from the part's first, at its end
    std::vector<Pos> lines;
    std::exception_ptr error;
};

} // namespace

int MarkScanParts::MaxParts()
{
    // hardware_concurrency may give 0 when the number is unknown; the clamp turns that into 1.
    return static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
}

// Stopping after one scanner makes Scan's groups one part wide, so the cuts are then scanned one
// after another on the calling thread.
bool MarkScanParts::Prepare(const FindOptions& options, const DocumentScanner::ByteClasses& classes, int parts)
{
    m_scanners.clear();
    for (int i = 0; i < std::max(parts, 1); ++i) {
        m_scanners.push_back(std::make_unique<DocumentScanner>());
        if (!m_scanners.back()->Prepare(options, classes))
            return false;
        // A scan that is not by blocks indexes the whole document's lines: once is enough.
        if (!m_scanners.front()->ScansLinesByBlocks())
            break;
    }
    return true;
}

std::vector<Pos> MarkScanParts::Cuts(const char* data, Pos from, Pos to, int parts)
{
    std::vector<Pos> cuts;
    const Pos size = to - from;
    // 3.5 MiB with 8 parts gives 3; a range under 2 MiB gives 1, and the result is then to alone.
    const Pos count = std::clamp<Pos>(size / kMinPartBytes, 1, std::max(parts, 1));
    for (Pos i = 1; i < count; ++i) {
        const Pos target = from + size * i / count;
        // A long line carried the last cut past this target; searching from here would find the
        // same line feed again and add an empty part.
        if (!cuts.empty() && target < cuts.back())
            continue;
        const void* lf = std::memchr(data + target, '\n', static_cast<std::size_t>(to - target));
        if (lf == nullptr)
            break;
        const Pos cut = static_cast<const char*>(lf) - data + 1;
        if (cut >= to)
            break;
        cuts.push_back(cut);
    }
    cuts.push_back(to);
    return cuts;
}

bool MarkScanParts::Scan(const char* data, Pos length, Pos from, const std::vector<Pos>& cuts, Pos& line,
                         std::vector<Pos>& lines)
{
    const std::size_t width = m_scanners.size();
    // Needs a successful Prepare first: the step is the number of scanners, and a scanner serves
    // one part at a time.
    for (std::size_t group = 0; group < cuts.size(); group += width) {
        const std::size_t count = std::min(width, cuts.size() - group);
        const auto partFrom = [&](std::size_t i) { return group + i == 0 ? from : cuts[group + i - 1]; };
        // The first part goes straight into lines on this thread; the others count their lines from zero.
        std::vector<PartResult> results(count);
        const auto run = [&](std::size_t i) {
            PartResult& result = results[i];
            try {
                result.scanned = m_scanners[i]->ScanLines(data, length, partFrom(i), cuts[group + i],
                                                          i == 0 ? line : result.lineEnds, i == 0 ? lines : result.lines);
            } catch (...) {
                result.error = std::current_exception();
            }
        };
        std::vector<std::thread> threads;
        // Room is taken before the first thread starts: an allocation failing later would destroy
        // joinable threads and end the program.
        threads.reserve(count);
        std::vector<std::size_t> unstarted;
        for (std::size_t i = 1; i < count; ++i) {
            try {
                threads.emplace_back(run, i);
            } catch (const std::system_error&) {
                // A part that got no thread is scanned on this one after part 0.
                unstarted.push_back(i);
            }
        }
        run(0);
        for (const std::size_t i : unstarted)
            run(i);
        for (std::thread& thread : threads)
            thread.join();
        for (std::size_t i = 0; i < count; ++i) {
            const PartResult& result = results[i];
            if (result.error)
                std::rethrow_exception(result.error);
            if (!result.scanned)
                return false;
            if (i == 0)
                continue;
            for (const Pos at : result.lines)
                lines.push_back(line + at);
            line += result.lineEnds;
        }
    }
    return true;
}
