// Go to offset: origins, hex and decimal entry, the range check and what the dialog keeps.
#include "editing/hex/HexGotoDlg.h"

#include "platform/hexview/HexControl.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

using Platform::HexControl;

// Fills in the go-to dialog through its widgets, calls OnOK and checks the cursor, the notices and
// the dialog result. The target is the typed offset added to the beginning or the cursor, or taken
// off the data length for the end, and it must lie between 0 and that length, both included.
// Otherwise the cursor stays, a notice appears and the dialog remains open. The choices live in
// HexGotoState::Global(), which later dialogs and RepeatHexGoto read, so the tests reset it.
struct GotoCase {
    const char* name;
    int origin;
    bool hex;
    const char* text;
    quint64 cursor;
    bool ok;
    quint64 target;
};

TEST(HexGotoDlg, GoesToTheOffsetOrSaysItIsOutOfRange)
{
    using D = CHexGotoDlg;
    // The data is 100 bytes long. Hex 3d from cursor 40 gives 40 + 61 = 101, one too far, and -41
    // gives -1, one too low. From the end, hex 10 gives 100 - 16 = 84. Huge numbers must fail and
    // not wrap round into the valid range.
    const GotoCase cases[] = {
        {"hex from the beginning", D::IdBeginning, true, "1f", 0, true, 0x1F},
        {"hex with 0x", D::IdBeginning, true, "0x20", 5, true, 0x20},
        {"decimal from the beginning", D::IdBeginning, false, "31", 0, true, 31},
        {"decimal stops at the first non-digit", D::IdBeginning, false, "12abc", 0, true, 12},
        {"the data length itself", D::IdBeginning, false, "100", 0, true, 100},
        {"past the end", D::IdBeginning, false, "101", 7, false, 7},
        {"from the cursor", D::IdCursor, false, "10", 40, true, 50},
        {"back from the cursor", D::IdCursor, false, "-10", 40, true, 30},
        {"before the start from the cursor", D::IdCursor, false, "-41", 40, false, 40},
        {"from the cursor past the end", D::IdCursor, true, "3d", 40, false, 40},
        {"from the end", D::IdEnd, true, "10", 0, true, 100 - 16},
        {"from the end by the length", D::IdEnd, false, "100", 50, true, 0},
        {"from the end by more than the length", D::IdEnd, false, "101", 50, false, 50},
        {"a huge decimal", D::IdBeginning, false, "99999999999999999999999999", 3, false, 3},
        {"a huge hex", D::IdEnd, true, "ffffffffffffffffffff", 3, false, 3},
    };
    HexGotoState::Global() = HexGotoState();
    for (const GotoCase& c : cases) {
        SCOPED_TRACE(c.name);
        HexControl control;
        control.SetBytes(QByteArray(100, 'x'));
        control.SetCursorPos(c.cursor);
        CHexGotoDlg dialog(CHexGotoDlg::kResourceId, &control);
        QStringList notices;
        dialog.SetNotice([&notices](const QString& text) { notices << text; });
        dialog.Create();
        // The state carries over from row to row, so each row sets the origin, the base and the
        // text itself.
        qobject_cast<QRadioButton*>(dialog.GetDlgItem(c.origin))->setChecked(true);
        qobject_cast<QCheckBox*>(dialog.GetDlgItem(D::IdHexOffset))->setChecked(c.hex);
        // The text goes in after the base, because switching the base can rewrite what is in the
        // box.
        qobject_cast<QLineEdit*>(dialog.GetDlgItem(D::IdOffset))->setText(QString::fromUtf8(c.text));
        dialog.OnOK();
        EXPECT_EQ(control.GetCursorPos(), c.target);
        // Going to an offset places the cursor without selecting anything.
        EXPECT_EQ(control.GetSelLength(), 0u);
        EXPECT_EQ(notices, c.ok ? QStringList() : QStringList{"Out of range!"});
        // A QDialog's result is 0 until it ends, so 0 shows that a refused offset left the dialog
        // open.
        EXPECT_EQ(dialog.result(), c.ok ? int(Win32xx::IDOK) : 0) << "the dialog ends only in range";
    }
}

TEST(HexGotoDlg, KeepsItsChoicesAndConvertsBetweenBases)
{
    HexGotoState::Global() = HexGotoState();
    HexControl control;
    control.SetBytes(QByteArray(0x300, 'x'));
    control.SetCursorPos(0x100);
    {
        // The inner block destroys this dialog before the next one is created, so what the second
        // one shows can only come from the kept state.
        CHexGotoDlg dialog(CHexGotoDlg::kResourceId, &control);
        dialog.Create();
        qobject_cast<QRadioButton*>(dialog.GetDlgItem(CHexGotoDlg::IdCursor))->setChecked(true);
        auto* edit = qobject_cast<QLineEdit*>(dialog.GetDlgItem(CHexGotoDlg::IdOffset));
        auto* hex = qobject_cast<QCheckBox*>(dialog.GetDlgItem(CHexGotoDlg::IdHexOffset));
        ASSERT_TRUE(hex->isChecked());
        edit->setText(QStringLiteral("ff"));
        // Each click on the box converts the number in the edit: ff to 255 and back again.
        hex->click();
        EXPECT_EQ(edit->text(), QStringLiteral("255"));
        hex->click();
        EXPECT_EQ(edit->text(), QStringLiteral("ff"));
        dialog.OnOK();
        // From the cursor: 0x100 + 0xFF = 0x1FF.
        EXPECT_EQ(control.GetCursorPos(), 0x1FFu);
    }
    CHexGotoDlg again(CHexGotoDlg::kResourceId, &control);
    again.Create();
    EXPECT_TRUE(qobject_cast<QRadioButton*>(again.GetDlgItem(CHexGotoDlg::IdCursor))->isChecked());
    EXPECT_FALSE(qobject_cast<QRadioButton*>(again.GetDlgItem(CHexGotoDlg::IdBeginning))->isChecked());
    EXPECT_EQ(qobject_cast<QLineEdit*>(again.GetDlgItem(CHexGotoDlg::IdOffset))->text(), QStringLiteral("ff"));
    // The kept go-to applied again, from the new cursor.
    EXPECT_TRUE(RepeatHexGoto(control));
    // The same offset is added once more: 0x1FF + 0xFF = 0x2FE.
    EXPECT_EQ(control.GetCursorPos(), 0x2FEu);
    // Another step would reach 0x3FD, beyond the length 0x300, so it is refused and the cursor
    // stays.
    EXPECT_FALSE(RepeatHexGoto(control));
    EXPECT_EQ(control.GetCursorPos(), 0x2FEu);
    HexGotoState::Global() = HexGotoState();
}

} // namespace
