// The base of the find, replace and find-in-folder pages: the find combo, the option boxes and the scope,
// all bound to the global find options; Find Next, the bulk operations under the progress dialog and the
// advanced mode's multi-line editors.
#pragma once

#include "controls/BannerDialog.h"
#include "controls/MyComboBox.h"

#include <QGridLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>

class CFindAdvModeView;
class CTextEditView;
class ProgressOperation;
class QAbstractButton;
class QPushButton;

class CTextFindReplaceDlg : public CBannerDialog {
    Q_OBJECT
public:
    enum Operation { OpFindNext = 0, OpReplace = 1, OpListAll = 2, OpCountAll = 3, OpMarkAll = 4, OpReplaceAll = 5, OpSelectAll = 6 };
    // Control ids shared by the pages.
    enum ControlId {
        IdNext = 1009, IdPrevious = 1010, IdFindCombo = 1011, IdMatchCase = 1016, IdCurrentFile = 1020,
        IdRegex = 1026, IdWholeWord = 1027, IdReplaceCombo = 1113, IdInAllFiles = 1215, IdInSelection = 1288,
        IdFindRegexMenu = 1289, IdReplaceRegexMenu = 1290, IdAdvancedMode = 1304, IdFindEditor = 1321,
        IdWrapAround = 1352, IdReplaceEditor = 1375, IdSeparator = 1379,
    };

    CTextFindReplaceDlg(int resourceId, bool docked, QWidget* parent = nullptr);
    ~CTextFindReplaceDlg() override;

    bool IsDocked() const { return m_docked; }
    void SetDocked(bool docked) { m_docked = docked; }
    // The boxes and the combo from the global find options.
    virtual void UpdateControls();
    // Finds the next (or previous) match in the active document, or across the open documents in scope 2;
    // returns the match start in the active document, or -1.
    int OnFindNext(bool backward, bool optionsRead = false);
    // The find text (the advanced editor's whole text in advanced mode, else the combo's) into the global
    // options and the history.
    void ReadFindText();
    void ReadReplaceText();
    // Runs the chosen bulk operation (List, Count, Mark, Select or Replace All) under the progress dialog.
    void RunWithProgress();
    int GetOperation() const { return m_operation; }
    void SetOperation(int operation) { m_operation = operation; }
    bool IsMerging() const { return m_merge; }
    void SetAdvancedMode(bool on);
    bool IsAdvancedMode() const { return m_advanced; }
    CFindAdvModeView* FindEditor() const { return m_findEditor; }
    CFindAdvModeView* ReplaceEditor() const { return m_replaceEditor; }
    CMyComboBox& FindCombo() { return *m_findCombo; }
    // What the last bulk operation reported ("%d occurrences found!", ...); empty when nothing.
    QString ResultMessage() const { return m_message; }
    // The text the regular-expression menus insert for an item, and how far the caret goes back from its end.
    static std::pair<QString, int> RegexMenuInsertion(const QString& caption);

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnCancel() override;

protected:
    void CreateControls() override;
    // The pages add their rows below the find combo and their buttons in the column on the right.
    virtual void AddPageRows(QGridLayout& grid, int& row) {}
    virtual void AddPageButtons(QVBoxLayout& column) {}
    virtual bool HasScope() const { return true; }
    virtual bool HasReplace() const { return false; }
    // The scope radio buttons changed the global scope.
    virtual void OnScopeChanged() {}
    void showEvent(QShowEvent* event) override;
    QAbstractButton* Button(int id) const;
    void SetChecked(int id, bool checked);
    bool IsChecked(int id) const;
    void SetEnabled(int id, bool enabled);
    // An icon button in the button column.
    QPushButton* AddButton(QVBoxLayout& column, int id, const QString& text, int icon);
    void ShowRegexMenu(int buttonId, bool replace);
    // A row of a label, a history combo and a small button; returns the combo.
    CMyComboBox* AddComboRow(QGridLayout& grid, int& row, const QString& label, int comboId, int mode, int buttonId,
                             const QString& buttonText);
    void HideUnlessDocked();
    // The window title and the banner's icon, title and caption.
    void SetPageBanner(const QString& windowTitle, int icon, const QString& title, const QString& caption);
    // The worker of a bulk operation (and of Find Next across the open documents).
    void FindReplaceProgressProc(const std::shared_ptr<ProgressOperation>& operation);
    void FindAllInDocument(const std::shared_ptr<ProgressOperation>& operation);
    // The message after the progress window becomes an error: why the search stopped.
    void SetError(const QString& error);
    void ReplaceAllInDocument(const std::shared_ptr<ProgressOperation>& operation);

    CMyComboBox* m_findCombo = nullptr;
    CMyComboBox* m_replaceCombo = nullptr;
    CFindAdvModeView* m_findEditor = nullptr;
    CFindAdvModeView* m_replaceEditor = nullptr;
    QWidget* m_advancedPart = nullptr;
    QString m_message;
    bool m_messageIsError = false; // why the search stopped: said in an error box, not a passing notice
    int m_operation = OpListAll;
    bool m_merge = false;
    bool m_advanced = false;
    bool m_updating = false; // the controls are being set from the options
    bool m_docked;
    QPointer<CTextEditView> m_targetView;
    int m_foundInOpenFiles = -1; // Find Next across the open documents: the match start, or -1
};
