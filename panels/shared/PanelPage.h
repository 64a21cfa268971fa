// Pieces the program's own panels share: putting a view under its caption in a docker, a toolbar of
// command buttons, and the code library's plain message boxes.
#pragma once

#include <QIcon>
#include <QString>

#include <functional>
#include <initializer_list>

class CMyDockContainer;
class CMyDocker;
class QToolBar;
class QWidget;

namespace PanelPage {

// Puts the view into the container under the caption (tab text and caption) and its tab icon resource,
// and creates the docker.
void Install(CMyDocker& docker, CMyDockContainer& container, QWidget* view, const QString& caption, int tabIconId);

struct ToolButton {
    int id;           // 0 for a separator
    const char* text;
    const char* tip;  // the tooltip; the text when null
    bool checked = false; // a checkable button, checked at first
};
// Adds the buttons (each with its id as its action's data); a press runs the command with the id. With a
// bitmap strip, the buttons take its pictures in their order (separators take none) and show only them.
void AddToolButtons(QToolBar& bar, std::initializer_list<ToolButton> buttons, const std::function<void(int id)>& run,
                    int bitmapId = 0);
// A 16-pixel picture of a bitmap strip (null where there is none), drawn when first shown.
QIcon StripPicture(int bitmapId, int index);

// A plain box owned by the window, captioned "Quilldex", with the information icon: a question with
// Yes and No (true for Yes), or a notice.
bool Ask(QWidget* owner, const QString& question);
void Tell(QWidget* owner, const QString& text);

} // namespace PanelPage
