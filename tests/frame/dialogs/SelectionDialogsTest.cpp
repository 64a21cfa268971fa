// The character-set and language dialogs: what they list and select, and a reload in another set.
#include "core/ids/CommandIds.h"
#include "core/language/LexerInfo.h"
#include "core/language/LexerMap.h"
#include "core/textview/TextEditView.h"
#include "frame/dialogs/CharSetSelectionDlg.h"
#include "frame/dialogs/LexerSelDlg.h"
#include "tests/frame/EmptyFrameTest.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// The cast gives null when the id names something other than a combo box, so the tests assert the
// result before they use it.
QComboBox* ComboOf(Win32xx::CDialog& dialog, int id)
{
    return qobject_cast<QComboBox*>(dialog.GetDlgItem(id));
}

TEST(CharSetSelectionDlg, SelectsTheDocumentsSetOrNothing)
{
    struct Row {
        QString current;
        QString selected;
    };
    // For a set that is not in the list the combo has no current item: its data is an invalid
    // QVariant, which reads as an empty string, and OK hands back that empty string.
    for (const Row& row : {Row{"UTF-8", "UTF-8"}, Row{"KOI8-R", "KOI8-R"}, Row{"X-UNKNOWN", ""}}) {
        CCharSetSelectionDlg dialog(row.current);
        dialog.Create();
        QComboBox* combo = ComboOf(dialog, CCharSetSelectionDlg::kComboId);
        ASSERT_NE(combo, nullptr);
        // The count is the same for the three rows, so an unknown set is not added to the list.
        EXPECT_EQ(combo->count(), 21);
        EXPECT_EQ(combo->currentData().toString(), row.selected);
        dialog.DispatchCommand(Win32xx::IDOK);
        EXPECT_EQ(dialog.GetSelectedCharset(), row.selected);
    }
}

TEST(LexerSelDlg, ListsLanguagesOnly)
{
    // The subscript alone creates the entry, with an empty name. Listed in the form "name (
    // description )", it would start with a blank, which the loop below looks for.
    LexerMap[QStringLiteral("TextEditor")];  // a style set: no language
    LexerInfo& language = LexerMap[QStringLiteral("Zeta")];
    language.name = QStringLiteral("Zeta");
    language.description = QStringLiteral("Zeta files");
    CLexerSelDlg dialog(&language);
    dialog.Create();
    QComboBox* combo = ComboOf(dialog, CLexerSelDlg::kComboId);
    ASSERT_NE(combo, nullptr);
    for (int i = 0; i < combo->count(); ++i)
        EXPECT_FALSE(combo->itemText(i).startsWith(u' ')) << combo->itemText(i).toStdString();
    EXPECT_EQ(combo->currentText(), QStringLiteral("Zeta ( Zeta files )"));
    dialog.DispatchCommand(Win32xx::IDOK);
    EXPECT_EQ(dialog.GetSelectedLexer(), &language);
    // The map is shared by the whole program, so the two entries are taken out again for the tests
    // that follow.
    LexerMap.erase(QStringLiteral("TextEditor"));
    LexerMap.erase(QStringLiteral("Zeta"));
}

using ChangeCharset = EmptyFrameTest;

// The chosen set reloads the file through the main window's reload, which asks its own question first.
TEST_F(ChangeCharset, TheChosenSetReloadsTheDocumentAfterTheReloadQuestion)
{
    const QString path = folder.FilePath(QStringLiteral("cafe.txt"));
    // The bytes C3 A9 are one character in UTF-8 and two in WINDOWS-1252, so the text shows which
    // set the file was read in.
    ASSERT_TRUE(TestSupport::WriteFile(path, "caf\xc3\xa9\n"));
    const QString question = QStringLiteral("Do you want to reload the file and discard the changes?");
    const struct {
        bool modified;
        int answer;
        QStringList questions;
        QString text;
    } cases[] = {
        {false, Platform::IdNo, {}, QStringLiteral("caf\u00c3\u00a9\n")},
        {true, Platform::IdYes, {question}, QStringLiteral("caf\u00c3\u00a9\n")},
        {true, Platform::IdNo, {question}, QStringLiteral("x caf\u00e9\n")},
    };
    for (const auto& c : cases) {
        // Each case gets its own window. This runs on top of the SetUp and TearDown that gtest
        // calls, so both must bear being called several times in one test.
        SetUp();
        ASSERT_TRUE(frame->OpenFile(path, {}));
        CTextEditView* view = frame->GetActiveTextView();
        ASSERT_NE(view, nullptr);
        if (c.modified)
            view->InsertText(0, QStringLiteral("x "));
        // The dialog answers itself once it runs.
        QTimer::singleShot(0, [] {
            // The command creates the dialog itself, so the dialog has to be searched for among
            // the top-level windows. The timer is set before the command is sent, because the
            // command does not return until the dialog is answered.
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                if (auto* dialog = qobject_cast<CCharSetSelectionDlg*>(widget)) {
                    QComboBox* combo = ComboOf(*dialog, CCharSetSelectionDlg::kComboId);
                    // The search goes by the item's data, the plain set name, not by the label the
                    // user sees.
                    combo->setCurrentIndex(combo->findData(QStringLiteral("WINDOWS-1252")));
                    dialog->DispatchCommand(Win32xx::IDOK);
                }
            }
        });
        TestSupport::MessageCapture boxes(c.answer);
        frame->SendCommand(CommandId::ChangeCharset);
        EXPECT_EQ(boxes.Texts(), c.questions) << c.modified << c.answer;
        EXPECT_EQ(frame->GetActiveTextView()->GetText(), c.text) << c.modified << c.answer;
        TearDown();
    }
}

} // namespace
