// The base of the find, replace and find-in-folder pages: the find combo, the option boxes and the scope,
// all bound to the global find options, and Find Next in the active document.
#pragma once

#include "controls/BannerDialog.h"
#include "controls/MyComboBox.h"

#include <QGridLayout>
#include <QVBoxLayout>

class CTextEditView;
class QAbstractButton;

class CTextFindReplaceDlg : public CBannerDialog {
    Q_OBJECT
public:
    enum Operation { OpFindNext = 0, OpReplace = 1, OpListAll = 2, OpCountAll = 3, OpMarkAll = 4, OpReplaceAll = 5, OpSelectAll = 6 };
    // Control ids shared by the pages.
    enum ControlId {
        IdNext = 1009, IdPrevious = 1010, IdFindCombo = 1011, IdMatchCase = 1016, IdCurrentFile = 1020,
        IdRegex = 1026, IdWholeWord = 1027, IdInAllFiles = 1215, IdInSelection = 1288, IdFindRegexMenu = 1289,
        IdWrapAround = 1352,
    };

    CTextFindReplaceDlg(int resourceId, bool docked, QWidget* parent = nullptr);

    bool IsDocked() const { return m_docked; }
    void SetDocked(bool docked) { m_docked = docked; }
    // The boxes and the combo from the global find options.
    virtual void UpdateControls();
    // Finds the next (or previous) match in the active document and returns its start, or -1.
    int OnFindNext(bool backward, bool optionsRead = false);
    // The find text from the combo into the global options, and into the history.
    void ReadFindText();
    CMyComboBox& FindCombo() { return *m_findCombo; }
    QString ResultMessage() const { return m_message; }

    bool OnCommand(int id, int code) override;
    void OnCancel() override;

protected:
    void CreateControls() override;
    // The pages add their rows below the find combo and their buttons in the column on the right.
    virtual void AddPageRows(QGridLayout& grid, int& row) {}
    virtual void AddPageButtons(QVBoxLayout& column) {}
    virtual bool HasScope() const { return true; }
    void showEvent(QShowEvent* event) override;
    QAbstractButton* Button(int id) const;
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    // An icon button in the button column.
    void AddButton(QVBoxLayout& column, int id, const QString& text, int icon);
    void ShowRegexMenu(int buttonId, bool replace);
    // A row of a label, a history combo and a small button; returns the combo.
    CMyComboBox* AddComboRow(QGridLayout& grid, int& row, const QString& label, int comboId, int mode, int buttonId,
                             const QString& buttonText);
    void HideUnlessDocked();

    CMyComboBox* m_findCombo = nullptr;
    QString m_message;
    bool m_docked;
};
