// The routing order: script items, then the id ranges with their bounds, then single ids.
#include "frame/commands/CommandRouter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records which step took each id; every handler answers 7 so a routed id is told from the default 1.
class RoutingRecorder {
public:
    // The handlers capture this, so a recorder must not be copied or moved: the copy's router
    // would still write to the first object's list. HtmlPreview gets a single handler although the
    // html range covers it too, which lets a case show which of the two is asked first.
    RoutingRecorder()
    {
        const std::pair<const char*, CommandRange> ranges[] = {
            {"compare", CommandRanges::CompareWith}, {"tool", CommandRanges::ExternalTools},
            {"macro", CommandRanges::SavedMacros},   {"recent", CommandRanges::RecentFiles},
            {"html", CommandRanges::HtmlToolbar},    {"browser", CommandRanges::BrowserToolbar},
        };
        for (const auto& [name, range] : ranges) {
            // The step name is copied into the handler as a string, since the loop variable is
            // gone by the time an id is routed.
            router.SetRangeHandler(range, [this, step = std::string(name)](int id) {
                taken.push_back(step + ":" + std::to_string(id));
                return 7;
            });
        }
        for (int id : {CommandId::Save, CommandId::HtmlPreview, CommandId::FoldLevel3}) {
            router.SetHandler(id, [this](int routed) {
                taken.push_back("single:" + std::to_string(routed));
                return 7;
            });
        }
    }

    CommandRouter router;
    std::vector<std::string> taken;
};

TEST(CommandRouting, IdsReachTheirStep)
{
    // Most cases sit on a bound or just beside it: 80 is the last recent file and 81 falls
    // through, while 50300 and 50301 show two ranges that touch without overlapping.
    const struct {
        unsigned word;
        int result;
        const char* taken;  // empty: nothing ran
    } cases[] = {
        {65, 1, ""},
        {66, 7, "recent:66"},
        {80, 7, "recent:80"},
        {81, 1, ""},
        {50000, 1, ""},
        {50099, 1, ""},
        {50100, 7, "compare:50100"},
        {50300, 7, "compare:50300"},
        {50301, 7, "tool:50301"},
        {50320, 7, "tool:50320"},
        {50321, 7, "macro:50321"},
        {50350, 7, "macro:50350"},
        {51399, 1, ""},
        {51400, 7, "html:51400"},  // the range comes before the single id
        {51452, 7, "html:51452"},
        {51460, 7, "browser:51460"},
        {51466, 7, "browser:51466"},
        {51467, 1, ""},
        {40059, 7, "single:40059"},
        {40155, 7, "single:40155"},
        {0x10000u | 40059u, 7, "single:40059"},  // the high word is ignored
        {40053, 1, ""},                          // no handler yet
    };
    // Each case gets a fresh recorder, so the list holds what this one id caused.
    for (const auto& c : cases) {
        RoutingRecorder recorder;
        EXPECT_EQ(recorder.router.Route(c.word), c.result) << c.word;
        // An empty name must become an empty list. A list holding one empty string would never
        // equal the list of a recorder where nothing ran.
        const std::vector<std::string> expected =
            std::string(c.taken).empty() ? std::vector<std::string>{} : std::vector<std::string>{c.taken};
        EXPECT_EQ(recorder.taken, expected) << c.word;
    }
}

TEST(CommandRouting, AScriptItemTakesOverABuiltInId)
{
    RoutingRecorder recorder;
    int scriptRuns = 0;
    recorder.router.SetScriptCommand(CommandId::Save, [&scriptRuns] { ++scriptRuns; });
    recorder.router.SetScriptCommand(CommandRanges::RecentFiles.first, [&scriptRuns] { ++scriptRuns; });
    // A script item answers 1, the same as an id that nobody takes, so the result alone does not
    // prove that it ran. The run counter and the empty list do.
    EXPECT_EQ(recorder.router.Route(CommandId::Save), 1);
    EXPECT_EQ(recorder.router.Route(CommandRanges::RecentFiles.first), 1);
    EXPECT_EQ(scriptRuns, 2);
    EXPECT_TRUE(recorder.taken.empty());

    recorder.router.RemoveScriptCommand(CommandId::Save);
    // Removing the script item uncovers the built-in handler, which stayed registered underneath
    // it.
    EXPECT_EQ(recorder.router.Route(CommandId::Save), 7);
    EXPECT_EQ(recorder.taken, std::vector<std::string>{"single:40059"});
}

TEST(CommandRouting, KnowsWhichIdsHaveAHandler)
{
    RoutingRecorder recorder;
    EXPECT_TRUE(recorder.router.HasHandler(CommandId::Save));
    // 50200 has no handler of its own; it counts because it lies inside the compare range, 50100
    // to 50300.
    EXPECT_TRUE(recorder.router.HasHandler(50200));
    EXPECT_FALSE(recorder.router.HasHandler(CommandId::New));
    recorder.router.SetScriptCommand(CommandId::New, [] {});
    EXPECT_TRUE(recorder.router.HasHandler(CommandId::New));
}

} // namespace
