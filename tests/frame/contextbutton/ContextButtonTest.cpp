// The context button: the wheel scrolls the text under it, leaving it hides it.
#include "frame/contextbutton/ContextButton.h"
#include "tests/support/ViewOnDocument.h"

#include <QCoreApplication>
#include <QWheelEvent>
#include <string>

namespace {

using Sci = QsciScintillaBase;

// The fixture fills the view with 300 short lines, so that there is text left to scroll, and shows
// the button over its top left corner. The tests then send the button one event directly.
class ContextButton : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        std::string text;
        for (int i = 0; i < 300; ++i)
            text += "line " + std::to_string(i) + "\n";
        view.SendEditor(Sci::SCI_SETTEXT, 0, text.c_str());
        view.show();
        button.ShowAt(&view, view.viewport()->mapToGlobal(QPoint(20, 20)));
    }

    CContextBtnDlg button;
};

TEST_F(ContextButton, TheWheelHidesItAndScrollsTheText)
{
    ASSERT_TRUE(button.isVisible());
    const QPointF inside(5, 4);
    // An angle delta of -360 is three notches of 120 towards the user, so the first visible line
    // must move down from 0.
    QWheelEvent wheel(inside, button.mapToGlobal(inside), QPoint(), QPoint(0, -360), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&button, &wheel);
    EXPECT_FALSE(button.isVisible());
    EXPECT_GT(view.SendEditor(Sci::SCI_GETFIRSTVISIBLELINE), 0);
}

TEST_F(ContextButton, LeavingItHidesIt)
{
    // Sent by hand, the event does not depend on where the real pointer stands.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.isVisible());
    EXPECT_FALSE(button.IsHovered());
}

} // namespace
