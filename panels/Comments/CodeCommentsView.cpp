// The Comments pad.
#include "panels/Comments/CodeCommentsView.h"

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
    QAction* copy = menu.addAction(QStringLiteral("Copy"));
    QAction* cut = menu.addAction(QStringLiteral("Cut"));
    QAction* paste = menu.addAction(QStringLiteral("Paste"));
    menu.addSeparator();
    QAction* selectAll = menu.addAction(QStringLiteral("Select All"));
    QAction* clearAll = menu.addAction(QStringLiteral("Clear All"));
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
