// Selected rows in the highlight colours.
#include "controls/SelectionHighlightDelegate.h"

#include "platform/FileNameBytes.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>

CSelectionHighlightDelegate::CSelectionHighlightDelegate(DrawHook hook, QObject* parent)
    : QStyledItemDelegate(parent), m_hook(std::move(hook))
{
}

void CSelectionHighlightDelegate::HighlightSelected(QStyleOptionViewItem& option)
{
    if (!option.state.testFlag(QStyle::State_Selected))
        return;
    const QPalette system = QApplication::palette();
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

QSize CSelectionHighlightDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    QSize size = QStyledItemDelegate::sizeHint(option, index);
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
        QToolTip::hideText();
        return false;
    }
    QToolTip::showText(event->globalPos(), ShownFileName(tip), view);
    return true;
}
