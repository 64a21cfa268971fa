// The hex control offscreen: typing in both panes, selection and its signals, 64-bit scrolling.
#include "platform/hexview/HexControl.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTemporaryDir>

#include <vector>

namespace {

using Platform::HexControl;

// Drives the hex control without a user: key events are built by hand and sent straight to the
// widget, and its bytes, cursor, selection, signals and last error are read back. Delivery through
// sendEvent is synchronous, so a check may follow a key press at once. Small in-memory data serves
// the editing, clipboard and search tests, while temporary files serve the ones about a shrinking
// file and about offsets beyond 32 bits.
void Press(QWidget* target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
    QApplication::sendEvent(target, &press);
}

// Sends one event per character with key code 0, so the control has just the event's text and the
// modifiers to go by.
void Type(QWidget* target, const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    for (QChar c : text)
        Press(target, 0, modifiers, QString(c));
}

// One typing run on the bytes "xyz". Pane 0 is the hex pane and pane 1 the character pane; start
// and cursor are byte offsets before and after typing. held comes last with a default so that rows
// without a modifier can leave it out.
struct KeyScript {
    const char* name;
    bool insert;
    int pane;
    quint64 start;
    QString typed;
    QByteArray expected;
    quint64 cursor;
    Qt::KeyboardModifiers held = Qt::NoModifier;
};

TEST(HexControl, TypingInTheHexAndCharacterPanes)
{
    // A hex digit changes half a byte: "6" typed on z, 0x7A, gives 0x6A, which is j, and the
    // cursor stays at 2 until the second digit. "4f" in insert mode adds the single byte O, and
    // "21" at offset 3 appends "!" and moves the cursor to 4.
    const KeyScript scripts[] = {
        {"hex digits overwrite", false, 0, 0, "4142", "ABz", 2},
        {"hex digits insert a byte per pair", true, 0, 1, "4f", "xOyz", 2},
        {"a high nibble alone keeps the low one", false, 0, 2, "6", "xyj", 2},
        {"past the end the data grows", false, 0, 3, "21", "xyz!", 4},
        {"letters in the hex pane that are no digits are ignored", false, 0, 0, "gq", "xyz", 0},
        {"characters overwrite", false, 1, 1, "AB", "xAB", 3},
        {"characters insert", true, 1, 0, "#", "#xyz", 1},
        // A character with Alt, Ctrl or Meta is the key of a menu or a command, never a byte.
        {"Alt with a digit in the hex pane", false, 0, 0, "4a", "xyz", 0, Qt::AltModifier},
        {"Alt with a character", true, 1, 0, "#q", "xyz", 0, Qt::AltModifier},
        {"Alt and Shift with a character", false, 1, 0, "Q", "xyz", 0, Qt::AltModifier | Qt::ShiftModifier},
        {"Ctrl with a digit", false, 0, 0, "4", "xyz", 0, Qt::ControlModifier},
        {"Meta with a character", false, 1, 0, "q", "xyz", 0, Qt::MetaModifier},
    };
    for (const KeyScript& s : scripts) {
        SCOPED_TRACE(s.name);
        HexControl control;
        control.resize(600, 200);
        control.SetBytes("xyz");
        control.SetInsertMode(s.insert);
        control.SetCurrentEditPane(s.pane);
        control.SetCursorPos(s.start);
        int changed = 0;
        // Connected after SetBytes, so that loading the bytes is not counted as a change.
        QObject::connect(&control, &HexControl::dataChanged, [&] { ++changed; });
        Type(&control, s.typed, s.held);
        EXPECT_EQ(control.GetData(0, 100), s.expected);
        EXPECT_EQ(control.GetCursorPos(), s.cursor);
        // Ignored keys must not emit dataChanged or set the modified status; scripts that alter
        // the bytes must do both.
        EXPECT_EQ(changed == 0, s.expected == "xyz");
        EXPECT_EQ(control.GetModifiedStatus(), s.expected != "xyz");
    }
}

TEST(HexControl, KeysMoveSelectEraseAndUndo)
{
    HexControl control;
    control.resize(600, 200);
    control.SetBytes(QByteArray("0123456789abcdefghij"));
    int moved = 0, selected = 0, modes = 0;
    quint64 selecting = 0;
    QObject::connect(&control, &HexControl::cursorMoved, [&] { ++moved; });
    QObject::connect(&control, &HexControl::selectionChanged, [&] { ++selected; });
    QObject::connect(&control, &HexControl::selecting, [&](quint64 length) { selecting = length; });
    QObject::connect(&control, &HexControl::insertModeChanged, [&] { ++modes; });

    // A row holds 16 bytes here, so Down goes from offset 0 to 16, the g.
    Press(&control, Qt::Key_Down);
    EXPECT_EQ(control.GetCursorPos(), 16u);
    EXPECT_EQ(moved, 1);
    Press(&control, Qt::Key_Right, Qt::ShiftModifier);
    Press(&control, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_EQ(control.GetSelStart(), 16u);
    EXPECT_EQ(control.GetSelEnd(), 18u);
    EXPECT_EQ(selected, 2);
    EXPECT_EQ(selecting, 2u);
    // The selection 16 to 18 covers "gh"; erasing it leaves 18 bytes with the cursor at 16, where
    // the Backspace below takes the f at offset 15.
    Press(&control, Qt::Key_Delete);
    EXPECT_EQ(control.GetData(0, 100), "0123456789abcdefij");
    EXPECT_EQ(control.GetSelLength(), 0u);

    Press(&control, Qt::Key_Insert);
    EXPECT_TRUE(control.GetInsertMode());
    EXPECT_EQ(modes, 1);
    Press(&control, Qt::Key_Backspace);
    EXPECT_EQ(control.GetData(0, 100), "0123456789abcdeij");
    Press(&control, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(control.GetCursorPos(), 17u);

    // Delete and Backspace are the two undo steps. Cursor moves and the switch to insert mode add
    // none, so a third Undo fails.
    ASSERT_TRUE(control.Undo());
    ASSERT_TRUE(control.Undo());
    EXPECT_EQ(control.GetData(0, 100), "0123456789abcdefghij");
    EXPECT_FALSE(control.Undo());
    EXPECT_EQ(control.GetLastError(), Platform::HexError::NothingToUndo);
    EXPECT_TRUE(control.Redo());

    // A start beyond the data is refused, while a selection that merely runs too far is cut off at
    // the end.
    EXPECT_FALSE(control.SetSel(50, 1));
    EXPECT_TRUE(control.SetSel(2, 100));
    EXPECT_EQ(control.GetSelEnd(), control.GetFileLength());
}

TEST(HexControl, CopyAndPasteCarryTheRawBytes)
{
    HexControl control;
    // The explicit size is needed because the data begins with a zero byte, at which a plain C
    // string would end.
    control.SetBytes(QByteArray("\x00\x01zz", 4));
    EXPECT_FALSE(control.CBCopy());
    EXPECT_EQ(control.GetLastError(), Platform::HexError::NoSelection);
    ASSERT_TRUE(control.SetSel(0, 2));
    ASSERT_TRUE(control.CBCopy());
    control.SetInsertMode(true);
    control.SetCursorPos(4);
    ASSERT_TRUE(control.CBPaste());
    EXPECT_EQ(control.GetData(0, 100), QByteArray("\x00\x01zz\x00\x01", 6));
    EXPECT_EQ(control.GetCursorPos(), 6u);
}

// Another program cuts the open file: the view still paints, and cutting the lost bytes fails with a
// message and erases nothing.
TEST(HexControl, CuttingBytesAnotherProgramRemovedFromTheFileErasesNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("cut.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_EQ(file.write(QByteArray(256, 'a')), 256);
    // Without the flush the bytes could still sit in QFile's buffer when the control opens the
    // file.
    file.flush();
    HexControl control;
    control.resize(300, 200);
    ASSERT_TRUE(control.OpenFile(path, false));
    ASSERT_TRUE(file.resize(16));
    EXPECT_FALSE(control.grab().isNull());
    // Starts within the 16 bytes that remain and reaches into the lost ones, so a cut that took
    // what it could would show up as a change.
    ASSERT_TRUE(control.SetSel(8, 32));
    EXPECT_FALSE(control.CBCut());
    EXPECT_EQ(control.GetLastError(), Platform::HexError::Truncated);
    // The control keeps the length it had at opening, though the file now has 16 bytes.
    EXPECT_EQ(control.GetFileLength(), 256u);
    EXPECT_EQ(control.GetData(0, 16), QByteArray(16, 'a'));
}

// A sparse file far past 4 GiB: the view reaches its end with keys and with the scroll bar.
TEST(HexControl, ScrollsOverSixGibibytes)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("sparse.bin"));
    {
        // The inner block closes the file, so the tail is written out before the control opens it.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The shift has to be done in 64 bits, as 6 << 30 does not fit an int.
        ASSERT_TRUE(file.resize(qint64(6) << 30));
        ASSERT_TRUE(file.seek((qint64(6) << 30) - 4));
        file.write("tail");
    }
    // At 16 bytes a row there are 402653184 rows, which fit the scroll bar's int range. At 1 byte
    // a row there are 6442450944, more than an int holds, so a bar step has to stand for several
    // rows.
    for (int width : {16, 1}) {
        SCOPED_TRACE(width);
        HexControl control;
        control.resize(120, 300);
        control.show();
        control.SetLogicalWidth(width);
        ASSERT_TRUE(control.OpenFile(path, true));
        const quint64 length = control.GetFileLength();
        ASSERT_EQ(length, quint64(6) << 30);
        Press(&control, Qt::Key_End, Qt::ControlModifier);
        EXPECT_EQ(control.GetCursorPos(), length);
        QScrollBar* bar = control.verticalScrollBar();
        EXPECT_EQ(bar->value(), bar->maximum());
        // Dragging the bar halfway shows the middle rows, wherever the bar's int range ends.
        bar->setValue(bar->maximum() / 2);
        control.ScrollToOffset(length);
        EXPECT_EQ(bar->value(), bar->maximum());
        // A row that no bar step stands for stays in view when the view scrolls sideways.
        control.SetCursorPos(length / 3 + 5);
        // Read after the cursor has moved, as that may scroll the view; the sideways scroll must
        // then keep this exact row and not round it to a bar step.
        const quint64 top = control.TopRow();
        control.horizontalScrollBar()->setValue(control.horizontalScrollBar()->maximum());
        EXPECT_EQ(control.TopRow(), top);
        bar->setValue(0);
        EXPECT_EQ(control.TopRow(), 0u);
        Press(&control, Qt::Key_Home, Qt::ControlModifier);
        EXPECT_EQ(control.GetCursorPos(), 0u);
        // Ten bytes are asked for but four are left before the end, so the result is shorter.
        EXPECT_EQ(control.GetData(length - 4, 10), "tail");
    }
}

TEST(HexControl, FindLeavesThePositionAloneWhenNothingIsFound)
{
    HexControl control;
    control.SetBytes("abcabc");
    control.InitFind("bc", false, true);
    // position is both the start and the result. "bc" lies at offsets 1 and 4; the search from the
    // end, 6, writes 4 into it, while a failed one must leave the 3 as it was.
    quint64 position = 6;
    ASSERT_TRUE(control.FindFromPos(position, 2, false));
    EXPECT_EQ(position, 4u);
    position = 3;
    EXPECT_FALSE(control.FindFromPos(position, 3, false));
    EXPECT_EQ(position, 3u);
}

// Writes a picture of the control to look at: QUILLDEX_SCREEN_DIR names the folder.
TEST(HexControl, DISABLED_Screenshot)
{
    // The DISABLED_ prefix keeps googletest from running this unless disabled tests are asked for.
    HexControl control;
    control.resize(720, 260);
    QByteArray bytes;
    for (int i = 0; i < 300; ++i)
        bytes += char(i * 13 % 256);
    // The text is 22 bytes long, as is the range it replaces, so the data stays at 300 bytes.
    bytes.replace(32, 22, "Quilldex hex control!\n");
    control.SetBytes(bytes);
    control.SetSel(40, 20);
    control.show();
    control.setFocus();
    const QString folder = qEnvironmentVariable("QUILLDEX_SCREEN_DIR", QStringLiteral("."));
    EXPECT_TRUE(control.grab().save(folder + QStringLiteral("/hexcontrol.png")));
    control.SetStyle(HexControl::StyleByteFormatMask | HexControl::StyleLowerCase | HexControl::StyleDecimalOffsets,
                     0x40 | HexControl::StyleLowerCase | HexControl::StyleDecimalOffsets);
    control.SetLogicalWidth(8);
    EXPECT_TRUE(control.grab().save(folder + QStringLiteral("/hexcontrol-octal.png")));
}

} // namespace
