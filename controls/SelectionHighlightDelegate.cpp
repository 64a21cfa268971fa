// Selected rows in the highlight colours.
#include "controls/SelectionHighlightDelegate.h"

#include "platform/FileNameBytes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

#include <algorithm>

// Decides how an item view colours, sizes and words its cells. The base class fills a style option
// from the model first and the hook then changes it, so the hook has the last word on the look;
// HighlightSelected is a ready helper that acts on such an option. LabelRect prepares its option
// the same way, so it measures the text as it is painted. With file name texts on, cell texts and
// tooltips both pass through ShownFileName.
CSelectionHighlightDelegate::CSelectionHighlightDelegate(DrawHook hook, QObject* parent)
    : QStyledItemDelegate(parent), m_hook(std::move(hook))
{
}

void CSelectionHighlightDelegate::HighlightSelected(QStyleOptionViewItem& option)
{
    if (!option.state.testFlag(QStyle::State_Selected))
        return;
    const QPalette system = QApplication::palette();
    // Qt takes the Inactive group for a window without the focus, and its highlight may be paler;
    // the Active colours in both keep the row looking the same.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        option.palette.setColor(group, QPalette::Highlight, system.color(QPalette::Active, QPalette::Highlight));
        option.palette.setColor(group, QPalette::HighlightedText, system.color(QPalette::Active, QPalette::HighlightedText));
    }
}

void CSelectionHighlightDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    if (m_hookEnabled && m_hook)
        m_hook(*option, index);
}

// The option is taken by value, so filling it here leaves the caller's copy alone.
QRect CSelectionHighlightDelegate::LabelRect(QStyleOptionViewItem option, const QModelIndex& index) const
{
    initStyleOption(&option, index);
    const QWidget* widget = option.widget;
    const QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
    // The style's text box runs to the cell's end; the label ends where its text does.
    const QRect text = style->subElementRect(QStyle::SE_ItemViewItemText, &option, widget);
    // The margin counts once on each side of the text: with the text box at 20, an advance of 50
    // and a margin of 3, the label ends at 76, or at the cell's right edge if that comes first.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const int end = std::min(text.left() + option.fontMetrics.horizontalAdvance(option.text) + 2 * margin,
                             option.rect.right());
    return QRect(QPoint(option.rect.left(), option.rect.top()), QPoint(end, option.rect.bottom()));
}

QSize CSelectionHighlightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
    // Zero, the default, keeps the style's height; the width is the style's in either case.
    if (m_itemHeight > 0)
        size.setHeight(m_itemHeight);
    return size;
}

QString CSelectionHighlightDelegate::displayText(const QVariant& value, const QLocale& locale) const
{
    const QString text = QStyledItemDelegate::displayText(value, locale);
    return m_fileNameTexts ? ShownFileName(text) : text;
}

bool CSelectionHighlightDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                            const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (!m_fileNameTexts || event == nullptr || event->type() != QEvent::ToolTip || !index.isValid())
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    const QString tip = index.data(Qt::ToolTipRole).toString();
    if (tip.isEmpty()) {
        // Takes away a tip still showing from another cell.
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), ShownFileName(tip), view);
    return true;
}
