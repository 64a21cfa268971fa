// The style list's drawing.
#include "options/pages/StyleListDelegate.h"

#include "core/language/LexerMap.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"

#include <QAbstractItemView>
#include <QPainter>

#include <algorithm>

// Paints each row in the colours of the style that the callback returns for it, and repaints the
// list when the styles change. The colours are looked up anew on every paint, so no cached copy
// can go stale. The callback must therefore stay usable as long as the delegate lives. The
// connection has the list as its context and ends with it.
StyleListDelegate::StyleListDelegate(QAbstractItemView* list, std::function<const ItemStyle*(int row)> styleOf)
    : QStyledItemDelegate(list), m_styleOf(std::move(styleOf))
{
    QObject::connect(&SettingsEvents::Instance(), &SettingsEvents::SettingsChanged, list, [list](SettingsSections sections) {
        if (sections.testFlag(SettingsSection::Styles))
            list->viewport()->update();
    });
}

void StyleListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    // Colours come in layers, each overriding only what it sets: black on white, then style 32 of
    // the text editor, then the row's own style. A style with just a foreground keeps the
    // reference background.
    int text = 0;
    int back = 0xFFFFFF;
    if (const LexerInfo* editor = FindLexer(QStringLiteral("TextEditor"))) {
        if (const ItemStyle* reference = editor->styles.FindById(32)) {
            text = IsColorSet(reference->foreground) ? reference->foreground : text;
            back = IsColorSet(reference->background) ? reference->background : back;
        }
    }
    if (const ItemStyle* style = m_styleOf(index.row())) {
        text = IsColorSet(style->foreground) ? style->foreground : text;
        back = IsColorSet(style->background) ? style->background : back;
    }
    const QRect& entry = option.rect;
    const QRect area = entry.adjusted(kMarkerWidth, 0, 0, 0);
    // The view shares this painter among its items, so pen and font are put back at the end.
    painter->save();
    painter->fillRect(area, Win32xx::ColorFromRef(static_cast<quint32>(back)));
    painter->setPen(Win32xx::ColorFromRef(static_cast<quint32>(text)));
    painter->setFont(option.font);
    painter->drawText(area, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      QLatin1Char(' ') + index.data(Qt::DisplayRole).toString());
    const QRect strip(entry.left(), entry.top(), kMarkerWidth, entry.height());
    // The strip is cleared for every row; selection shows only as the wedge in it and leaves the
    // style's colours visible.
    painter->fillRect(strip, Qt::white);
    if (option.state.testFlag(QStyle::State_Selected)) {
        // A wedge pointing right: each column one pixel shorter at both ends than the one before.
        painter->setPen(QPen(Win32xx::ColorFromRef(kMarkerColor), 1));
        // At height 15 half is 7, so column 0 covers y 2 to 11 and column 4 covers 6 to 7. Column
        // 5 would have top and bottom both at 7 and is skipped.
        const int half = entry.height() / 2;
        for (int k = 0; k < 6; ++k) {
            const int x = entry.left() + 4 + k;
            const int top = entry.top() + 2 + k;
            const int bottom = entry.top() + 2 * half - 2 - k;
            if (bottom > top)
                painter->drawLine(x, top, x, bottom - 1);
        }
    }
    painter->restore();
}

QSize StyleListDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const
{
    const QSize hint = QStyledItemDelegate::sizeHint(option, index);
    // The width makes room for the strip that paint keeps free. The height grows with the font: a
    // font height of 18 gives 20, a small one stays at kItemHeight.
    return {hint.width() + kMarkerWidth, std::max(kItemHeight, option.fontMetrics.height() + 2)};
}
