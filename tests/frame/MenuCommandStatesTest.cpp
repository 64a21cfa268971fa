// Every enabled-state rule of the main window's commands, written out independently of the code and
// checked over many snapshots: later rules win where an id appears twice.
#include "frame/commands/CommandStates.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace MenuStateRules {

using Rule = std::function<std::optional<bool>(const CommandSnapshot&)>;

// One line of the expected behaviour: some command ids and the condition they share. The table in
// Rules is made of these, Expected evaluates it for a snapshot, and the test compares the outcome
// with ComputeCommandStates over snapshots made by Varied.
struct StateRule {
    std::vector<int> ids;
    Rule enabled;  // nullopt: the state is left as it was
};

bool D(const CommandSnapshot& s) { return s.hasDocument; }
// T and H divide the snapshots that have a document by hex mode: with a document exactly one of
// them holds, without one neither does.
bool T(const CommandSnapshot& s) { return s.hasDocument && !s.hexMode; }
bool H(const CommandSnapshot& s) { return s.hasDocument && s.hexMode; }
bool V(const CommandSnapshot& s) { return s.hasView; }
bool S(const CommandSnapshot& s) { return T(s) && V(s) && s.hasSelection; }
// Asks only that the selection is not rectangular, so it also holds with no selection at all;
// rules that need one combine it with S.
bool R(const CommandSnapshot& s) { return T(s) && V(s) && !s.rectangularSelection; }
bool B(const CommandSnapshot& s) { return T(s) && s.bookmarkCount > 0; }
bool Preview(const CommandSnapshot& s) { return s.hasDocument && s.previewShown; }

// Both ends are included: Range(51462, 51464) gives three ids. A first above last gives an empty
// list.
std::vector<int> Range(int first, int last)
{
    std::vector<int> ids;
    for (int id = first; id <= last; ++id)
        ids.push_back(id);
    return ids;
}

// For rules that always decide: the result is true or false, never nullopt, so the command must
// have an entry in the computed states. The condition is captured by copy because the rule
// outlives this call in the static table.
StateRule When(std::vector<int> ids, std::function<bool(const CommandSnapshot&)> condition)
{
    return {std::move(ids), [condition](const CommandSnapshot& s) { return std::optional<bool>(condition(s)); }};
}

// The clipboard and undo group: from the text view, from the hex view, or kept without a document. With
// the HTML preview shown the browser page takes Undo, Redo, Cut, Copy and Paste (the three modes of the
// clipboard commands), so they are enabled and the Copy As commands, which need text, are not.
StateRule EditGroup(int id, std::function<bool(const CommandSnapshot&)> text, std::function<bool(const CommandSnapshot&)> hex)
{
    return {{id}, [id, text, hex](const CommandSnapshot& s) -> std::optional<bool> {
                // Comes before the plain text case, which would otherwise answer first. Of the ids
                // built with this function the four below are enabled, while 40007, 40234 and
                // 40235 come out disabled. A hex document never gets here, as T excludes it.
                if (T(s) && s.previewShown)
                    return id == 40033 || id == 40023 || id == 40010 || id == 40006;
                if (T(s))
                    return text(s);
                if (H(s))
                    return hex(s);
                // Without a document the id must be missing from the computed states, not merely
                // be disabled; the test tells the two apart.
                return std::nullopt;
            }};
}

const std::vector<StateRule>& Rules()
{
    using Snap = const CommandSnapshot&;
    // The order is part of the rules. 40073 is listed under T and further down under R, so the
    // later one decides and a rectangular selection disables it.
    static const std::vector<StateRule> rules = {
        When({40057}, [](Snap s) { return D(s) && s.modified && !s.untitled; }),
        When({40048, 40049, 40061}, D),
        When({40059}, [](Snap s) { return D(s) && s.modified; }),
        When({40060}, [](Snap s) { return s.anyDocumentModified; }),
        When({40056}, T),
        When({40055, 40047}, [](Snap s) { return !s.recentFilesEmpty; }),
        When({50045, 50044, 50046}, [](Snap s) { return D(s) && !s.untitled; }),
        EditGroup(40033, [](Snap s) { return V(s) && s.canUndo; }, [](Snap s) { return s.hexCanUndo; }),
        EditGroup(40023, [](Snap s) { return V(s) && s.canRedo; }, [](Snap s) { return s.hexCanRedo; }),
        EditGroup(40010, S, [](Snap s) { return s.hexInsertMode && s.hexSelectionLength > 0; }),
        EditGroup(40006, S, [](Snap s) { return s.hexSelectionLength > 0; }),
        EditGroup(40007, [](Snap s) { return S(s) && R(s); }, [](Snap s) { return s.hexSelectionLength > 0; }),
        EditGroup(40234, [](Snap) { return false; }, [](Snap s) { return s.hexSelectionLength > 0; }),
        EditGroup(40235, [](Snap) { return false; }, [](Snap s) { return s.hexSelectionLength > 0; }),
        When({40021}, [](Snap s) { return (Preview(s) && !s.hexMode) || (T(s) && V(s) && s.canPaste) || (H(s) && s.clipboardHasText); }),
        When({40030, 40025, 40028, 40029, 40027, 40026, 40017, 40016, 40015, 40019, 40014, 40013, 40170, 40005,
              40008, 40011, 40020},
             T),
        When({40075}, [](Snap s) { return V(s) && s.selectedLineCount > 1 && R(s); }),
        When({40073, 40034, 40032}, T),
        When({40173, 40174}, [](Snap s) { return T(s) && V(s) && s.autoCompActive; }),
        When({50042}, [](Snap s) { return T(s) && V(s) && s.viewHasText; }),
        When({40105, 40121, 40106, 40107}, D),
        When({40218, 40220, 40212}, T),
        When({40126, 40119}, D),
        When({40118, 40117, 40112, 40111, 40110, 40109, 40115, 40114, 40116, 40113, 40108, 40122, 40127}, T),
        When({40009, 40012, 40018, 40124, 40125, 40104}, B),
        When({40144, 40139, 40146, 40160, 40137, 40123, 40141, 40138, 40151, 40152, 40153, 40154, 40155, 40156,
              40157, 40158},
             T),
        When({40143}, [](Snap s) { return s.historyCanGoBack; }),
        When({40142}, [](Snap s) { return s.historyCanGoForward; }),
        When({40087, 40076, 40081, 40074, 40078, 40073, 40086, 40069, 40067, 40070, 40077, 40071, 40072, 40068}, R),
        When({40079}, S),
        When({40065, 40066, 40085, 40080}, [](Snap s) { return S(s) && R(s); }),
        When({40214}, [](Snap s) { return !H(s) && s.projectLoaded; }),
        When({40132}, [](Snap s) { return D(s) && s.languageHasHelp; }),
        When({40133}, [](Snap s) { return D(s) && s.languageIsCFamily; }),
        When({1435}, [](Snap s) { return D(s) && !s.untitled; }),
        When({40131}, [](Snap s) { return D(s) && s.readOnly; }),
        When({40166}, [](Snap s) { return D(s) && s.split == SplitState::None && !s.previewShown; }),
        When({40168, 40169}, [](Snap s) { return !H(s) && !(s.hasDocument && s.isSnippetDocument); }),
        When({40171}, [](Snap s) {
            // Disabled when a lone group has a single tab, or when the second group is already at
            // the bottom. With the second group at the right this command is enabled and 40226
            // below is disabled; a lone group with two tabs enables both.
            return !((!s.hasSecondTabGroup && s.activeGroupTabCount == 1) ||
                     (s.hasSecondTabGroup && s.secondTabGroupDock == TabGroupDock::Bottom));
        }),
        When({40226}, [](Snap s) {
            return !((!s.hasSecondTabGroup && s.activeGroupTabCount == 1) ||
                     (s.hasSecondTabGroup && s.secondTabGroupDock == TabGroupDock::Right));
        }),
        When({40172}, [](Snap s) { return s.hasSecondTabGroup; }),
        When({51460}, [](Snap s) { return Preview(s) && s.browserCanGoBack; }),
        When({51461}, [](Snap s) { return Preview(s) && s.browserCanGoForward; }),
        When(Range(51462, 51464), Preview),
        When(Range(51402, 51452), [](Snap s) { return D(s) && !s.hexMode && !s.previewShown; }),
        When({40176}, [](Snap s) { return !s.recordingMacro && T(s); }),
        When({40177}, [](Snap s) { return s.recordingMacro && T(s); }),
        When({40175}, [](Snap s) { return s.recordedMacroHasSteps && T(s); }),
        When({40178}, [](Snap s) { return s.recordedMacroHasSteps && !s.recordingMacro && T(s); }),
        When({40179, 40180}, T),
    };
    return rules;
}

// What the rules give for a snapshot: the last rule naming an id wins.
std::map<int, std::optional<bool>> Expected(const CommandSnapshot& s)
{
    std::map<int, std::optional<bool>> expected;
    for (const StateRule& rule : Rules()) {
        const std::optional<bool> state = rule.enabled(s);
        for (int id : rule.ids)
            expected[id] = state;
    }
    return expected;
}

// Snapshots from a fixed sequence: every condition the rules read is on in about half of them.
CommandSnapshot Varied(unsigned& seed)
{
    const auto flip = [&seed] {
        // Unsigned arithmetic wraps around by definition, which the generator relies on. Bit 16 is
        // used because the lowest bit merely alternates. From seed 7 the first step gives
        // 3429651764, whose bit 16 is 0, so the first snapshot has no document.
        seed = seed * 1103515245u + 12345u;
        return ((seed >> 16) & 1u) != 0;
    };
    CommandSnapshot s;
    // The flags are drawn in this order, so inserting one changes all the draws after it and with
    // them the snapshots of every round.
    bool* flags[] = {&s.hasDocument, &s.hexMode, &s.modified, &s.untitled, &s.readOnly, &s.previewShown,
                     &s.isSnippetDocument, &s.languageHasHelp, &s.languageIsCFamily, &s.hasView, &s.hasSelection,
                     &s.rectangularSelection, &s.canUndo, &s.canRedo, &s.canPaste, &s.autoCompActive,
                     &s.viewHasText, &s.hexCanUndo, &s.hexCanRedo, &s.hexInsertMode, &s.clipboardHasText,
                     &s.anyDocumentModified, &s.recentFilesEmpty, &s.historyCanGoBack, &s.historyCanGoForward,
                     &s.projectLoaded, &s.hasSecondTabGroup, &s.browserCanGoBack, &s.browserCanGoForward,
                     &s.recordingMacro, &s.recordedMacroHasSteps};
    for (bool* flag : flags)
        *flag = flip();
    // The numbers lie on both sides of the limits in the rules: bookmarks above 0, more than one
    // selected line, a hex selection above 0, and a group with exactly one tab.
    s.bookmarkCount = flip() ? 2 : 0;
    s.selectedLineCount = flip() ? 3 : 1;
    s.hexSelectionLength = flip() ? 4 : 0;
    s.activeGroupTabCount = flip() ? 1 : 2;
    s.split = flip() ? SplitState::None : (flip() ? SplitState::Horizontal : SplitState::Vertical);
    // Kept consistent with the flag drawn above: a dock side is given only when there is a second
    // group.
    s.secondTabGroupDock = !s.hasSecondTabGroup ? TabGroupDock::None : (flip() ? TabGroupDock::Right : TabGroupDock::Bottom);
    // Without an active document its fields mean nothing: the frame leaves them at their defaults.
    if (!s.hasDocument) {
        // Takes the neutral values from a default snapshot instead of repeating them. The view's
        // fields are left as drawn, so a view without an active document is among the cases
        // checked.
        const CommandSnapshot blank;
        s.hexMode = s.modified = s.untitled = s.readOnly = s.previewShown = s.isSnippetDocument = false;
        s.languageHasHelp = s.languageIsCFamily = false;
        s.bookmarkCount = blank.bookmarkCount;
        s.split = blank.split;
    }
    return s;
}

} // namespace MenuStateRules

TEST(MenuCommandStates, EveryEnabledRuleHoldsOverManySnapshots)
{
    using namespace MenuStateRules;
    // A fixed start, so the round number in a failure message leads to the same snapshot on the
    // next run.
    unsigned seed = 7;
    std::map<int, int> failures;
    for (int round = 0; round < 3000; ++round) {
        const CommandSnapshot s = Varied(seed);
        const CommandStates states = ComputeCommandStates(s);
        // Walks the ids the rules name; a state computed for an id that no rule mentions is not
        // looked at.
        for (const auto& [id, expected] : Expected(s)) {
            const auto found = states.enabled.find(id);
            const std::optional<bool> actual =
                found == states.enabled.end() ? std::nullopt : std::optional<bool>(found->second);
            // A mismatch is counted per command and only its first round is reported, so one wrong
            // rule does not fill the output with up to 3000 messages. The count is touched only
            // when the states differ.
            if (actual != expected && failures[id]++ == 0)
                ADD_FAILURE() << "command " << id << " in round " << round << ": expected "
                              << (expected ? (*expected ? "enabled" : "disabled") : "untouched") << ", got "
                              << (actual ? (*actual ? "enabled" : "disabled") : "untouched");
        }
    }
}
