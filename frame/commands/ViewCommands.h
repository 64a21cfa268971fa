// The View menu's switches (bars, invisible characters, spelling marks, wrap, folds), the line-ending
// conversion and the character-set and number dialogs.
#pragma once

#include "frame/commands/CommandViews.h"

#include <QString>

#include <functional>

class CommandRouter;
class QWidget;

struct ViewCommandHooks {
    // Shows or hides the toolbars and the status bar as the settings say.
    std::function<void()> applyBars;
    // Shows (docks) or closes the locator strip as the setting and the open documents say.
    std::function<void()> showLocator;
    // Reads the document's file again in the character set, asking first when it has unsaved changes;
    // false when it was not reloaded.
    std::function<bool(CDocument& doc, const QString& charset)> reload;
    // true, once the user is told why, when the document has no file to read again.
    std::function<bool(const CDocument& doc)> reloadRefused;
    // After the document's character set or line ends changed.
    std::function<void()> updateStatusBar;
    QWidget* dialogOwner = nullptr;
};

void RegisterViewCommands(CommandRouter& router, const CommandViews& views, ViewCommandHooks hooks);

namespace ViewCommands {
// The character-set dialog over the active document: the chosen set reloads it. Returns 1.
int ChangeCharset(const CommandViews& views, const ViewCommandHooks& hooks);
} // namespace ViewCommands
