// Line records kept in order behind one step of lines moved.
#include "editing/tools/LineRecords.h"

#include <iterator>

// Keeps counts by line in a sorted array whose tail, from m_stepIndex on, is stored m_stepDelta
// lines off its true place. Lookups go through LineAt, which adds the delta, and this binary
// search gives the index of the first record past a line, or the array's size when there is none.
// Set, Shift and Replace first bring the step to the place they change with MoveStepTo, then write
// there. Callers search for line - 1 to find the record of the line itself.
std::size_t LineRecords::FirstAfter(int line) const
{
    // The written lines rise, and the step moves the ones after it alike: the true lines rise too.
    std::size_t low = 0;
    std::size_t high = m_records.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (LineAt(middle) > line)
            high = middle;
        else
            low = middle + 1;
    }
    return low;
}

// Records that leave the step get the delta written in, and those that join it get it taken off,
// so LineAt gives the same line for each before and after. Indexes found earlier stay good.
void LineRecords::MoveStepTo(std::size_t index)
{
    if (m_stepDelta != 0) {
        for (std::size_t i = m_stepIndex; i < index; ++i)
            m_records[i].line += m_stepDelta;
        for (std::size_t i = index; i < m_stepIndex; ++i)
            m_records[i].line -= m_stepDelta;
    }
    m_stepIndex = index;
    if (m_stepIndex == m_records.size())
        m_stepDelta = 0;
}

int LineRecords::Count(int line) const
{
    const std::size_t index = FirstAfter(line - 1);
    return index < m_records.size() && LineAt(index) == line ? m_records[index].count : 0;
}

void LineRecords::Set(int line, int count)
{
    const std::size_t index = FirstAfter(line - 1);
    const bool found = index < m_records.size() && LineAt(index) == line;
    if (found && count > 0) {
        m_records[index].count = count;
        return;
    }
    if (!found && count <= 0)
        return;
    MoveStepTo(index);
    const auto at = m_records.begin() + static_cast<std::ptrdiff_t>(index);
    if (found)
        m_records.erase(at);
    else
        m_records.insert(at, Record{line - m_stepDelta, count});
    // A step with no records left drops its delta, so that moving it later rewrites nothing.
    if (m_stepIndex == m_records.size())
        m_stepDelta = 0;
}

void LineRecords::Shift(int line, int linesAdded)
{
    const std::size_t first = FirstAfter(line);
    int joined = 0;
    MoveStepTo(first);
    if (linesAdded < 0) {
        // Has to be found before the delta changes below, while the records still answer to their
        // old lines.
        const std::size_t end = FirstAfter(line - linesAdded);
        for (std::size_t i = first; i < end; ++i)
            joined += m_records[i].count;
        m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(first),
                        m_records.begin() + static_cast<std::ptrdiff_t>(end));
    }
    m_stepDelta += linesAdded;
    if (m_stepIndex == m_records.size())
        m_stepDelta = 0;
    if (joined != 0)
        Add(line, joined);
}

std::vector<LineRecords::Record> LineRecords::Between(int first, int last) const
{
    std::vector<Record> found;
    for (std::size_t i = FirstAfter(first - 1); i < m_records.size() && LineAt(i) <= last; ++i)
        found.push_back(Record{LineAt(i), m_records[i].count});
    return found;
}

void LineRecords::Replace(int first, int last, const std::vector<Record>& records)
{
    const std::size_t begin = FirstAfter(first - 1);
    const std::size_t end = FirstAfter(last);
    MoveStepTo(begin);
    const auto at = m_records.erase(m_records.begin() + static_cast<std::ptrdiff_t>(begin),
                                    m_records.begin() + static_cast<std::ptrdiff_t>(end));
    std::vector<Record> written;
    written.reserve(records.size());
    for (const Record& record : records) {
        if (record.count > 0)
            written.push_back(Record{record.line - m_stepDelta, record.count});
    }
    m_records.insert(at, written.begin(), written.end());
    if (m_stepIndex == m_records.size())
        m_stepDelta = 0;
}

void LineRecords::Clear()
{
    m_records.clear();
    m_stepIndex = 0;
    m_stepDelta = 0;
}
