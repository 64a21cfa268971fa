// Shared pieces of the program's panels.
#include "panels/shared/PanelPage.h"

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "platform/MessageBox.h"
#include "platform/Win32xx/ImageStrip.h"

#include <QAction>
#include <QToolBar>

#include <map>
#include <memory>

namespace PanelPage {

namespace {
// Puts a panel's view into its docker, builds toolbars from a list of buttons and shows plain
// message boxes. Toolbar pictures come from StripPicture(), whose caches last as long as the
// process and are shared by its callers. The caches have no lock, so call it from the GUI thread
// only.
constexpr int kPictureSize = 16;
constexpr QRgb kMaskColour = qRgb(192, 192, 192);
} // namespace

void Install(CMyDocker& docker, CMyDockContainer& container, QWidget* view, const QString& caption, int tabIconId)
{
    container.SetTabText(caption);
    container.SetTabIcon(tabIconId);
    container.SetDockCaption(caption);
    container.SetView(view);
    docker.SetView(container);
    // Comes last, when the container already has its caption, icon and view.
    docker.Create();
}

QIcon StripPicture(int bitmapId, int index)
{
    // One strip per bitmap and one icon per picture for the process: each picture is drawn once, and lists
    // that ask for it on every row share the icon.
    static std::map<int, std::shared_ptr<Win32xx::ImageStrip>> strips;
    static std::map<std::pair<int, int>, QIcon> icons;
    std::shared_ptr<Win32xx::ImageStrip>& strip = strips[bitmapId];
    if (!strip)
        strip = std::make_shared<Win32xx::ImageStrip>(bitmapId, kPictureSize, kMaskColour);
    // Checked before the icon map is touched, so an index outside the strip adds no entry.
    if (index < 0 || index >= strip->Count())
        return {};
    QIcon& icon = icons[{bitmapId, index}];
    if (icon.isNull())
        icon = Win32xx::ImageStrip::Icon(strip, index);
    return icon;
}

void AddToolButtons(QToolBar& bar, std::initializer_list<ToolButton> buttons, const std::function<void(int id)>& run, int bitmapId)
{
    // Counts buttons, not list entries: in button, separator, button, the last one gets picture 1.
    int picture = 0;
    for (const ToolButton& button : buttons) {
        if (button.id == 0) {
            bar.addSeparator();
            continue;
        }
        QAction* action = bar.addAction(QString::fromUtf8(button.text));
        if (bitmapId != 0)
            action->setIcon(StripPicture(bitmapId, picture++));
        action->setToolTip(QString::fromUtf8(button.tip != nullptr ? button.tip : button.text));
        action->setData(button.id);
        action->setCheckable(button.checked);
        // Has to follow setCheckable(), as an action that is not checkable ignores it.
        action->setChecked(button.checked);
        // The function and the id are copied because the button list may be gone when the action
        // fires. With the bar as context, the connection ends with it.
        QObject::connect(action, &QAction::triggered, &bar, [run, id = button.id] { run(id); });
    }
}

namespace {

int LibraryBox(QWidget* owner, const QString& text, Platform::MessageButtons buttons)
{
    Platform::MessageBoxRequest request;
    request.owner = owner;
    request.text = text;
    request.caption = QStringLiteral("Quilldex");
    request.buttons = buttons;
    request.icon = Platform::MessageIcon::Information;
    return Platform::ShowMessageBox(request);
}

} // namespace

bool Ask(QWidget* owner, const QString& question)
{
    // Any result other than Yes counts as No.
    return LibraryBox(owner, question, Platform::MessageButtons::YesNo) == Platform::IdYes;
}

void Tell(QWidget* owner, const QString& text)
{
    LibraryBox(owner, text, Platform::MessageButtons::Ok);
}

} // namespace PanelPage
