// One style and palette for the whole program, so popup menus and dialogs follow the skin too.
#include "frame/skins/FrameSkin.h"

#include "frame/skins/FlatThemeStyle.h"
#include "platform/Win32xx/WndBase.h"

#include <QApplication>
#include <QStyle>
#include <QStyleFactory>

namespace {

struct SkinState {
    SkinTheme theme;
    QString systemStyle;  // the style the program started with
};

SkinState& State()
{
    static SkinState state;
    return state;
}

QStyle* SystemStyle()
{
    QStyle* style = QStyleFactory::create(State().systemStyle);
    return style != nullptr ? style : QStyleFactory::create(QStringLiteral("Fusion"));
}

} // namespace

const SkinTheme& FrameSkin::Apply(int skin)
{
    SkinState& state = State();
    if (state.systemStyle.isEmpty()) {
        const auto* current = qobject_cast<FlatThemeStyle*>(QApplication::style());
        state.systemStyle = current != nullptr ? current->baseStyle()->name() : QApplication::style()->name();
    }
    const QPalette systemPalette = SystemStyle()->standardPalette();
    state.theme = SkinThemeFor(skin, Win32xx::RefFromColor(systemPalette.color(QPalette::Button)));
    if (state.theme.themed) {
        // The bars are drawn flat over the same base style on every desktop.
        QApplication::setStyle(new FlatThemeStyle(QStyleFactory::create(QStringLiteral("Fusion")), state.theme));
        QApplication::setPalette(QApplication::style()->standardPalette());
    } else {
        QApplication::setStyle(SystemStyle());
        QApplication::setPalette(QApplication::style()->standardPalette());
    }
    QApplication::setPalette(ReadableMenuPalette(QApplication::palette()), "QMenu");
    return state.theme;
}

const SkinTheme& FrameSkin::Current()
{
    return State().theme;
}
