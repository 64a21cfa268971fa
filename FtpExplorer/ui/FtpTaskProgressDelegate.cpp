// The Progress cell's bar and text.
#include "FtpExplorer/ui/FtpTaskProgressDelegate.h"

#include "FtpExplorer/ui/FtpTaskListModel.h"

#include <QPainter>

#include <algorithm>

// Paints the Progress column itself and leaves other columns to the base delegate. The bar's
// length comes from the model's Percent and the text from its data, so a failed transfer shows its
// status over an empty bar.
QRect FtpTaskProgressDelegate::BarRect(const QRect& cell, int percent)
{
    QRect bar = cell.adjusted(1, 1, -1, -1);
    const int clamped = std::clamp(percent, 0, 100);
    // Integer division rounds down: 45 percent of a 102-pixel cell fills 45 of its 100 inner
    // pixels, while 1 percent of 50 fills none.
    bar.setWidth(bar.width() * clamped / 100);
    return bar;
}

void FtpTaskProgressDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    if (index.column() != FtpTaskListModel::ColumnProgress) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const auto* model = qobject_cast<const FtpTaskListModel*>(index.model());
    const int percent = model ? model->Percent(index.row()) : 0;
    painter->save();
    painter->setPen(option.palette.color(QPalette::Text));
    painter->setBrush(option.palette.base());
    // The pen's outline reaches one pixel further right and down, hence the smaller rectangle.
    painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    const QRect bar = BarRect(option.rect, percent);
    if (bar.width() > 0)
        painter->fillRect(bar, QColor(0, 255, 0));
    const QString text = option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, option.rect.width());
    painter->drawText(option.rect, Qt::AlignCenter | Qt::TextSingleLine, text);
    painter->restore();
}
