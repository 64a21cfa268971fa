// Fills the Function List's tree with tags grouped by scope a slice at a time from the event loop, so a list of
// many thousands of entries shows them as they come and the window stays responsive.
#pragma once

#include "panels/FunctionList/FunctionListLayout.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// What every Function List item carries: an index (into the tags, or into the outline) and its kind.
namespace FunctionListItem {
enum Role { RoleIndex = Qt::UserRole, RoleKind };
enum Kind { KindTag = 0, KindScope = 1, KindHeader = 2 };
} // namespace FunctionListItem

class CTagTreeFill : public QObject {
public:
    // Long enough to add a few thousand items, short enough for the window to answer between slices.
    static constexpr int kSliceMs = 8;

    explicit CTagTreeFill(QTreeWidget& tree);

    // Appends the groups' nodes and tags to the tree, which the caller has emptied: the first slice at once,
    // the rest from the event loop. Each scope node is expanded or collapsed as `expanded` says. `made` gets
    // each tag's index and its item; `done` runs once everything is in, never for a fill that was stopped.
    void Start(std::vector<ScopeGroup> groups, std::shared_ptr<const TagIndex> tags,
               std::shared_ptr<const std::vector<TagInfo>> details, bool expanded,
               std::function<void(std::size_t tag, QTreeWidgetItem* item)> made, std::function<void()> done);
    // Drops what is left to add; the items added so far stay.
    void Stop();
    bool IsFilling() const { return m_timer.isActive(); }
    // Scope nodes still to come follow this.
    void SetExpanded(bool expanded) { m_expanded = expanded; }

private:
    void AddSlice();
    QTreeWidgetItem* NewTagItem(std::size_t index) const;

    QTreeWidget& m_tree;
    QTimer m_timer;
    std::vector<ScopeGroup> m_groups;
    std::shared_ptr<const TagIndex> m_tags;
    std::shared_ptr<const std::vector<TagInfo>> m_details;
    bool m_expanded = true;
    std::function<void(std::size_t, QTreeWidgetItem*)> m_made;
    std::function<void()> m_done;
    // The group being filled, its node (null until made) and its next tag.
    std::size_t m_group = 0;
    QTreeWidgetItem* m_node = nullptr;
    std::size_t m_next = 0;
};
