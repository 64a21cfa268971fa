// The Find page.
#include "editing/find/TextFindDlg.h"

#include "core/search/FindOptions.h"

#include <QCheckBox>

namespace {
constexpr int kFindIcon = 169;
} // namespace

CTextFindDlg::CTextFindDlg(bool docked, QWidget* parent) : CTextFindReplaceDlg(kResourceId, docked, parent) {}

void CTextFindDlg::AddPageRows(QGridLayout& grid, int& row)
{
    // The box sits in column 1, under the Find combo. Advancing row here leaves the next free row
    // to CreateControls, which puts the option groups there.
    auto* merge = new QCheckBox(QStringLiteral("Merge Find Result"), this);
    Win32xx::SetDlgCtrlID(merge, IdMerge);
    merge->setToolTip(QStringLiteral("Merge the current find result with previous results ordered by line number."));
    grid.addWidget(merge, row++, 1);
}

void CTextFindDlg::AddPageButtons(QVBoxLayout& column)
{
    AddButton(column, IdListAll, QStringLiteral("List All"), 271);
    AddButton(column, IdCountAll, QStringLiteral("Count All"), 269);
    AddButton(column, IdMarkAll, QStringLiteral("Mark All"), 270);
    AddButton(column, IdSelectAll, QStringLiteral("Select All"), 175);
    // GetDlgItem finds the buttons by the ids AddButton has just given them, and its result is
    // used unchecked, so these lines must stay below the AddButton calls.
    GetDlgItem(IdMarkAll)->setToolTip(QStringLiteral("Add a bookmark on all found lines"));
    GetDlgItem(IdListAll)->setToolTip(QStringLiteral("List all found lines in find result window"));
    GetDlgItem(IdSelectAll)->setToolTip(QStringLiteral("Select all occurrences if multiple selection option is enabled."));
}

bool CTextFindDlg::OnInitDialog()
{
    SetPageBanner(QStringLiteral("Find"), kFindIcon, QStringLiteral("Find in Files"),
                  QStringLiteral("Search a word in current file or all opened files."));
    return CTextFindReplaceDlg::OnInitDialog();
}

void CTextFindDlg::UpdateControls()
{
    CTextFindReplaceDlg::UpdateControls();
    // The merge choice lives in m_merge on this page, not in GlobalFindOptions, so the base class
    // cannot restore it.
    SetChecked(IdMerge, m_merge);
    OnScopeChanged();
}

void CTextFindDlg::OnScopeChanged()
{
    // List All over the open files clears the earlier results in any case, so merging has no
    // meaning there. m_merge keeps its value while the box is disabled.
    SetEnabled(IdMerge, GlobalFindOptions.scope != FindOptions::ScopeOpenFiles);
}

bool CTextFindDlg::OnCommand(int id, int code)
{
    switch (id) {
    case IdListAll:
    case IdCountAll:
    case IdMarkAll:
    case IdSelectAll:
        // RunWithProgress and its work routine branch on m_operation, so it has to be set before
        // the call.
        m_operation = id == IdListAll ? OpListAll : id == IdCountAll ? OpCountAll : id == IdMarkAll ? OpMarkAll : OpSelectAll;
        ReadFindText();
        RunWithProgress();
        return true;
    case IdMerge:
        m_merge = IsChecked(id);
        return true;
    default:
        return CTextFindReplaceDlg::OnCommand(id, code);
    }
}
