// Draws each entry of a style list in its style's colours (the reference style's where unset), with a
// marker at the left of the selected entries.
#pragma once

#include <QStyledItemDelegate>

#include <functional>

class ItemStyle;
class QAbstractItemView;

class StyleListDelegate : public QStyledItemDelegate {
public:
    static constexpr int kMarkerWidth = 10;
    static constexpr int kItemHeight = 15;
    // The marker's colour, a colour value with red in the low byte.
    static constexpr unsigned kMarkerColor = 0x800000;

    // styleOf gives the style of a row, or null. The list repaints when the styles change.
    StyleListDelegate(QAbstractItemView* list, std::function<const ItemStyle*(int row)> styleOf);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    std::function<const ItemStyle*(int row)> m_styleOf;
};
