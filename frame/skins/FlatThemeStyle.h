// Draws the menu bar, the popup menus, the toolbars and the status bar flat in a skin's colours; the
// rest is the base style's.
#pragma once

#include "frame/skins/SkinTheme.h"

#include <QProxyStyle>

class FlatThemeStyle : public QProxyStyle {
    Q_OBJECT
public:
    FlatThemeStyle(QStyle* base, const SkinTheme& theme);

    const SkinTheme& Theme() const { return m_theme; }

    void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                       const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget = nullptr) const override;
    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option = nullptr, const QWidget* widget = nullptr) const override;
    QPalette standardPalette() const override;
    void polish(QPalette& palette) override;
    using QProxyStyle::polish;

private:
    void DrawMenuBarItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    void DrawMenuItem(const QStyleOption* option, QPainter* painter, const QWidget* widget) const;
    // The bevel of a hot, pressed or checked toolbar button.
    void DrawToolButtonPanel(const QRect& rect, QStyle::State state, QPainter* painter) const;
    void DrawDropDownButton(const QStyleOptionComplex* option, QPainter* painter, const QWidget* widget) const;

    SkinTheme m_theme;
};

// The palette a skin gives the whole program: windows and buttons in the bars' colour, and for a dark
// skin dark editing fields with light text.
QPalette SkinPalette(const SkinTheme& theme, const QPalette& base);
// The palette for menus: disabled items halfway between the text and the menu, plainly greyed and
// still easy to read.
QPalette ReadableMenuPalette(const QPalette& base);
