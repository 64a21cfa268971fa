// The caret history across documents that Previous and Next Edit Position walk.
#pragma once

#include "core/services/INavigationHistory.h"

#include <QPointer>
#include <cstdint>
#include <deque>
#include <functional>

class CDocument;
class CTextEditView;

// Where the caret was. A hex record has line -1 and the cursor offset as its position.
struct NavigationRecord {
    CDocument* doc = nullptr;             // not owned; dropped by RemoveDocument
    QPointer<CTextEditView> view;         // null for hex records, or once the view is gone
    intptr_t line = -1;
    int64_t position = -1;
};

// What the history needs of the window that owns it.
struct NavigationHost {
    std::function<CDocument*()> activeDocument;
    std::function<void(CDocument*)> activateDocument;
    // Scrolls the document's hex view to the offset and shows its cursor there.
    std::function<void(CDocument*, int64_t)> showHexOffset;
};

class NavigationHistory : public INavigationHistory {
public:
    // Each list keeps at most this many records; the oldest go first.
    static constexpr std::size_t kMaxRecords = 1000;

    explicit NavigationHistory(NavigationHost host);

    // A caret update of a text view: the first one after a step back or forward is the step's own.
    void Push(CTextEditView* view) override;
    // A hex view's cursor moved; recorded every time, also at the same offset.
    void PushHexCursor(CDocument* doc, int64_t offset) override;
    void GoBack();
    void GoForward();
    // The document closes or changes between text and hex: its records go.
    void RemoveDocument(CDocument* doc);

    bool CanGoBack() const { return m_back.size() > 1; }
    bool CanGoForward() const { return !m_forward.empty(); }
    const std::deque<NavigationRecord>& BackList() const { return m_back; }
    const std::deque<NavigationRecord>& ForwardList() const { return m_forward; }

private:
    void Append(std::deque<NavigationRecord>& list, NavigationRecord record);
    void Show(const NavigationRecord& target);

    NavigationHost m_host;
    bool m_navigating = false;
    std::deque<NavigationRecord> m_back;      // oldest first
    std::deque<NavigationRecord> m_forward;   // oldest first
};
