// The routing order of command ids.
#include "frame/commands/CommandRouter.h"

#include <algorithm>

// Keeps who handles each command id and calls that handler when Route gets a command word.
// Scripts, ranges and single ids have separate tables; Route looks through them in that order, and
// the first that claims the id ends the search. m_running holds the guards of the commands in
// progress, so that a nested Route call can see them. Changes to the handler tables raise
// m_generation, while SetTarget leaves it alone.
void CommandRouter::SetScriptCommand(int id, std::function<void()> action)
{
    m_scriptCommands[id] = std::move(action);
    ++m_generation;
}

void CommandRouter::RemoveScriptCommand(int id)
{
    m_scriptCommands.erase(id);
    ++m_generation;
}

// Replaces a handler only when both ends of the range are equal. Ranges that merely overlap are
// kept side by side, and RangeHandler takes the one registered first.
void CommandRouter::SetRangeHandler(const CommandRange& range, Handler handler)
{
    const auto it = std::find_if(m_ranges.begin(), m_ranges.end(), [&range](const auto& entry) {
        return entry.first.first == range.first && entry.first.last == range.last;
    });
    if (it != m_ranges.end())
        it->second = std::move(handler);
    else
        m_ranges.emplace_back(range, std::move(handler));
    ++m_generation;
}

void CommandRouter::SetHandler(int id, Handler handler)
{
    m_handlers[id] = std::move(handler);
    m_sharedGuards.erase(id);
    ++m_generation;
}

void CommandRouter::SetHandler(std::initializer_list<int> ids, Handler handler)
{
    for (const int id : ids) {
        SetHandler(id, handler);
        // Has to follow SetHandler, which erases the id's guard. For the ids {10, 11} both get
        // guard 10, so a running 10 also blocks 11.
        m_sharedGuards[id] = *ids.begin();
    }
}

CommandRouter::Handler CommandRouter::GetHandler(int id) const
{
    const auto found = m_handlers.find(id);
    return found != m_handlers.end() ? found->second : Handler();
}

void CommandRouter::SetTarget(int id, Target target)
{
    m_targets[id] = target;
}

CommandRouter::Target CommandRouter::TargetOf(int id) const
{
    const auto found = m_targets.find(id);
    return found != m_targets.end() ? found->second : Target::Other;
}

std::vector<int> CommandRouter::IdsActingOn(Target target) const
{
    std::vector<int> ids;
    for (const auto& [id, acting] : m_targets) {
        if (acting == target)
            ids.push_back(id);
    }
    return ids;
}

const CommandRouter::Handler* CommandRouter::RangeHandler(int id) const
{
    for (const auto& [range, handler] : m_ranges) {
        if (range.Contains(id))
            return &handler;
    }
    return nullptr;
}

bool CommandRouter::HasHandler(int id) const
{
    return m_scriptCommands.contains(id) || RangeHandler(id) != nullptr || m_handlers.contains(id);
}

int CommandRouter::Route(unsigned commandWord) const
{
    // The high word is dropped: 0x19CF6 gives 0x9CF6, which is 40182.
    const int id = static_cast<int>(commandWord & 0xFFFFu);
    const auto shared = m_sharedGuards.find(id);
    const int guard = shared != m_sharedGuards.end() ? shared->second : id;
    if (!m_running.insert(guard).second)
        return 1;
    // Releases the guard on every return below, and also when a handler throws; otherwise the
    // command could not run again.
    struct Running {
        std::unordered_set<int>& running;
        int id;
        ~Running() { running.erase(id); }
    } const running{m_running, guard};
    if (const auto script = m_scriptCommands.find(id); script != m_scriptCommands.end()) {
        if (script->second)
            script->second();
        return 1;
    }
    // An id inside a routed range never falls through to m_handlers: without a range handler the
    // result is 1.
    for (const CommandRange& range : CommandRanges::kRouted) {
        if (range.Contains(id)) {
            const Handler* handler = RangeHandler(id);
            return handler != nullptr && *handler ? (*handler)(id) : 1;
        }
    }
    const auto single = m_handlers.find(id);
    return single != m_handlers.end() && single->second ? single->second(id) : 1;
}
