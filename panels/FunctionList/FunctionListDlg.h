// The Function List's view: a filter box over a tree of the active document's tags by scope, or of its fold
// headers when ctags finds none; the selection follows the caret and a click goes to the entry.
#pragma once

#include "panels/FunctionList/FunctionListLayout.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class CTagTreeFill;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class CFunctionListDlg : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFilterId = 1122;
    static constexpr int kTreeId = 1228;

    explicit CFunctionListDlg(QWidget* parent = nullptr);

    // Lists the active document again: its tags, else its fold outline. Nothing without a language.
    void Refresh();
    // Runs ctags on the active document and shows its tags; whether any passed the filter. False, with
    // nothing shown, when a later request superseded it during the run.
    bool ParseFileTag();
    // Shows the fold headers of the active view; whether there were any. The user's folds stay as they are.
    bool BuildFoldOutline();
    // Empties the tree, then fills it with the tags grouped by scope: the first slice at once, the rest from
    // the event loop. A later build, request or clearing drops what is left of an unfinished fill.
    void BuildTagTree();
    bool IsFilling() const;
    void BuildOutlineTree();
    void ExpandAll();
    void FollowCaret();
    // Goes to the item's tag or header and lets the selection follow the caret again.
    void GoToItem(QTreeWidgetItem* item);

    void ToggleOutlineMode();
    void ToggleExpanded();
    bool IsOutlineMode() const { return m_outlineMode; }
    bool IsExpanded() const { return m_expanded; }
    bool IsFollowingCaret() const { return m_followCaret; }

    QLineEdit* FilterBox() const { return m_filter; }
    QTreeWidget* Tree() const { return m_tree; }
    // Checks a toolbar button of the panel (set by the container).
    std::function<void(int id, bool check)> checkButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void ClearTree();
    void OnFilterChanged();
    void SelectFirst();

    QLineEdit* m_filter;
    QTreeWidget* m_tree;
    CTagTreeFill* m_fill;
    bool m_followCaret = true;
    long long m_lastCaretPos = -1;
    bool m_expanded = true;
    bool m_outlineMode = false;
    // Counts the tag requests: one that finds a later one made during its wait is superseded.
    unsigned m_request = 0;
    QString m_filterText;
    // Tag mode: the snapshot shown, the tags passing the filter in line order, their lines and items.
    std::shared_ptr<const TagIndex> m_tags;
    std::shared_ptr<const std::vector<TagInfo>> m_details;
    std::vector<std::size_t> m_sorted;
    std::vector<int> m_sortedLines;
    std::vector<QTreeWidgetItem*> m_sortedItems;
    // Outline mode: the headers, their lines and their items (null when filtered out).
    std::vector<OutlineEntry> m_outline;
    std::vector<int> m_outlineLines;
    std::vector<QTreeWidgetItem*> m_outlineItems;
};
