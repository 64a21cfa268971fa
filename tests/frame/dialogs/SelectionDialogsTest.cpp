// The character-set and language dialogs: what they list and select, and a reload in another set.
#include "core/document/Document.h"
#include "core/language/LexerInfo.h"
#include "core/language/LexerMap.h"
#include "core/textview/HiddenTextView.h"
#include "core/textview/TextEditView.h"
#include "frame/commands/ViewCommands.h"
#include "frame/dialogs/CharSetSelectionDlg.h"
#include "frame/dialogs/LexerSelDlg.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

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
    for (const Row& row : {Row{"UTF-8", "UTF-8"}, Row{"KOI8-R", "KOI8-R"}, Row{"X-UNKNOWN", ""}}) {
        CCharSetSelectionDlg dialog(row.current);
        dialog.Create();
        QComboBox* combo = ComboOf(dialog, CCharSetSelectionDlg::kComboId);
        ASSERT_NE(combo, nullptr);
        EXPECT_EQ(combo->count(), 21);
        EXPECT_EQ(combo->currentData().toString(), row.selected);
        dialog.DispatchCommand(Win32xx::IDOK);
        EXPECT_EQ(dialog.GetSelectedCharset(), row.selected);
    }
}

TEST(LexerSelDlg, ListsLanguagesOnly)
{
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
    LexerMap.erase(QStringLiteral("TextEditor"));
    LexerMap.erase(QStringLiteral("Zeta"));
}

TEST(ChangeCharset, TheChosenSetReloadsTheDocument)
{
    TestSupport::TempAppFolder folder;
    const QString path = folder.FilePath(QStringLiteral("cafe.txt"));
    ASSERT_TRUE(TestSupport::WriteFile(path, "caf\xc3\xa9\n"));
    CreateHiddenTextView();
    CDocument doc(DocSaved, path, true);
    ASSERT_TRUE(doc.Load(QStringLiteral("WINDOWS-1252"), true));
    CTextEditView view;
    view.Create();
    view.AttachDocument(doc);
    EXPECT_EQ(view.GetText(), QStringLiteral("caf\u00c3\u00a9\n"));

    CommandViews views;
    views.activeDocument = [&doc] { return &doc; };
    ViewCommandHooks hooks;
    hooks.reload = ViewCommands::ReloadInCharset;
    // The dialog answers itself once it runs.
    QTimer::singleShot(0, [] {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* dialog = qobject_cast<CCharSetSelectionDlg*>(widget)) {
                QComboBox* combo = ComboOf(*dialog, CCharSetSelectionDlg::kComboId);
                combo->setCurrentIndex(combo->findData(QStringLiteral("UTF-8")));
                dialog->DispatchCommand(Win32xx::IDOK);
            }
        }
    });
    ViewCommands::ChangeCharset(views, hooks);
    EXPECT_EQ(doc.GetEncoding(), QStringLiteral("UTF-8"));
    EXPECT_EQ(view.GetText(), QStringLiteral("caf\u00e9\n"));
    EXPECT_FALSE(doc.IsModified());
}

} // namespace
