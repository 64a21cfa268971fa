// Two-line tiles for the rows that carry a second line; captions and counts draw as plain rows.
#include "panels/SearchEverything/SearchEverythingTileDelegate.h"

#include <QApplication>
#include <QPainter>

namespace {

constexpr int kIconSize = 16;
constexpr int kMargin = 4;

} // namespace

void SearchEverythingTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                         const QModelIndex& index) const
{
    const QString info = index.data(InfoRole).toString();
    // Must agree with the test in sizeHint, or a tile would be drawn in a plain row's height.
    if (info.isEmpty()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // The background, selection and focus as the style draws them, without text or icon.
    item.text.clear();
    // initStyleOption has just filled in text and icon; left there, the style would draw them
    // under the two lines painted below.
    item.icon = QIcon();
    QStyle* style = option.widget != nullptr ? option.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &item, painter, option.widget);

    const bool selected = (option.state & QStyle::State_Selected) != 0;
    const QRect rect = option.rect.adjusted(kMargin, 0, -kMargin, 0);
    const QIcon icon = index.data(Qt::DecorationRole).value<QIcon>();
    if (!icon.isNull())
        icon.paint(painter, QRect(rect.left(), rect.top() + (rect.height() - kIconSize) / 2, kIconSize, kIconSize));
    // The text starts 4 + 16 + 4 = 24 pixels from the tile's left edge even without an icon, so
    // that names line up.
    const QRect text = rect.adjusted(kIconSize + kMargin, 0, 0, 0);
    // The name sits at the bottom of the upper half and the info at the top of the lower one, so
    // the lines meet in the middle; an odd pixel goes to the lower half.
    const int half = text.height() / 2;
    painter->save();
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->drawText(QRect(text.left(), text.top(), text.width(), half), Qt::AlignLeft | Qt::AlignBottom,
                      option.fontMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::PlaceholderText));
    // Eliding in the middle keeps both ends of a long path, the file name among them.
    painter->drawText(QRect(text.left(), text.top() + half, text.width(), text.height() - half), Qt::AlignLeft | Qt::AlignTop,
                      option.fontMetrics.elidedText(info, Qt::ElideMiddle, text.width()));
    painter->restore();
}

QSize SearchEverythingTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize plain = QStyledItemDelegate::sizeHint(option, index);
    if (index.data(InfoRole).toString().isEmpty())
        return plain;
    // Two text lines and a margin above and below: a font height of 16 gives 2 * 16 + 2 * 4 = 40.
    return {plain.width(), 2 * option.fontMetrics.height() + 2 * kMargin};
}
