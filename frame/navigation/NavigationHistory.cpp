// The caret history across documents.
#include "frame/navigation/NavigationHistory.h"

#include "core/document/Document.h"
#include "core/textview/TextEditView.h"

#include <algorithm>
#include <utility>

// Keeps visited caret positions in two lists that work as stacks, with the newest record at the
// end. The last record of the back list stands for the current place; a step moves one record
// across to the other list and shows the new last one. Text carets and hex offsets share the
// lists, and the host callbacks switch documents and drive the hex view.
NavigationHistory::NavigationHistory(NavigationHost host) : m_host(std::move(host)) {}

void NavigationHistory::Append(std::deque<NavigationRecord>& list, NavigationRecord record)
{
    list.push_back(std::move(record));
    while (list.size() > kMaxRecords)
        list.pop_front();
}

void NavigationHistory::Push(CTextEditView* view)
{
    if (m_navigating) {
        m_navigating = false;
        return;
    }
    if (view == nullptr || view->GetDocument() == nullptr)
        return;
    CDocument* doc = view->GetDocument();
    const intptr_t caret = view->GetCaret();
    const intptr_t line = view->LineFromPosition(caret);
    // Moves within one line add nothing, so the record keeps the column at which the line was
    // first entered.
    if (!m_back.empty() && m_back.back().doc == doc && m_back.back().line == line)
        return;
    if (caret == 0)
        return;
    Append(m_back, NavigationRecord{doc, view, line, caret});
}

void NavigationHistory::PushHexCursor(CDocument* doc, int64_t offset)
{
    if (doc != nullptr)
        Append(m_back, NavigationRecord{doc, nullptr, -1, offset});
}

void NavigationHistory::GoBack()
{
    // The last record is the current place, so a step needs another one under it. With back [A, B,
    // C], the step leaves [A, B], puts C on the forward list and shows B.
    if (m_back.size() < 2)
        return;
    Append(m_forward, std::move(m_back.back()));
    m_back.pop_back();
    m_navigating = true;
    Show(m_back.back());
}

void NavigationHistory::GoForward()
{
    if (m_forward.empty())
        return;
    Append(m_back, std::move(m_forward.back()));
    m_forward.pop_back();
    Show(m_back.back());
    m_navigating = true;
}

void NavigationHistory::Show(const NavigationRecord& target)
{
    CDocument* doc = target.doc;
    if (m_host.activeDocument && m_host.activateDocument && m_host.activeDocument() != doc)
        m_host.activateDocument(doc);
    if (doc->IsHexMode()) {
        if (m_host.showHexOffset)
            m_host.showHexOffset(doc, target.position);
        return;
    }
    // The view that recorded the caret may be gone (a removed split, a reload): use the document's first.
    CTextEditView* view = target.view.data();
    if (view == nullptr || view->GetDocument() != doc)
        view = dynamic_cast<CTextEditView*>(doc->GetTextView(0));
    if (view != nullptr && target.position >= 0)
        view->GotoPos(static_cast<intptr_t>(target.position));
}

void NavigationHistory::RemoveDocument(CDocument* doc)
{
    auto ofDoc = [doc](const NavigationRecord& record) { return record.doc == doc; };
    std::erase_if(m_back, ofDoc);
    std::erase_if(m_forward, ofDoc);
    // The back list must hold a current place while forward records remain. With back [A] and
    // forward [C, B], removing A's document gives back [B] and forward [C].
    if (m_back.empty() && !m_forward.empty()) {
        m_back.push_back(std::move(m_forward.back()));
        m_forward.pop_back();
    }
}
