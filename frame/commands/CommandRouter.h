// Where a command id goes: the items scripts added first, then the id ranges, then single ids.
#pragma once

#include "core/ids/CommandIds.h"

#include <functional>
#include <initializer_list>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class CommandRouter {
public:
    // Gets the routed id; returns the command's result (handlers return 1, document operations 0 on failure).
    using Handler = std::function<int(int id)>;
    // What a command acts on, said by whoever registers its handler.
    enum class Target : unsigned char {
        Other,         // no view: the frame, a document as a whole, a dialog
        FocusedText,   // the text view with the keyboard focus, a panel's or a field's included
        DocumentView,  // the active document's current view (of a split document, the half with the focus)
    };

    // A script's menu item; it takes the id even from a built-in command.
    void SetScriptCommand(int id, std::function<void()> action);
    void RemoveScriptCommand(int id);
    // The handler of one of the routed ranges (CommandRanges::kRouted).
    void SetRangeHandler(const CommandRange& range, Handler handler);
    void SetHandler(int id, Handler handler);
    // One command under several ids (one dialog opened on different pages): while it runs, none of
    // the ids runs it again.
    void SetHandler(std::initializer_list<int> ids, Handler handler);
    // The handler set for the id, empty when none; a mode can wrap it and hand on what it does not take.
    Handler GetHandler(int id) const;

    void SetTarget(int id, Target target);
    Target TargetOf(int id) const;
    // The ids that act on the target, in no order.
    std::vector<int> IdsActingOn(Target target) const;

    // True when some step of the routing takes the id.
    bool HasHandler(int id) const;
    // The low word of the command word is the id. Returns the handler's result, 1 when none takes it.
    // A command whose handler is still running (its modal dialog open) does not run again: nothing
    // happens, and 1 is returned.
    int Route(unsigned commandWord) const;
    // Counts the changes of what takes which id.
    unsigned long long Generation() const { return m_generation; }

private:
    const Handler* RangeHandler(int id) const;

    std::unordered_map<int, std::function<void()>> m_scriptCommands;
    std::vector<std::pair<CommandRange, Handler>> m_ranges;
    std::unordered_map<int, Handler> m_handlers;
    // The id whose running blocks an id, where that is another one (SetHandler with several ids).
    std::unordered_map<int, int> m_sharedGuards;
    std::unordered_map<int, Target> m_targets;
    mutable std::unordered_set<int> m_running;
    unsigned long long m_generation = 0;
};
