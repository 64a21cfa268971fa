// Line records after runs of edits, against a plain map of every line moved at each change.
#include "editing/tools/LineRecords.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

// Every record after the line moved one by one; those of removed lines added to it.
void ShiftEach(std::map<int, int>& lines, int line, int linesAdded)
{
    std::map<int, int> moved;
    for (auto it = lines.upper_bound(line); it != lines.end(); it = lines.erase(it)) {
        if (linesAdded < 0 && it->first <= line - linesAdded)
            moved[line] += it->second;
        else
            moved[it->first + linesAdded] += it->second;
    }
    for (const auto& [at, count] : moved)
        lines[at] += count;
}

std::vector<LineRecords::Record> All(const std::map<int, int>& lines)
{
    std::vector<LineRecords::Record> all;
    for (const auto& [line, count] : lines)
        all.push_back({line, count});
    return all;
}

struct EditMix {
    const char* name;
    int lines;       // lines the edits fall on
    int spread;      // how far one edit lands from the one before
    int maxShift;    // most lines one change puts in or takes out
};

class LineRecordsTest : public ::testing::TestWithParam<EditMix> {};

TEST_P(LineRecordsTest, FollowTheLinesAsEachRecordMovedAlone)
{
    const EditMix& mix = GetParam();
    std::mt19937 random(77);
    std::map<int, int> expected;
    LineRecords records;
    int at = mix.lines / 2;
    for (int step = 0; step < 4000; ++step) {
        at = std::clamp(at + std::uniform_int_distribution<int>(-mix.spread, mix.spread)(random), 0, mix.lines);
        const int shift = std::uniform_int_distribution<int>(-mix.maxShift, mix.maxShift)(random);
        switch (random() % 5) {
        case 0:
        case 1:
            records.Add(at, 1);
            expected[at] += 1;
            break;
        case 2:
            records.Set(at, 0);
            expected.erase(at);
            break;
        case 3:
            records.Shift(at, shift);
            ShiftEach(expected, at, shift);
            break;
        default: {
            // A join taken and given back: the records of a range written anew.
            const int last = at + std::uniform_int_distribution<int>(0, 5)(random);
            std::vector<LineRecords::Record> back = records.Between(at, last);
            for (LineRecords::Record& record : back)
                record.count += 1;
            records.Replace(at, last, back);
            for (auto it = expected.lower_bound(at); it != expected.end() && it->first <= last; ++it)
                it->second += 1;
            break;
        }
        }
        ASSERT_EQ(records.Between(-1000000, 1000000), All(expected)) << "after step " << step;
        ASSERT_EQ(records.Count(at), expected.count(at) != 0 ? expected[at] : 0) << "after step " << step;
    }
}

INSTANTIATE_TEST_SUITE_P(Edits, LineRecordsTest,
                         ::testing::Values(EditMix{"TypingNearby", 200, 2, 1}, EditMix{"AllOverTheText", 200, 200, 3},
                                           EditMix{"LargeJoinsAndInsertions", 60, 30, 40}),
                         [](const ::testing::TestParamInfo<EditMix>& edit) { return edit.param.name; });

} // namespace
