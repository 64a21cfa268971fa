// A count per line that follows lines put in and taken out, without moving every record after the change.
#pragma once

#include <cstddef>
#include <vector>

// Records are kept in line order in one array. A change of the line count moves the records after the
// changed line; instead of rewriting them all, the array holds one step: the records from the step on lie
// that many lines further than written. Moving the step costs the records between its old and new place,
// so edits near each other (typing, Enter) cost little however many lines are on record.
class LineRecords {
public:
    struct Record {
        int line = 0;
        int count = 0;
        bool operator==(const Record&) const = default;
    };

    // The count of the line (0 when none).
    int Count(int line) const;
    // Gives the line a count; none or less takes its record out.
    void Set(int line, int count);
    void Add(int line, int delta) { Set(line, Count(line) + delta); }
    // The line count changed by linesAdded after the line: the records after it move; those of removed
    // lines (the linesAdded lines after it when negative) are added to it.
    void Shift(int line, int linesAdded);
    // The records of the lines first to last, in order.
    std::vector<Record> Between(int first, int last) const;
    // The records of the lines first to last replaced by these (in line order, inside first to last).
    void Replace(int first, int last, const std::vector<Record>& records);
    void Clear();
    std::size_t Size() const { return m_records.size(); }

private:
    int LineAt(std::size_t index) const
    {
        return m_records[index].line + (index >= m_stepIndex ? m_stepDelta : 0);
    }
    // The first record of a line after the given one.
    std::size_t FirstAfter(int line) const;
    void MoveStepTo(std::size_t index);

    std::vector<Record> m_records;
    std::size_t m_stepIndex = 0;
    int m_stepDelta = 0;
};
