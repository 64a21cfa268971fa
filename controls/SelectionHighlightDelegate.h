// Paints selected rows in the system highlight colours, focused or not, unless the view draws its
// items itself; can give every row one height.
#pragma once

#include <QStyledItemDelegate>
#include <functional>

class CSelectionHighlightDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The hook decides the colours of one item; null leaves the style's own look.
    using DrawHook = std::function<void(QStyleOptionViewItem&, const QModelIndex&)>;
    CSelectionHighlightDelegate(DrawHook hook, QObject* parent);

    void SetItemHeight(int height) { m_itemHeight = height; }
    int GetItemHeight() const { return m_itemHeight; }
    void SetHookEnabled(bool enabled) { m_hookEnabled = enabled; }
    // The texts and tips are file names or paths: shown as they truly read (ShownFileName), so control
    // characters such as a right-to-left override cannot disguise a name.
    void SetFileNameTexts(bool on) { m_fileNameTexts = on; }

    // Selected: highlight text on the highlight colour in every colour group.
    static void HighlightSelected(QStyleOptionViewItem& option);

    // Where the item's icon and text are drawn in its cell: from the cell's left edge to the end of the text.
    QRect LabelRect(QStyleOptionViewItem option, const QModelIndex& index) const;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QString displayText(const QVariant& value, const QLocale& locale) const override;
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    DrawHook m_hook;
    bool m_hookEnabled = true;
    bool m_fileNameTexts = false;
    int m_itemHeight = 0;
};
