// The Comments pad.
#include "panels/Comments/CodeCommentsView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "platform/Win32xx/Resource.h"

#include <QMenu>

namespace {
// Sets up a Scintilla text pad with a context menu of its own. Its options are laid over those of
// the base view, and notifications are answered here without reaching the base class. Menu choices
// act directly on this pad's text; the main window's commands only lend their icons.
constexpr int kSelectAllIcon = 280;
constexpr int kClearAllIcon = 1448;
} // namespace

CCodeCommentsView::CCodeCommentsView(QWidget* parent) : CSimpleEditView(parent) {}

void CCodeCommentsView::ApplyEditorOptions()
{
    // The base options come first so that the settings below override them.
    CSimpleEditView::ApplyEditorOptions();
    Calls().SetCodePage(SC_CP_UTF8);
    // Turns off Scintilla's built-in menu, leaving ShowContextMenu as the pad's menu.
    Calls().UsePopUp(0);
    // With no undo history collected, a cut, a paste or Clear All cannot be undone.
    Calls().SetUndoCollection(false);
    Calls().SetCaretLineVisible(true);
    // Width 0 hides the caret; the highlighted caret line shows the position instead.
    Calls().SetCaretWidth(0);
    ShowMargin(2, true);
    ShowMargin(0, false);
    ShowMargin(1, false);
}

sptr_t CCodeCommentsView::OnNotifyReflect(SCNotification&)
{
    return 1;
}

void CCodeCommentsView::ClearAll()
{
    Calls().ClearAll();
}

void CCodeCommentsView::ShowContextMenu(const QPoint& globalPos)
{
    QMenu menu(this);
    // Equal ends mean an empty selection, for which Copy and Cut are disabled below.
    const bool selected = Calls().SelectionStart() != Calls().SelectionEnd();
    // Each item with its command's own picture from the main window; a command that has none there
    // shows the pad's own picture of it.
    const auto add = [&menu](const char* text, int id, int ownIcon = -1) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        const QAction* command = Services::Frame().GetCommandAction(id);
        if (command != nullptr && !command->icon().isNull())
            action->setIcon(command->icon());
        else if (ownIcon >= 0)
            action->setIcon(Win32xx::LoadIconResource(ownIcon));
        return action;
    };
    using namespace CommandId;
    QAction* copy = add("Copy", Copy);
    QAction* cut = add("Cut", Cut);
    QAction* paste = add("Paste", Paste);
    menu.addSeparator();
    QAction* selectAll = add("Select All", SelectAll, kSelectAllIcon);
    QAction* clearAll = add("Clear All", OutputClearAll, kClearAllIcon);
    copy->setEnabled(selected);
    cut->setEnabled(selected);
    // A dismissed menu returns null, which matches none of the actions.
    QAction* chosen = menu.exec(globalPos);
    if (chosen == copy)
        Calls().Copy();
    else if (chosen == cut)
        Calls().Cut();
    else if (chosen == paste)
        Calls().Paste();
    else if (chosen == selectAll)
        Calls().SelectAll();
    else if (chosen == clearAll)
        ClearAll();
}
