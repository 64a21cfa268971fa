// The Function List's tag tree filled in slices from the event loop.
#include "panels/FunctionList/TagTreeFill.h"

#include "panels/Tags/TagKinds.h"

#include <QTreeWidget>

using namespace FunctionListItem;

// Adds grouped tags to a tree in timed slices: Start runs the first slice within the call, and a
// zero-interval timer runs the rest from the event loop. The members m_group, m_node and m_next
// hold the resume point between slices. Because m_node points into the tree, Stop must be called
// before the tree is cleared under an unfinished fill.
CTagTreeFill::CTagTreeFill(QTreeWidget& tree) : QObject(&tree), m_tree(tree)
{
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CTagTreeFill::AddSlice);
}

void CTagTreeFill::Start(std::vector<ScopeGroup> groups, std::shared_ptr<const TagIndex> tags,
                         std::shared_ptr<const std::vector<TagInfo>> details, bool expanded,
                         std::function<void(std::size_t tag, QTreeWidgetItem* item)> made, std::function<void()> done)
{
    // Resets the resume point and drops an earlier fill's callbacks, so its done never runs.
    Stop();
    m_groups = std::move(groups);
    m_tags = std::move(tags);
    m_details = std::move(details);
    m_expanded = expanded;
    m_made = std::move(made);
    m_done = std::move(done);
    AddSlice();
}

void CTagTreeFill::Stop()
{
    m_timer.stop();
    m_groups.clear();
    m_tags.reset();
    m_details.reset();
    m_made = nullptr;
    m_done = nullptr;
    m_group = 0;
    m_node = nullptr;
    m_next = 0;
}

QTreeWidgetItem* CTagTreeFill::NewTagItem(std::size_t index) const
{
    const TagInfo& info = (*m_details)[index];
    auto* item = new QTreeWidgetItem({QString::fromUtf8(m_tags->Name(index))});
    item->setData(0, RoleIndex, QVariant::fromValue(static_cast<qulonglong>(index)));
    item->setData(0, RoleKind, KindTag);
    item->setIcon(0, TagKindIcon(TagKindImage(info.kind)));
    item->setToolTip(0, info.lineText);
    return item;
}

void CTagTreeFill::AddSlice()
{
    // Tags go in as batches: one insertion for the view to lay out each, and the clock read between them. A
    // slice adds at least one batch, so a short list is complete at once even when its first pictures are slow.
    constexpr std::size_t kBatch = 256;
    QElapsedTimer clock;
    clock.start();
    std::size_t added = 0;
    // The clock counts only once 256 tags are in: with groups of 10, the first 26 groups go in
    // whatever the time.
    while (m_group < m_groups.size() && (added < kBatch || clock.elapsed() < kSliceMs)) {
        const ScopeGroup& group = m_groups[m_group];
        if (m_node == nullptr) {
            m_node = new QTreeWidgetItem(&m_tree, {QString::fromUtf8(group.scope)});
            // front() needs a group with at least one tag, which GroupByScope ensures by adding a
            // tag to each group it creates.
            m_node->setData(0, RoleIndex, QVariant::fromValue(static_cast<qulonglong>(group.tags.front())));
            m_node->setData(0, RoleKind, KindScope);
            m_node->setIcon(0, TagKindIcon(TagKindImage(group.scopeKind)));
            m_node->setExpanded(m_expanded);
        }
        // A group of 600 tags goes in as 256, 256 and 88, possibly across slices, under the same
        // node.
        const std::size_t end = std::min(group.tags.size(), m_next + kBatch);
        QList<QTreeWidgetItem*> batch;
        batch.reserve(static_cast<qsizetype>(end - m_next));
        for (; m_next < end; ++m_next) {
            QTreeWidgetItem* item = NewTagItem(group.tags[m_next]);
            if (m_made)
                m_made(group.tags[m_next], item);
            batch << item;
        }
        added += static_cast<std::size_t>(batch.size());
        m_node->addChildren(batch);
        if (m_next == group.tags.size()) {
            ++m_group;
            m_node = nullptr;
            m_next = 0;
        }
    }
    if (m_group < m_groups.size()) {
        m_timer.start();
        return;
    }
    // Stop clears m_done, so it is moved out first; running it after Stop lets it start a new fill
    // without that one being wiped.
    std::function<void()> done = std::move(m_done);
    Stop();
    if (done)
        done();
}
