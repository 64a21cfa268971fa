// The grid popups: cell numbering, keyboard moves, colour marking, table growth and what a choice inserts.
#include "controls/ColorPicker.h"
#include "controls/ColorPopup.h"
#include "controls/SymbolPopup.h"
#include "controls/TablePopup.h"
#include "controls/WebColorPopup.h"
#include "tests/support/ViewOnDocument.h"

#include <QPointer>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records the codes a signal carries.
struct CodeRecorder {
    // Takes a signal that carries one int. The connection holds this, so the recorder must stay in
    // place and outlive the last signal it is to receive.
    template <typename Sender, typename Signal>
    CodeRecorder(Sender* sender, Signal signal)
    {
        QObject::connect(sender, signal, [this](int code) { codes.push_back(code); });
    }
    std::vector<int> codes;
};

// Makes a popup and lays out its grid without showing it, which is enough to number cells and make
// a choice. Tests that do not end the selection delete the popup themselves.
template <typename Popup, typename... Args>
Popup* Laid(Args&&... args)
{
    auto* popup = new Popup(std::forward<Args>(args)...);
    popup->InitGrid();
    return popup;
}

TEST(GridPopupTest, CellNumbersWithAndWithoutTheSpecialCells)
{
    QPointer<CSymbolPopup> plain = Laid<CSymbolPopup>(nullptr);        // 140 cells, 10 a row, no special cells
    QPointer<CWebColorPopup> web = Laid<CWebColorPopup>(nullptr, "Default", "More...");  // 228 in 12 columns
    // The last cell is 13 * 10 + 9 = 139. Row 14 and column 10 are just outside, and -2 asks for a
    // bottom cell this popup does not have, so all three give -1.
    EXPECT_EQ(plain->CellIndex(13, 9), 139);
    EXPECT_EQ(plain->CellIndex(14, 0), -1);
    EXPECT_EQ(plain->CellIndex(0, 10), -1);
    EXPECT_EQ(plain->CellIndex(-2, 0), -1);
    EXPECT_EQ(plain->CellRow(-2), -1);
    // A special value in either place wins over the other number: -2 as the row gives the bottom
    // cell whatever the column, and -3 as the column gives the top one.
    EXPECT_EQ(web->CellIndex(-2, 5), CGridPopup::kBottomCell);
    EXPECT_EQ(web->CellIndex(0, -3), CGridPopup::kTopCell);
    // 25 = 2 * 12 + 1, so row 2, column 1.
    EXPECT_EQ(web->CellRow(25), 2);
    EXPECT_EQ(web->CellColumn(25), 1);
    // A special cell is its own row number, while 228, the first number past the grid, has no
    // column.
    EXPECT_EQ(web->CellRow(CGridPopup::kTopCell), CGridPopup::kTopCell);
    EXPECT_EQ(web->CellColumn(228), -1);
    delete plain;
    delete web;
}

// The keys walk a ring of top cell, grid and bottom cell, leaving out the special cells a popup
// lacks.
TEST(GridPopupTest, ArrowKeysWalkTheGridAndTheSpecialCells)
{
    constexpr int top = CGridPopup::kTopCell;
    constexpr int bottom = CGridPopup::kBottomCell;
    // 0: no special cells (140 in 10 columns); 1: bottom only (56 in 8); 2: both (228 in 12).
    const struct {
        int popup;
        int from;
        int key;
        // Vertical moves off the grid do not keep the column. Without special cells, 135 + 10 is
        // past 139, so Down goes to 0, and Up from 5 goes to 139. With 56 cells in 8 columns, 50 +
        // 8 is past 55, so Down reaches the bottom cell, and Up from there comes back to 55, not
        // 50.
        int to;
    } cases[] = {
        {0, 0, Qt::Key_Right, 1},     {0, 9, Qt::Key_Right, 10},    {0, 139, Qt::Key_Right, 0},
        {0, 0, Qt::Key_Left, 139},    {0, 10, Qt::Key_Left, 9},     {0, 135, Qt::Key_Down, 0},
        {0, 5, Qt::Key_Up, 139},      {0, -1, Qt::Key_Down, 0},     {1, 50, Qt::Key_Down, bottom},
        {1, bottom, Qt::Key_Down, 0}, {1, bottom, Qt::Key_Up, 55},  {1, 3, Qt::Key_Up, bottom},
        {1, 55, Qt::Key_Right, bottom}, {1, bottom, Qt::Key_Left, 55}, {2, 3, Qt::Key_Up, top},
        {2, top, Qt::Key_Up, bottom}, {2, top, Qt::Key_Down, 0},    {2, bottom, Qt::Key_Down, top},
        {2, bottom, Qt::Key_Right, top}, {2, 0, Qt::Key_Left, top}, {2, 227, Qt::Key_Down, bottom},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "popup " << c.popup << " from " << c.from << " key " << c.key);
        // The cast on the first branch gives the whole expression the base type, to which the
        // other two pointers convert.
        CGridPopup* popup = c.popup == 0   ? static_cast<CGridPopup*>(Laid<CSymbolPopup>(nullptr))
                            : c.popup == 1 ? Laid<CColorPopup>(0u, nullptr, QString(), "More...")
                                           : Laid<CWebColorPopup>(nullptr, "Default", "More...");
        // -1 leaves the popup as it was laid out, with no hot cell. The qualified call runs the
        // base class's version even where a popup overrides it.
        if (c.from != -1)
            popup->CGridPopup::SetHotCell(c.from);
        // KeyTarget is asked for the destination directly, so no key event or focus is involved.
        EXPECT_EQ(popup->KeyTarget(c.key), c.to);
        delete popup;
    }
}

TEST(GridPopupTest, TheColourOfTheOpenerIsMarked)
{
    const struct {
        // Red is in the low byte, so 0x00FFFF is full red and green, which is yellow.
        quint32 colour;
        QString defaultText;
        QString customText;
        // The custom colours follow the 40 named ones, so custom colour 13 is cell 53. A colour
        // found nowhere marks the bottom cell if there is one, otherwise nothing.
        int marked;
    } cases[] = {
        {0x00FFFF, {}, "More...", 26},   // "Yellow"
        {0x0000C8, {}, "More...", 40 + 13},  // a custom colour
        {0x123456, {}, "More...", CGridPopup::kBottomCell},
        {0x123456, {}, {}, -1},
        {CColorPopup::kDefaultColor, "Default", "More...", CGridPopup::kTopCell},
    };
    for (const auto& c : cases) {
        auto* popup = Laid<CColorPopup>(c.colour, nullptr, c.defaultText, c.customText);
        EXPECT_EQ(popup->MarkedCell(), c.marked) << std::hex << c.colour;
        delete popup;
    }
    EXPECT_EQ(CColorPopup::ColorName(26), "Yellow");
}

TEST(GridPopupTest, TheTableGrowsAtItsLastRowOrColumn)
{
    auto* popup = Laid<CTablePopup>(nullptr, "Cancel");
    // With no hot cell, the size line shows the cancel text.
    EXPECT_EQ(popup->SizeText(), "Cancel");
    // Row 2 and column 3 count from 0, so the text says 3 X 4. Column 3 is not the last of six,
    // and the width stays.
    popup->SetHotCell(popup->CellIndex(2, 3));
    EXPECT_EQ(popup->Columns(), 6);
    EXPECT_EQ(popup->SizeText(), "3 X 4 Table");
    // Column 5 is the last of six, so a seventh appears. Cell numbers depend on the width, which
    // is why each index is asked for anew: this one is 1 * 6 + 5 = 11, the next is 6 * 7 + 0 = 42.
    popup->SetHotCell(popup->CellIndex(1, 5));
    EXPECT_EQ(popup->Columns(), 7);
    EXPECT_EQ(popup->Rows(), 7);
    EXPECT_EQ(popup->Count(), 49);
    EXPECT_EQ(popup->SizeText(), "2 X 6 Table");
    // Row 6 is the last of seven, so an eighth is added.
    popup->SetHotCell(popup->CellIndex(6, 0));
    EXPECT_EQ(popup->Rows(), 8);
    delete popup;
}

class PopupInsertTest : public ViewOnDocument {
protected:
    // Sets the line-end mode, then the text, then the selection, because the positions refer to
    // the new text. A caret before the anchor makes a selection running backwards.
    void Prepare(int eolMode, const QString& text, sptr_t anchor, sptr_t caret)
    {
        view.SendEditor(QsciScintillaBase::SCI_SETEOLMODE, static_cast<uptr_t>(eolMode));
        view.SetText(text);
        view.SetSel(anchor, caret);
    }
};

TEST_F(PopupInsertTest, ATableGoesInWithTheDocumentsLineEndsAndTheCaretInTheFirstCell)
{
    const struct {
        int eolMode;
        QString eol;
        sptr_t anchor;
        sptr_t caret;
    } cases[] = {
        {QsciScintillaBase::SC_EOL_CRLF, "\r\n", 2, 2},
        {QsciScintillaBase::SC_EOL_LF, "\n", 2, 2},
        {QsciScintillaBase::SC_EOL_LF, "\n", 2, 4},   // a selection made left to right
        {QsciScintillaBase::SC_EOL_CRLF, "\r\n", 4, 2},
    };
    for (const auto& c : cases) {
        Prepare(c.eolMode, "abXYcd", c.anchor, c.caret);
        auto* popup = Laid<CTablePopup>(&view, "Cancel");
        // Row 1, column 1 chooses a table of two rows and two columns.
        popup->SetHotCell(popup->CellIndex(1, 1));
        popup->EndSelection(CGridPopup::kSelectionOk);
        const QString e = c.eol;
        const QString table = "<table>" + e + "<tr>" + e + "\t<td></td>" + e + "\t<td></td>" + e + "</tr>" + e +
                              "<tr>" + e + "\t<td></td>" + e + "\t<td></td>" + e + "</tr>" + e + "</table>";
        // An empty selection at 2 keeps "XY" behind the table; a selection from 2 to 4 loses it,
        // whichever way it was made.
        EXPECT_EQ(view.GetText().toStdString(), ("ab" + table + (c.anchor == c.caret ? "XYcd" : "cd")).toStdString());
        // Up to and including the first <td> there are 7 + 4 + 5 characters and two line ends. The
        // caret is therefore at 2 + 18 = 20 with LF and at 2 + 20 = 22 with CRLF.
        EXPECT_EQ(view.GetCaret(), 2 + ("<table>" + e + "<tr>" + e + "\t<td>").size());
    }
}

TEST_F(PopupInsertTest, ColoursAndSymbolsReplaceTheSelection)
{
    // Positions 7 to 10 are "red", so the semicolon must survive.
    Prepare(QsciScintillaBase::SC_EOL_LF, "color: red;", 7, 10);
    auto* web = Laid<CWebColorPopup>(&view, "Default", "More...");
    // The stored colour has its bytes the other way round from the inserted text: 0x2C2116 is red
    // 16, green 21, blue 2C, hence #16212c.
    CustomColors()[0] = 0x2C2116;
    web->SetHotCell(216);  // the first custom cell
    web->EndSelection(CGridPopup::kSelectionOk);
    EXPECT_EQ(view.GetText(), "color: #16212c;");

    Prepare(QsciScintillaBase::SC_EOL_LF, "caf", 3, 3);
    auto* symbols = Laid<CSymbolPopup>(&view);
    // The cell is looked up by its character, so the test does not depend on the order of the
    // symbols. If it is not found, -1 remains and the text check fails.
    int eacute = -1;
    for (int cell = 0; cell < CSymbolPopup::SymbolCount(); ++cell)
        if (CSymbolPopup::CellCharacter(cell) == QStringLiteral("\u00e9"))
            eacute = cell;
    symbols->SetHotCell(eacute);
    symbols->EndSelection(CGridPopup::kSelectionOk);
    EXPECT_EQ(view.GetText(), "caf&eacute;");
    // Sets the slot to zero so that this colour does not carry over into later tests.
    CustomColors()[0] = 0x000000;
}

TEST_F(PopupInsertTest, AChoiceWithNoCellHotInsertsNothing)
{
    Prepare(QsciScintillaBase::SC_EOL_LF, "x", 1, 1);
    for (CGridPopup* popup : {static_cast<CGridPopup*>(Laid<CSymbolPopup>(&view)),
                              static_cast<CGridPopup*>(Laid<CTablePopup>(&view, "Cancel")),
                              static_cast<CGridPopup*>(Laid<CWebColorPopup>(&view, "Default", "More..."))}) {
        // Connected before the choice, because the signal comes during EndSelection. An OK without
        // a hot cell must be reported as one cancel.
        CodeRecorder ended(popup, &CGridPopup::selectionEnded);
        popup->EndSelection(CGridPopup::kSelectionOk);
        EXPECT_EQ(ended.codes, std::vector<int>{CGridPopup::kSelectionCancel});
    }
    EXPECT_EQ(view.GetText(), "x");
}

TEST(ColorPickerTest, MoreCancelledKeepsTheColourAndChosenColoursReachThePicker)
{
    const struct {
        int cell;
        // The answer of the replaced dialog; nullopt stands for Cancel.
        std::optional<quint32> dialogAnswer;
        // Cell 13 is taken straight from the grid: the dialog's answer is empty there, yet the
        // result is OK with the cell's own colour.
        quint32 colour;
        int code;
    } cases[] = {
        {CGridPopup::kBottomCell, std::nullopt, 0x336699, CGridPopup::kSelectionCancel},
        {CGridPopup::kBottomCell, 0x112233u, 0x112233, CGridPopup::kSelectionOk},
        {13, std::nullopt, 0xFF0000, CGridPopup::kSelectionOk},
    };
    for (const auto& c : cases) {
        // SetColorChooser hands back the chooser it replaces. That one is put back at the end of
        // each round, since this lambda refers to the loop's current case.
        const auto previous = CColorPopup::SetColorChooser(
            [&c](quint32, bool, QWidget*) { return c.dialogAnswer; });
        CXPColorPicker picker;
        picker.SetColor(0x336699);
        CodeRecorder ended(&picker, &CXPColorPicker::colorSelection);
        auto* popup = Laid<CColorPopup>(picker.GetColor(), &picker, QString(), "More...");
        // The popup's signal is passed on as the picker's own, so a recorder on the picker alone
        // sees the code.
        QObject::connect(popup, &CGridPopup::selectionEnded, &picker, &CXPColorPicker::colorSelection);
        popup->SetHotCell(c.cell);
        popup->EndSelection(CGridPopup::kSelectionOk);
        EXPECT_EQ(picker.GetColor(), c.colour);
        EXPECT_EQ(ended.codes, std::vector<int>{c.code});
        CColorPopup::SetColorChooser(previous);
    }
}

// "More..." opens the colour dialog; the popup's owner (a text view, a colour button) can close while it is
// open, and the popup goes with it. The dialog is the owner's window's, and nothing of the popup or the owner
// is used after it (the tests run under AddressSanitizer).
TEST(ColorPickerTest, MoreWhileTheOwnerClosesLeavesNothingBehind)
{
    const struct {
        const char* owner;
        std::function<QWidget*(QWidget* window)> makeOwner;
        std::function<CColorPopup*(QWidget* owner)> makePopup;
    } cases[] = {
        {"text view", [](QWidget* window) { return new CTextEditView(window); },
         [](QWidget* owner) { return Laid<CWebColorPopup>(static_cast<CTextEditView*>(owner), "Default", "More..."); }},
        {"colour button", [](QWidget* window) { return new CXPColorPicker(window); },
         [](QWidget* owner) { return Laid<CColorPopup>(0x336699u, owner, QString(), "More..."); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owner);
        QWidget window;
        // A QPointer turns null when its object is deleted, so both can be checked afterwards
        // without touching freed memory.
        QPointer<QWidget> owner = c.makeOwner(&window);
        QPointer<CColorPopup> popup = c.makePopup(owner);
        QWidget* dialogParent = nullptr;
        // Deletes the owner in the middle of the popup's own EndSelection call, then still returns
        // a colour, so the code after the dialog is tested with an answer it has to drop.
        const auto previous = CColorPopup::SetColorChooser([&](quint32, bool, QWidget* parent) -> std::optional<quint32> {
            dialogParent = parent;
            delete owner.data();
            return 0x112233u;
        });
        CodeRecorder ended(popup.data(), &CGridPopup::selectionEnded);
        popup->SetHotCell(CGridPopup::kBottomCell);
        popup->EndSelection(CGridPopup::kSelectionOk);
        // Restored before the checks, because the lambda refers to locals of this round.
        CColorPopup::SetColorChooser(previous);
        // The dialog's parent has to be the window, which outlives both the owner and the popup.
        EXPECT_EQ(dialogParent, &window);
        EXPECT_TRUE(owner.isNull());
        EXPECT_TRUE(popup.isNull());
        // A popup that is gone reports neither OK nor cancel.
        EXPECT_TRUE(ended.codes.empty());
    }
}

} // namespace
