// The hidden view's lifetime: made after the QApplication, never shown; the editor engine meanwhile.
#include "core/textview/InvisibleTextView.h"

#include "core/textview/HiddenTextView.h"

// Keeps one hidden view for the process and installs it as the current editor engine. A repeated
// create call only moves the view to a new parent, while destroying it withdraws the engine before
// the view is deleted.
CInvisibleTextView* HiddenTextView = nullptr;

void CreateHiddenTextView(QWidget* parent)
{
    if (HiddenTextView == nullptr) {
        HiddenTextView = new CInvisibleTextView;
        HiddenTextView->Create(parent);
    } else if (parent != nullptr && HiddenTextView->parentWidget() != parent) {
        HiddenTextView->setParent(parent);
    }
    HiddenTextView->hide();
    IEditorEngine::SetCurrent(HiddenTextView);
}

void DestroyHiddenTextView()
{
    if (IEditorEngine::Current() == HiddenTextView)
        IEditorEngine::SetCurrent(nullptr);
    delete HiddenTextView;
    HiddenTextView = nullptr;
}
