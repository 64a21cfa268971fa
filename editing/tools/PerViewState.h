// State that a process-wide editing service keeps for each text view, dropped when the view goes.
#pragma once

#include "core/textview/TextEditView.h"

#include <QObject>
#include <map>
#include <memory>

template <class State>
class PerViewState {
public:
    PerViewState() = default;
    PerViewState(const PerViewState&) = delete;
    PerViewState& operator=(const PerViewState&) = delete;

    // The view's state, made (with the view) on first use.
    State& For(CTextEditView* view)
    {
        auto it = m_states.find(view);
        if (it == m_states.end()) {
            it = m_states.emplace(view, std::make_unique<State>(view)).first;
            QObject::connect(view, &QObject::destroyed, &m_context, [this, view] { m_states.erase(view); });
        }
        return *it->second;
    }
    State* Find(CTextEditView* view)
    {
        const auto it = m_states.find(view);
        return it != m_states.end() ? it->second.get() : nullptr;
    }

private:
    std::map<CTextEditView*, std::unique_ptr<State>> m_states;
    // Ends the connections when the service goes first.
    QObject m_context;
};
