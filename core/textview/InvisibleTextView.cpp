// The hidden view's lifetime: made after the QApplication, never shown.
#include "core/textview/InvisibleTextView.h"

#include "core/textview/HiddenTextView.h"

CInvisibleTextView* HiddenTextView = nullptr;

void CreateHiddenTextView(QWidget* parent)
{
    if (HiddenTextView != nullptr) {
        if (parent != nullptr && HiddenTextView->parentWidget() != parent)
            HiddenTextView->setParent(parent);
        HiddenTextView->hide();
        return;
    }
    HiddenTextView = new CInvisibleTextView;
    HiddenTextView->Create(parent);
    HiddenTextView->hide();
}

void DestroyHiddenTextView()
{
    delete HiddenTextView;
    HiddenTextView = nullptr;
}
