// The Comments pad.
#include "panels/Comments/CodeCommentsView.h"

#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"

#include <QMenu>

CCodeCommentsView::CCodeCommentsView(QWidget* parent) : CSimpleEditView(parent) {}

void CCodeCommentsView::ApplyEditorOptions()
{
    CSimpleEditView::ApplyEditorOptions();
    Calls().SetCodePage(SC_CP_UTF8);
    Calls().UsePopUp(0);
    Calls().SetUndoCollection(false);
    Calls().SetCaretLineVisible(true);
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
    const bool selected = Calls().SelectionStart() != Calls().SelectionEnd();
    // Each item with its command's own picture from the main window.
    const auto add = [&menu](const char* text, int id) {
        QAction* action = menu.addAction(QString::fromLatin1(text));
        if (const QAction* command = Services::Frame().GetCommandAction(id))
            action->setIcon(command->icon());
        return action;
    };
    using namespace CommandId;
    QAction* copy = add("Copy", Copy);
    QAction* cut = add("Cut", Cut);
    QAction* paste = add("Paste", Paste);
    menu.addSeparator();
    QAction* selectAll = add("Select All", SelectAll);
    QAction* clearAll = add("Clear All", OutputClearAll);
    copy->setEnabled(selected);
    cut->setEnabled(selected);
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
