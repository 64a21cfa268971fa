// Edit controls: the commands a parent receives for each input, the saved selection and the filter box.
#include "controls/IconEditCtrl.h"
#include "tests/support/UiWait.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include <gtest/gtest.h>

namespace {
// A parent window that records the commands its edit controls send, in order.
struct EditHost {
    QWidget window;
    // Declared after the window, so it is destroyed before its parent, which would otherwise
    // delete a member.
    CIconEditCtrl edit{&window};
    std::vector<int> commands;
    EditHost()
    {
        // The recorder is connected after Create, so anything sent during creation is not counted.
        // The lambda holds this, so a host must stay where it was built.
        edit.Create();
        QObject::connect(&edit, &CMyEditCtrl::Command, [this](int code) { commands.push_back(code); });
    }
};

// The event has key code 0 and only a text, so a control that looks at key codes sees no special
// key. This is how a '\r' character is kept apart from the Return key.
void TypeChar(QWidget* target, QChar c)
{
    QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
    QApplication::sendEvent(target, &press);
}
} // namespace

// Checks the exact list of commands, so a missing, extra or swapped one fails the case.
TEST(EditControls, EachInputSendsItsCommandsInOrder)
{
    constexpr int change = CMyEditCtrl::kTextChanged;
    constexpr int enter = CMyEditCtrl::kEnterPressed;
    constexpr int icon = CIconEditCtrl::kIconClicked;
    struct Case {
        const char* name;
        QString before;
        std::function<void(CIconEditCtrl&)> input;
        std::vector<int> commands;
        QString after;
    };
    // Silence covers setText but not typing. A click on the icon clears the text first, so the
    // change comes before the icon command; with nothing to clear, the icon command comes alone.
    const std::vector<Case> cases = {
        {"one typed character", "ab", [](CIconEditCtrl& e) { TypeChar(&e, 'x'); }, {change}, "abx"},
        {"a paste", "ab",
         [](CIconEditCtrl& e) {
             QGuiApplication::clipboard()->setText("pq");
             e.paste();
         },
         {change}, "abpq"},
        {"setText while silent", "ab",
         [](CIconEditCtrl& e) {
             e.SetSilent(true);
             e.setText("cd");
         },
         {}, "cd"},
        {"typing while silent", "ab",
         [](CIconEditCtrl& e) {
             e.SetSilent(true);
             TypeChar(&e, 'x');
         },
         {change}, "abx"},
        {"Return", "ab", [](CIconEditCtrl& e) { UiWait::SendKey(&e, Qt::Key_Return); }, {enter}, "ab"},
        {"carriage return character", "ab", [](CIconEditCtrl& e) { TypeChar(&e, '\r'); }, {}, "ab"},
        {"icon click with text", "ab", [](CIconEditCtrl& e) { e.GetIconAction()->trigger(); }, {change, icon}, ""},
        {"icon click while empty", "", [](CIconEditCtrl& e) { e.GetIconAction()->trigger(); }, {icon}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, since some inputs leave the control silent.
        EditHost host;
        // The starting text is set in silence, so it adds no command to the list under test.
        host.edit.SetSilent(true);
        host.edit.setText(c.before);
        host.edit.SetSilent(false);
        // The caret goes behind the text so that input is appended: "ab" and x give "abx".
        host.edit.setCursorPosition(int(c.before.size()));
        c.input(host.edit);
        EXPECT_EQ(host.commands, c.commands);
        EXPECT_EQ(host.edit.text(), c.after);
        // The clear icon follows the text: shown when there is some, otherwise not.
        EXPECT_EQ(host.edit.IsShowingClear(), !c.after.isEmpty());
    }
}

// Qt passes a key event that a widget does not accept on to its parent, and QDialog answers Return
// by clicking its default button. One key press must therefore count in exactly one of the two
// places.
TEST(EditControls, ReturnInADialogGoesToTheDialogUnlessTheControlWantsIt)
{
    for (bool wantReturn : {false, true}) {
        SCOPED_TRACE(wantReturn);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        // The layout makes the dialog the parent of both widgets, so the dialog deletes them.
        auto* edit = new CMyEditCtrl;
        auto* ok = new QPushButton("OK");
        layout->addWidget(edit);
        layout->addWidget(ok);
        ok->setDefault(true);
        int clicks = 0;
        QObject::connect(ok, &QPushButton::clicked, [&] { ++clicks; });
        dialog.show();
        edit->SetWantReturn(wantReturn);
        int enters = 0;
        QObject::connect(edit, &CMyEditCtrl::Command, [&](int code) { enters += code == CMyEditCtrl::kEnterPressed; });
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        EXPECT_EQ(enters, wantReturn ? 1 : 0);
        EXPECT_EQ(clicks, wantReturn ? 0 : 1);
    }
}

TEST(EditControls, InsertTextReplacesTheSelectionSavedAtFocusLoss)
{
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* edit = new CMyEditCtrl;
    auto* other = new CMyEditCtrl;
    layout->addWidget(edit);
    layout->addWidget(other);
    window.show();
    edit->setText("hello world");

    // Never lost the focus: inserts at 0.
    EXPECT_EQ(edit->InsertText("[x]"), 3);
    // The return value 3 is the caret behind the three inserted characters, counted from 0.
    EXPECT_EQ(edit->text(), "[x]hello world");

    edit->setText("hello world");
    edit->activateWindow();
    edit->setFocus();
    // Focus may arrive later than setFocus returns. Without real focus there is no loss to save a
    // selection at, so the test stops here if it fails.
    ASSERT_TRUE(UiWait::Until([&] { return edit->hasFocus(); }));
    // Five characters from position 6 are "world", which gives the saved range 6 to 11.
    edit->setSelection(6, 5);
    other->setFocus();
    ASSERT_TRUE(UiWait::Until([&] { return other->hasFocus(); }));
    int start = -1;
    int end = -1;
    edit->GetSavedSelection(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);

    // A given length sets the caret; the saved range is replaced again by a second call.
    EXPECT_EQ(edit->InsertText("there", 2), 8);
    // The length 2 limits the caret, not the text: all of "there" goes in, and the caret stands at
    // 6 + 2 = 8. The saved range is still 6 to 11.
    EXPECT_EQ(edit->text(), "hello there");
    EXPECT_EQ(edit->cursorPosition(), 8);
    edit->GetSavedSelection(start, end);
    EXPECT_EQ(start, 6);
    EXPECT_EQ(end, 11);
}
