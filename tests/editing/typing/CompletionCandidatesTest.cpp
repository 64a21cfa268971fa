// Completion items: exact de-duplication, order, and prefix, case-blind and fuzzy matching.
#include "editing/typing/CompletionCandidates.h"

#include <gtest/gtest.h>

namespace {

TEST(CompletionCandidates, ItemsKeepTheirOrderAndAreListedOnce)
{
    CompletionCandidates list;
    // The repeated cab and find?3 are dropped, but find and find?3 differ by their suffix and both
    // stay, so six additions give four entries. Words without a suffix are listed with ?24.
    for (const char* word : {"cab", "ab", "cab", "find?3", "find", "find?3"})
        list.Add(QString::fromLatin1(word));
    // "ab" is kept although "cab" ends with it; a tag word keeps its own image.
    EXPECT_EQ(list.ListText(), QStringLiteral("cab?24;ab?24;find?3;find?24"));
}

struct MatchCase {
    const char* word;
    const char* typed;
    bool ignoreCase;
    bool fuzzy;
    bool matches;
};

TEST(CompletionCandidates, AWordCompletesTheTypedOneByTheRules)
{
    // Without fuzzy the typed text must be a prefix, so lp fails for alpha. With fuzzy its
    // characters need only occur in order: gEBI is found in getElementById across the gaps, while
    // gbe would fail even with case ignored, as no e follows the B.
    const MatchCase cases[] = {
        {"Alpha", "Al", false, false, true},   {"Alpha", "al", false, false, false},
        {"Alpha", "al", true, false, true},    {"alpha", "lp", true, false, false},
        {"getElementById?5", "gEBI", false, true, true}, {"getElementById", "gbe", false, true, false},
        {"ab", "abc", false, true, false},     {"x", "", false, true, true},
        {"find?3", "fi", false, false, true},  {"find?3", "3", false, false, false},
    };
    for (const MatchCase& c : cases)
        EXPECT_EQ(CompletesTypedWord(QString::fromLatin1(c.word), QString::fromLatin1(c.typed),
                                     CompletionMatch{c.ignoreCase, c.fuzzy}),
                  c.matches)
            << c.word << " / " << c.typed << " case " << c.ignoreCase << " fuzzy " << c.fuzzy;
}

} // namespace
