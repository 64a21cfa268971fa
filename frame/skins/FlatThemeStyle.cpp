// Flat drawing in the skin's colours: one flat fill for the bars, gradients only on hot and pressed
// toolbar buttons, and menus with an etched gutter.
#include "frame/skins/FlatThemeStyle.h"

#include "platform/DeferredIcon.h"
#include "platform/Win32xx/WndBase.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QLinearGradient>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QStyleOptionMenuItem>
#include <QStyleOptionToolButton>
#include <QToolButton>

namespace {

using Win32xx::ColorFromRef;

// Paints bars, menus and toolbar buttons from the colours of a SkinTheme and leaves the rest to
// the base style. Qt enters through the draw overrides, which test the useThemes flag of the part
// at hand, then either paint it and return or fall through to QProxyStyle. The private Draw
// methods and the helpers below do the detailed painting; grooves take their two tones from the
// palette, which SkinPalette derives from the same theme. A style keeps its theme for life, so
// changing the skin means installing a new style together with its palette.
constexpr int kMenuTextGap = 6;
constexpr int kDropDownPart = 13;  // width of a drop-down button's arrow part
constexpr int kArrowBackground = 10;  // the part drawn pressed while the drop-down menu is open

// A groove: a dark line with a light one under or right of it.
void DrawEtchedLine(QPainter* painter, QPoint from, QPoint to, const QPalette& palette, bool horizontal)
{
    painter->save();
    painter->setPen(palette.color(QPalette::Mid));
    painter->drawLine(from, to);
    painter->setPen(palette.color(QPalette::Light));
    // The groove is two pixels thick, so callers must leave room for the light line: a horizontal
    // one at y 10 covers rows 10 and 11.
    const QPoint step = horizontal ? QPoint(0, 1) : QPoint(1, 0);
    painter->drawLine(from + step, to + step);
    painter->restore();
}

// Three lines of 5, 3 and 1 pixels, one under the other, centred on the point.
void DrawArrowLines(QPainter* painter, QPoint centre, const QColor& color)
{
    painter->save();
    painter->setPen(color);
    for (int row = 0; row < 3; ++row) {
        // Both ends of a line are drawn: row 0 runs from x-2 to x+2, 5 pixels, row 1 has 3 and row
        // 2 has 1. The rows lie at y-1, y and y+1.
        const int half = 2 - row;
        painter->drawLine(centre.x() - half, centre.y() - 1 + row, centre.x() + half, centre.y() - 1 + row);
    }
    painter->restore();
}

// A colour between two others: 0 gives from, 1 gives to.
QColor Blend(const QColor& from, const QColor& to, double share)
{
    // The cast drops the fraction: from 0 to 255 with share 0.45 gives 114.75, stored as 114. A
    // share outside 0 to 1 could leave the valid channel range. Alpha is not mixed; the result is
    // opaque.
    const auto mix = [share](int a, int b) { return static_cast<int>(a + (b - a) * share); };
    return QColor(mix(from.red(), to.red()), mix(from.green(), to.green()), mix(from.blue(), to.blue()));
}

// Uses HSL lightness, the mean of the largest and smallest channel, not perceived brightness:
// (200, 100, 50) gives 125/255, about 0.49, and counts as dark.
bool IsLight(const QColor& color)
{
    return color.lightnessF() > 0.5;
}

// Disabled menu text halfway between the text and the menu: plainly greyed, still easy to read.
void MakeDisabledTextReadable(QPalette& palette, const QColor& menuColor)
{
    // Reads the active text and writes the disabled group, so a second pass with the same menu
    // colour changes nothing. DrawMenuItem relies on this, as its palette may have been through
    // here already.
    const QColor text = palette.color(QPalette::Active, QPalette::Text);
    // With black text on a menu of grey 240, each channel becomes 240 * 0.45 = 108.
    const QColor readable = Blend(text, menuColor, 0.45);
    for (QPalette::ColorRole role : {QPalette::Text, QPalette::ButtonText, QPalette::WindowText})
        palette.setColor(QPalette::Disabled, role, readable);
}

// A tick, or a dot for a choice of several, in a colour that stands out from the box behind it.
void DrawCheckMark(QPainter* painter, const QRect& box, const QColor& background, bool exclusive)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QColor ink = IsLight(background) ? QColor(Qt::black) : QColor(Qt::white);
    // The 20 pixel box of DrawMenuItem leaves 12 by 12 for the mark, which gives the dot a radius
    // of 3.
    const QRectF r = QRectF(box).adjusted(4, 4, -4, -4);
    if (exclusive) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(ink);
        painter->drawEllipse(r.center(), r.width() / 4, r.height() / 4);
    } else {
        painter->setPen(QPen(ink, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        // The points are shares of the inner square, so the tick scales with the box. In a 12
        // pixel square it runs from (1.2, 6.6) down to (4.8, 10.8) and up to (11.4, 1.8).
        const QPointF points[] = {{r.left() + r.width() * 0.1, r.top() + r.height() * 0.55},
                                  {r.left() + r.width() * 0.4, r.bottom() - r.height() * 0.1},
                                  {r.right() - r.width() * 0.05, r.top() + r.height() * 0.15}};
        painter->drawPolyline(points, 3);
    }
    painter->restore();
}

} // namespace

QPalette ReadableMenuPalette(const QPalette& base)
{
    QPalette palette = base;
    // The Window colour stands in for the menu's background here; DrawMenuItem blends again with
    // the colour it really fills.
    MakeDisabledTextReadable(palette, base.color(QPalette::Window));
    return palette;
}

// QProxyStyle takes ownership of base, so the caller must not delete it or share it with another
// style. The theme is copied.
FlatThemeStyle::FlatThemeStyle(QStyle* base, const SkinTheme& theme) : QProxyStyle(base), m_theme(theme) {}

QPalette SkinPalette(const SkinTheme& theme, const QPalette& base)
{
    QPalette palette = base;
    // Without a theme the base palette passes through unchanged.
    if (!theme.themed)
        return palette;
    const QColor bars = ColorFromRef(theme.rebar.bkgnd1);
    // Set without a colour group, a role changes for active, inactive and disabled alike. A light
    // skin changes just these two roles and keeps the base's text and fields.
    palette.setColor(QPalette::Window, bars);
    palette.setColor(QPalette::Button, bars);
    if (theme.IsDark()) {
        const QColor text(0xDC, 0xDF, 0xE4);
        // darker(130) divides the HSV value by 1.3 and lighter(150) multiplies it by 1.5: a bar of
        // value 130 gets fields of about 100 and light edges of about 195.
        const QColor field = bars.darker(130);
        for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
            palette.setColor(group, QPalette::WindowText, text);
            palette.setColor(group, QPalette::ButtonText, text);
            palette.setColor(group, QPalette::Text, text);
            palette.setColor(group, QPalette::ToolTipText, text);
        }
        // Disabled text gets its own grey, which is why the loop above names its groups instead of
        // setting all three.
        for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
            palette.setColor(QPalette::Disabled, role, QColor(0x7A, 0x7F, 0x88));
        palette.setColor(QPalette::Base, field);
        palette.setColor(QPalette::AlternateBase, bars);
        palette.setColor(QPalette::ToolTipBase, bars.lighter(130));
        palette.setColor(QPalette::Highlight, ColorFromRef(theme.menu.hot2));
        palette.setColor(QPalette::HighlightedText, Qt::white);
        // Light and Mid are the two tones of DrawEtchedLine; taken from the bar's colour, they
        // show as a groove on it.
        palette.setColor(QPalette::Light, bars.lighter(150));
        palette.setColor(QPalette::Midlight, bars.lighter(125));
        palette.setColor(QPalette::Mid, bars.darker(140));
        palette.setColor(QPalette::Dark, bars.darker(170));
        palette.setColor(QPalette::Shadow, Qt::black);
        palette.setColor(QPalette::Link, QColor(0x7F, 0xB2, 0xF0));
        palette.setColor(QPalette::PlaceholderText, QColor(0x8A, 0x8F, 0x98));
    }
    return palette;
}

QPalette FlatThemeStyle::standardPalette() const
{
    // Starts from the base style's palette, not from the one in use, so colours of an earlier skin
    // do not pile up.
    return SkinPalette(m_theme, baseStyle()->standardPalette());
}

QIcon FlatThemeStyle::standardIcon(StandardPixmap icon, const QStyleOption* option, const QWidget* widget) const
{
    // Every line edit's clear button and every toolbar's overflow button asks for these as it is made; the
    // base style looks them up in the desktop's icon theme, whose first search reads the theme folders.
    // Most are never shown, so the lookup waits until one is drawn.
    if (icon != SP_LineEditClearButton && icon != SP_ToolBarHorizontalExtensionButton && icon != SP_ToolBarVerticalExtensionButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    // Only the direction is kept, by value: the option and the widget may be gone when the icon is
    // drawn. The option's direction wins, then the widget's, then the application's.
    QStyleOption direction;
    direction.direction = option != nullptr ? option->direction : widget != nullptr ? widget->layoutDirection() : QGuiApplication::layoutDirection();
    // The icon can outlive this style, for instance after a change of skin. The QPointer then
    // turns null and the icon comes out empty instead of using a deleted style.
    return DeferredIcon([base = QPointer<QStyle>(baseStyle()), icon, direction] {
        QStyle* style = base.data();
        return style != nullptr ? style->standardIcon(icon, &direction) : QIcon();
    });
}

void FlatThemeStyle::polish(QPalette& palette)
{
    // The incoming palette is replaced as a whole, so changes made to it beforehand are lost.
    palette = standardPalette();
}

void FlatThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                                   const QWidget* widget) const
{
    // Menus, bars, toolbar buttons and status bar have separate flags, so a skin may leave one of
    // them to the base style. A break leads to the base call at the end.
    switch (element) {
    case PE_PanelMenuBar:
        if (m_theme.menu.useThemes) {
            // The menu bar follows the menu flag but takes the bars' colour, to run into the
            // toolbars without a seam.
            painter->fillRect(option->rect, ColorFromRef(m_theme.rebar.bkgnd1));
            return;
        }
        break;
    case PE_PanelToolBar:
        if (m_theme.rebar.useThemes) {
            painter->fillRect(option->rect, ColorFromRef(m_theme.rebar.bkgnd1));
            return;
        }
        break;
    case PE_PanelButtonTool:
        if (m_theme.toolbar.useThemes) {
            DrawToolButtonPanel(option->rect, option->state, painter);
            return;
        }
        break;
    case PE_PanelMenu:
    case PE_FrameMenu:
        if (m_theme.menu.useThemes) {
            // The frame element adds just the outline, so drawing it leaves the menu's contents
            // visible.
            if (element == PE_PanelMenu)
                painter->fillRect(option->rect, ColorFromRef(m_theme.menu.pressed1));
            painter->save();
            painter->setPen(option->palette.color(QPalette::Mid));
            // drawRect with a one pixel pen reaches one pixel beyond the width and height; without
            // the -1 the right and bottom edges would fall outside.
            painter->drawRect(option->rect.adjusted(0, 0, -1, -1));
            painter->restore();
            return;
        }
        break;
    case PE_PanelStatusBar:
        if (m_theme.status.useThemes) {
            painter->fillRect(option->rect, ColorFromRef(m_theme.status.bkgnd1));
            DrawEtchedLine(painter, option->rect.topLeft(), option->rect.topRight(), option->palette, true);
            return;
        }
        break;
    case PE_FrameStatusBarItem:
        if (m_theme.status.useThemes)
            return;  // parts are separated by their own widths, not boxed
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void FlatThemeStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                                 const QWidget* widget) const
{
    switch (element) {
    case CE_MenuBarEmptyArea:
        if (m_theme.menu.useThemes) {
            painter->fillRect(option->rect, ColorFromRef(m_theme.rebar.bkgnd1));
            return;
        }
        break;
    case CE_MenuBarItem:
        if (m_theme.menu.useThemes) {
            DrawMenuBarItem(option, painter, widget);
            return;
        }
        break;
    case CE_MenuItem:
        if (m_theme.menu.useThemes) {
            DrawMenuItem(option, painter, widget);
            return;
        }
        break;
    case CE_ToolBar:
        if (m_theme.rebar.useThemes) {
            painter->fillRect(option->rect, ColorFromRef(m_theme.rebar.bkgnd1));
            if (m_theme.rebarUseLines) {
                const QRect r = option->rect;
                // The groove starts up to 4 pixels left of the bar but not below 0: a left edge of
                // 10 gives 6, one of 2 gives 0. It lies one row above the bottom so that its light
                // line still fits into the last row.
                DrawEtchedLine(painter, QPoint(std::max(r.left() - 4, 0), r.bottom() - 1), r.bottomRight() - QPoint(0, 1),
                               option->palette, true);
            }
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void FlatThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                                        QPainter* painter, const QWidget* widget) const
{
    // The cast gives null for other option types. Tool buttons without a separate arrow part go to
    // the base style, whose panel drawing can come back through PE_PanelButtonTool.
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    if (control == CC_ToolButton && tool != nullptr && m_theme.toolbar.useThemes
        && (tool->features & QStyleOptionToolButton::MenuButtonPopup) != 0) {
        DrawDropDownButton(option, painter, widget);
        return;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

void FlatThemeStyle::DrawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return;
    painter->fillRect(option->rect, ColorFromRef(m_theme.rebar.bkgnd1));
    // A disabled item is never hot, and pressed requires hot, so it gets neither fill nor outline.
    const bool hot = (option->state & State_Selected) != 0 && (option->state & State_Enabled) != 0;
    const bool pressed = hot && (option->state & State_Sunken) != 0;
    if (hot) {
        // In an item 20 pixels high the outline covers rows 1 to 18, as drawRect adds one, which
        // leaves a row of bar above and below.
        const QRect r = option->rect.adjusted(0, 1, -1, -2);
        painter->fillRect(r, ColorFromRef(pressed ? m_theme.menu.pressed1 : m_theme.menu.hot2));
        painter->save();
        painter->setPen(ColorFromRef(m_theme.menu.outline));
        painter->drawRect(r);
        painter->restore();
    }
    // Light text stays readable on a dark bar, dark text on the light hot colours.
    QPalette palette = option->palette;
    if (hot && m_theme.IsDark())
        palette.setColor(QPalette::ButtonText, Qt::white);
    proxy()->drawItemText(painter, option->rect, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine,
                          palette, (option->state & State_Enabled) != 0, item->text, QPalette::ButtonText);
    Q_UNUSED(widget);
}

// Paints from back to front: background and gutter, selection, check box with icon or mark, then
// caption, shortcut and submenu arrow. Each step may cover the one before, so the order matters.
void FlatThemeStyle::DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const
{
    const auto* item = qstyleoption_cast<const QStyleOptionMenuItem*>(option);
    if (item == nullptr)
        return;
    const QRect rect = option->rect;
    // A combo box's list is as narrow as the combo: its entries keep a gutter only for an icon, and their
    // text the rest of the row.
    const bool comboEntry = qobject_cast<const QComboBox*>(widget) != nullptr;
    // Without icons a menu's gutter is 16 + 8 = 24 pixels; with icons 32 wide it is 40. A combo
    // entry has 20 with an icon and 0 without.
    const int gutter = !comboEntry ? std::max(item->maxIconWidth, 16) + 8 : item->icon.isNull() ? 0 : 16 + 4;
    const QColor menuColor = ColorFromRef(m_theme.menu.pressed1);
    painter->fillRect(rect, menuColor);
    if (!comboEntry)
        DrawEtchedLine(painter, QPoint(rect.left() + gutter, rect.top()), QPoint(rect.left() + gutter, rect.bottom()),
                       option->palette, false);
    // A separator ends here, without selection or text. Its line starts 2 pixels past the gutter,
    // clear of the two columns of the vertical groove.
    if (item->menuItemType == QStyleOptionMenuItem::Separator) {
        const int y = rect.center().y();
        DrawEtchedLine(painter, QPoint(rect.left() + gutter + 2, y), QPoint(rect.right() - 2, y), option->palette, true);
        return;
    }
    const bool enabled = (option->state & State_Enabled) != 0;
    const bool selected = (option->state & State_Selected) != 0 && enabled;
    if (selected) {
        QColor fill = ColorFromRef(m_theme.menu.hot2);
        // At 150 of 255 the fill is about 59% opaque, so the menu's colour and the gutter's groove
        // show through.
        fill.setAlpha(150);
        const QRect box = rect.adjusted(1, 1, -2, -2);
        painter->save();
        painter->setPen(ColorFromRef(m_theme.menu.outline));
        painter->setBrush(fill);
        painter->drawRect(box);
        painter->restore();
    }

    // A checked item shows its icon in a highlighted box, or a tick when it has none.
    const QRect iconBox(rect.left() + (std::max(gutter, 20) - 20) / 2, rect.top() + (rect.height() - 20) / 2, 20, 20);
    // A combo's current entry is the one selected as the list opens: it takes no tick.
    const bool checked = !comboEntry && item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked;
    // Opaque, unlike the selection, because DrawCheckMark picks black or white against exactly
    // this colour.
    const QColor checkBox = ColorFromRef(m_theme.menu.hot2);
    if (checked) {
        painter->save();
        painter->setPen(ColorFromRef(m_theme.menu.outline));
        painter->setBrush(checkBox);
        painter->drawRect(iconBox.adjusted(0, 0, -1, -1));
        painter->restore();
    }
    if (!item->icon.isNull()) {
        const QPixmap pixmap = item->icon.pixmap(QSize(16, 16), enabled ? QIcon::Normal : QIcon::Disabled);
        // The centre of a 20 pixel box is rounded down to offset 9; minus 7 this is 2, which
        // leaves 2 pixels on each side of a 16 pixel icon.
        painter->drawPixmap(iconBox.center() - QPoint(7, 7), pixmap);
    } else if (checked) {
        DrawCheckMark(painter, iconBox, checkBox, item->checkType == QStyleOptionMenuItem::Exclusive);
    }

    // The caption, and its shortcut right-aligned.
    QString caption = item->text;
    // Qt passes caption and shortcut as one text with a tab between: "Open\tCtrl+O" splits at
    // index 4 into "Open" and "Ctrl+O". Without a tab the shortcut stays empty.
    QString shortcut;
    if (const qsizetype tab = caption.indexOf(u'\t'); tab >= 0) {
        shortcut = caption.mid(tab + 1);
        caption = caption.left(tab);
    }
    // Every row of a menu reserves the arrow's room, with or without a submenu, so the shortcuts
    // line up. With a gutter of 24, text starts at 30 and ends 18 pixels before the right edge.
    const int arrowRoom = comboEntry ? 0 : 12;
    const QRect textRect = rect.adjusted(gutter + kMenuTextGap, 0, -(kMenuTextGap + arrowRoom), 0);
    QPalette palette = option->palette;
    if (selected && !m_theme.IsDark())
        palette.setColor(QPalette::Text, Qt::black);
    // Works on the local copy, after Text is settled, since the disabled colour is derived from
    // it.
    MakeDisabledTextReadable(palette, menuColor);
    const int flags = Qt::AlignVCenter | Qt::TextShowMnemonic | Qt::TextSingleLine;
    proxy()->drawItemText(painter, textRect, flags | Qt::AlignLeft, palette, enabled, caption, QPalette::Text);
    if (!shortcut.isEmpty())
        proxy()->drawItemText(painter, textRect, flags | Qt::AlignRight, palette, enabled, shortcut, QPalette::Text);
    if (item->menuItemType == QStyleOptionMenuItem::SubMenu) {
        // A copy, so that the arrow gets its own place and the caption's colours. Its 9 pixels end
        // within the 18 kept free of text.
        QStyleOption arrow = *option;
        arrow.rect = QRect(rect.right() - 14, rect.top() + (rect.height() - 9) / 2, 9, 9);
        arrow.palette = palette;
        QProxyStyle::drawPrimitive(PE_IndicatorArrowRight, &arrow, painter, widget);
    }
}

// Idle and disabled buttons get no panel and show the bar behind them; even a checked button loses
// its panel while disabled.
void FlatThemeStyle::DrawToolButtonPanel(const QRect& rect, QStyle::State state, QPainter* painter) const
{
    if ((state & State_Enabled) == 0)
        return;
    // A checked button counts as pressed, and pressed wins over hot, so it keeps its colours under
    // the mouse.
    const bool pressed = (state & (State_Sunken | State_On)) != 0;
    const bool hot = (state & State_MouseOver) != 0;
    if (!pressed && !hot)
        return;
    const ToolBarTheme& t = m_theme.toolbar;
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    gradient.setColorAt(0, ColorFromRef(pressed ? t.pressed1 : t.hot1));
    gradient.setColorAt(1, ColorFromRef(pressed ? t.pressed2 : t.hot2));
    painter->save();
    // The fill stays one pixel inside, leaving the outermost pixels to the outline.
    painter->fillRect(rect.adjusted(1, 1, -1, -1), gradient);
    painter->setPen(ColorFromRef(t.outline));
    painter->drawRect(rect.adjusted(0, 0, -1, -1));
    painter->restore();
}

void FlatThemeStyle::DrawDropDownButton(const QStyleOptionComplex* option, QPainter* painter,
                                        const QWidget* widget) const
{
    // Not tested for null: drawComplexControl calls this after the same cast has succeeded.
    const auto* tool = qstyleoption_cast<const QStyleOptionToolButton*>(option);
    const QRect rect = option->rect;
    QStyle::State state = option->state;
    // While its menu is open the button stays hot and only the arrow's background looks pressed.
    const bool menuOpen = (tool->activeSubControls & SC_ToolButtonMenu) != 0 && (state & State_Sunken) != 0;
    // Sunken is taken out of the local state, so the panel below is drawn hot and the label
    // further down is not shifted.
    if (menuOpen)
        state = (state & ~State_Sunken) | State_MouseOver;
    DrawToolButtonPanel(rect, state, painter);
    if (menuOpen && (state & State_Enabled) != 0) {
        // With the right edge at 99 this covers columns 89 to 98 and spares the outline at 99. It
        // must follow the panel, which would paint over it.
        const QRect arrow(rect.right() - kArrowBackground, rect.top() + 1, kArrowBackground, rect.height() - 2);
        QLinearGradient gradient(arrow.topLeft(), arrow.bottomLeft());
        gradient.setColorAt(0, ColorFromRef(m_theme.toolbar.pressed1));
        gradient.setColorAt(1, ColorFromRef(m_theme.toolbar.pressed2));
        painter->fillRect(arrow, gradient);
    }
    const bool hot = (state & (State_MouseOver | State_Sunken)) != 0 && (state & State_Enabled) != 0;
    if (hot) {
        painter->save();
        painter->setPen(ColorFromRef(m_theme.toolbar.outline));
        // The dividing line appears on a hot or pressed button; with the right edge at 99 it
        // stands at 86.
        const int x = rect.right() - kDropDownPart;
        painter->drawLine(x, rect.top() + 1, x, rect.bottom() - 1);
        painter->restore();
    }
    // The label is drawn from a copy narrowed by the arrow part, so icon and text keep clear of
    // the arrow. A pressed button shifts it by one pixel right and down.
    QStyleOptionToolButton label = *tool;
    label.rect = rect.adjusted(0, 0, -kDropDownPart, 0);
    if ((state & State_Sunken) != 0)
        label.rect.translate(1, 1);
    QProxyStyle::drawControl(CE_ToolButtonLabel, &label, painter, widget);
    const QColor arrowColor = (state & State_Enabled) == 0 ? option->palette.color(QPalette::Disabled, QPalette::ButtonText)
                              : m_theme.IsDark() ? option->palette.color(QPalette::ButtonText) : QColor(Qt::black);
    // 13 / 2 is 6, so with the right edge at 99 the arrow is centred on column 93 and its widest
    // row covers 91 to 95.
    DrawArrowLines(painter, QPoint(rect.right() - kDropDownPart / 2, rect.center().y()), arrowColor);
}
