// Draws the FTP Task List's Progress cell as a green bar under its "n %" text.
#pragma once

#include <QStyledItemDelegate>

class FtpTaskProgressDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // The bar inside a cell: the inner rectangle, cut to percent of its width from the left.
    static QRect BarRect(const QRect& cell, int percent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};
