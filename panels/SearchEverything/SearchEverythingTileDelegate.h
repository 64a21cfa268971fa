// Search Everything's tiles: the icon, the name on the first line and the path or command below it.
#pragma once

#include <QStyledItemDelegate>

class SearchEverythingTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    // The role that holds a tile's second line.
    static constexpr int InfoRole = Qt::UserRole + 1;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
