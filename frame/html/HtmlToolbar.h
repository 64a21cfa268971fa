// The HTML toolbar (bitmap 238) and the browser toolbar (bitmap 239): their buttons in order, their
// tips, the drop-down menus of their buttons, and the external-preview button's picture.
#pragma once

#include <QIcon>
#include <QString>

#include <functional>

class CMyToolBar;
class QAction;

// Gives the command's shared action.
using ActionOf = std::function<QAction*(int id)>;

// Fills the bars; each button is the command's shared action.
void SetupHtmlToolbar(CMyToolBar& bar, const ActionOf& action);
void SetupBrowserToolbar(CMyToolBar& bar, const ActionOf& action);
// The tip of an HTML or browser toolbar command; empty for other ids.
QString HtmlToolbarTip(int id);
// The external-preview button shows the first configured browser's picture, when there is one.
void UpdateHtmlToolbarIcon(QAction* previewInBrowser);
// The picture of a browser program, given by path or by a name on the search path.
QIcon BrowserIcon(const QString& browserPath);

class CDocument;
class CommandActions;
class MainToolBars;
// Puts the address box on the browser bar; its addresses go to the active document's shown preview.
void AddWebAddressBox(CMyToolBar& bar, std::function<CDocument*()> activeDocument);
// Sets up the main window's HTML and browser bars; the HTML bar starts a row of its own.
void SetupHtmlToolbars(MainToolBars& bars, CommandActions& actions, std::function<CDocument*()> activeDocument);
