// The run-many-times and manage dialogs.
#include "scripting/macros/MacroManageDlg.h"
#include "scripting/macros/MacroRunDlg.h"

#include "controls/ProgressDlg.h"
#include "tests/support/UiWait.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTest>
#include <QThread>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The steps are default ones; their number is what tells macros apart in these tests. It must not
// be negative, since it is converted to an unsigned size.
MacroInfo Named(const QString& name, int steps)
{
    MacroInfo macro;
    macro.name = name;
    macro.steps.resize(static_cast<std::size_t>(steps));
    return macro;
}

// Saved macros with these names, the first of one step, the next of two, and so on.
std::vector<MacroInfo> Saved(const QStringList& names)
{
    std::vector<MacroInfo> macros;
    for (const QString& name : names)
        macros.push_back(Named(name, static_cast<int>(macros.size()) + 1));
    return macros;
}

TEST(MacroDialogs, RunListsTheMacrosInOrderAndRunsTheChosenOneTheGivenTimes)
{
    const MacroInfo recorded = Named(QString(), 1);
    // One saved macro bears the same name as the entry of the recorded macro; their step counts, 4
    // and 1, show which of the two was run.
    const std::vector<MacroInfo> saved = {Named(QStringLiteral("Zed"), 2), Named(QStringLiteral("alpha"), 3),
                                          Named(QStringLiteral("Current recorded macro"), 4)};
    const struct {
        const char* choice;
        const char* count;
        std::vector<std::size_t> runs;  // step counts of the macros run
    } cases[] = {
        {"alpha", "3", {3, 3, 3}},
        {"Zed", "", {}},
        {"Zed", "0", {}},
        {"Zed", "2147483648", {}},
        {"Current recorded macro", "2", {1, 1}},
    };
    // An empty count, 0 and 2147483648, one more than the largest int, run nothing at all.
    for (const auto& c : cases) {
        std::vector<std::size_t> runs;
        CMacroRunDlg dialog(recorded, saved, [&runs](const MacroInfo& m) {
            runs.push_back(m.steps.size());
            return true;
        });
        dialog.Create();
        EXPECT_EQ(qobject_cast<QAbstractButton*>(dialog.GetDlgItem(Win32xx::IDOK))->text(), QStringLiteral("Run"));
        QStringList entries;
        for (int i = 0; i < dialog.GetCombo()->count(); ++i)
            entries << dialog.GetCombo()->itemText(i);
        // The order ignores case: sorted by character code, "alpha" would come after "Zed". The
        // saved macros are handed over unsorted, so the order is the dialog's work.
        EXPECT_EQ(entries, (QStringList{QStringLiteral("alpha"), QStringLiteral("Current recorded macro"),
                                        QStringLiteral("Current recorded macro"), QStringLiteral("Zed")}));
        EXPECT_EQ(dialog.GetCombo()->currentText(), QStringLiteral("alpha"));
        // Choosing by text takes the first entry that matches, so "Current recorded macro" runs
        // the recorded macro of one step and gives {1, 1}.
        dialog.GetCombo()->setCurrentText(QString::fromUtf8(c.choice));
        dialog.GetCountEdit()->setText(QString::fromUtf8(c.count));
        dialog.OnOK();
        EXPECT_EQ(runs, c.runs) << c.choice << " x " << c.count;
    }
}

TEST(MacroDialogs, RunFitsTheScreenWithAVeryLongNameAndStillRunsIt)
{
    const QString longName = QStringLiteral("m").repeated(300);
    const MacroInfo recorded;
    const std::vector<MacroInfo> saved = {Named(longName, 2)};
    std::vector<std::size_t> runs;
    CMacroRunDlg dialog(recorded, saved, [&runs](const MacroInfo& m) {
            runs.push_back(m.steps.size());
            return true;
        });
    dialog.Create();
    dialog.show();
    const int screenWidth = dialog.screen()->availableGeometry().width();
    EXPECT_LE(dialog.sizeHint().width(), screenWidth);
    EXPECT_LE(dialog.width(), screenWidth);
    // The tooltip keeps the whole name, which the entry's own text shortens with an ellipsis.
    EXPECT_EQ(dialog.GetCombo()->itemData(0, Qt::ToolTipRole).toString(), longName);
    // The open list shortens the name in its middle rather than growing to the screen's width.
    dialog.GetCombo()->showPopup();
    EXPECT_LT(dialog.GetCombo()->view()->window()->width(), screenWidth);
    EXPECT_TRUE(dialog.GetCombo()->itemText(0).startsWith(u'm') && dialog.GetCombo()->itemText(0).contains(QChar(0x2026)));
    dialog.GetCombo()->hidePopup();
    dialog.GetCountEdit()->setText(QStringLiteral("1"));
    dialog.OnOK();
    // The shortened entry still leads to the saved macro, known by its two steps.
    EXPECT_EQ(runs, std::vector<std::size_t>{2});
}

TEST(MacroDialogs, LongPlaybackShowsTheProgressDialogAndStopsOnCancel)
{
    const MacroInfo recorded = Named(QString(), 1);
    const std::vector<MacroInfo> saved;
    int runs = 0;
    // A millisecond for each run makes 3000 runs last three seconds or more, long enough for the
    // progress dialog to show and be cancelled.
    CMacroRunDlg dialog(recorded, saved, [&runs](const MacroInfo&) {
        ++runs;
        QThread::msleep(1);
        return true;
    });
    dialog.Create();
    dialog.GetCountEdit()->setText(QStringLiteral("3000"));
    // The window's events go on between runs: once the progress dialog shows, Cancel is pressed.
    bool shown = false;
    // Set up before OnOK, because the repeats play inside that call and the test gets control back
    // only when they end.
    UiWait::When([] { return CProgressDlg::GetCurrent() != nullptr && CProgressDlg::GetCurrent()->WasShown(); },
                 [&shown] {
                     shown = true;
                     qobject_cast<QAbstractButton*>(CProgressDlg::GetCurrent()->GetDlgItem(Win32xx::IDCANCEL))->click();
                 });
    dialog.OnOK();
    EXPECT_TRUE(shown);
    EXPECT_GT(runs, 0);
    EXPECT_LT(runs, 3000);
}

// A run that stopped (its text grew past the ceiling) stops the repeats too.
TEST(MacroDialogs, ARunThatStoppedEndsTheRepeats)
{
    const MacroInfo recorded = Named(QString(), 1);
    const std::vector<MacroInfo> saved;
    int runs = 0;
    // The first run returns true and the second false, so two of the five repeats take place.
    CMacroRunDlg dialog(recorded, saved, [&runs](const MacroInfo&) { return ++runs < 2; });
    dialog.Create();
    dialog.GetCountEdit()->setText(QStringLiteral("5"));
    dialog.OnOK();
    EXPECT_EQ(runs, 2);
}

TEST(MacroDialogs, ManageHandsBackRenamesAndDeletionsOnlyOnOk)
{
    CMacroManageDlg dialog(Saved({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    dialog.Create();
    QTreeWidget* list = dialog.GetList();
    EXPECT_EQ(list->headerItem()->text(0), QStringLiteral("Macro"));
    ASSERT_EQ(list->topLevelItemCount(), 3);
    // The second row is renamed and the first then deleted. The renamed macro moves to index 0 and
    // keeps its two steps, which shows that a name stays with its own macro when rows move.
    list->topLevelItem(1)->setText(0, QStringLiteral("renamed"));
    list->setCurrentItem(list->topLevelItem(0));
    dialog.DeleteSelected();
    dialog.OnOK();  // Enter alone keeps the dialog open
    EXPECT_TRUE(dialog.IsWindow());
    ASSERT_EQ(dialog.Macros().size(), 2u);
    EXPECT_EQ(dialog.Macros()[0].name, QStringLiteral("renamed"));
    EXPECT_EQ(dialog.Macros()[0].steps.size(), 2u);
    EXPECT_EQ(dialog.Macros()[1].name, QStringLiteral("three"));
}

TEST(MacroDialogs, DeleteRemovesTheSelectedRowWhereverTheKeyboardMovedTheFocus)
{
    CMacroManageDlg dialog(Saved({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three")}));
    dialog.Create();
    QTreeWidget* list = dialog.GetList();
    list->setCurrentItem(list->topLevelItem(0));
    // Ctrl+Down moves the focus frame to "two" and leaves "one" selected.
    QTest::keyClick(list, Qt::Key_Down, Qt::ControlModifier);
    // The current row and the selected row now differ, so a deletion that went by the current row
    // would take "two" instead of "one".
    ASSERT_EQ(list->currentItem(), list->topLevelItem(1));
    ASSERT_TRUE(list->topLevelItem(0)->isSelected());
    auto* remove = qobject_cast<QAbstractButton*>(dialog.GetDlgItem(CMacroManageDlg::kDeleteId));
    remove->click();
    ASSERT_EQ(dialog.Macros().size(), 2u);
    EXPECT_EQ(dialog.Macros()[0].name, QStringLiteral("two"));
    // The row that took its place is selected: Delete goes on from there; without a selection it does nothing.
    remove->click();
    ASSERT_EQ(dialog.Macros().size(), 1u);
    EXPECT_EQ(dialog.Macros()[0].name, QStringLiteral("three"));
    // One row is left but not selected, so the click must leave it alone.
    list->clearSelection();
    remove->click();
    EXPECT_EQ(dialog.Macros().size(), 1u);
}

TEST(MacroDialogs, DeleteRemovesEverySelectedRow)
{
    CMacroManageDlg dialog(
        Saved({QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four")}));
    dialog.Create();
    QTreeWidget* list = dialog.GetList();
    // Rows 0 and 2 leave a gap between them. Deleting by ascending index without allowing for the
    // shift would remove "one" and then "four", where "three" is meant.
    list->topLevelItem(0)->setSelected(true);
    list->topLevelItem(2)->setSelected(true);
    dialog.DeleteSelected();
    ASSERT_EQ(dialog.Macros().size(), 2u);
    EXPECT_EQ(dialog.Macros()[0].name, QStringLiteral("two"));
    EXPECT_EQ(dialog.Macros()[1].name, QStringLiteral("four"));
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("four"));
}

} // namespace
