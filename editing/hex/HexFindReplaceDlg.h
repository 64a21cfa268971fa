// The hex find and replace pages: a byte pattern typed as hex or as a string, found, counted and replaced
// in the active hex view under the progress dialog.
#pragma once

#include "controls/BannerDialog.h"
#include "editing/hex/HexSearch.h"

#include <QPointer>

#include <functional>

class CMyComboBox;
class QPushButton;
class QVBoxLayout;

namespace Platform {
class HexControl;
}

class CHexFindReplaceDlg : public CBannerDialog {
    Q_OBJECT
public:
    enum ControlId {
        IdMatchCase = 1171, IdInSelection = 1172, IdFindCombo = 1173, IdCount = 1174, IdNext = 1175, IdPrevious = 1176,
        IdReplaceAll = 1183, IdReplaceCombo = 1184, IdReplace = 1185, IdReplaceLabel = 1186, IdHex = 1210, IdString = 1211,
        IdWrapAround = 1354, IdTypeGroup = 1495, IdOptionsGroup = 1496,
    };
    using ActiveHexView = std::function<Platform::HexControl*()>;

    CHexFindReplaceDlg(int resourceId, bool replacePage, ActiveHexView activeView, QWidget* parent = nullptr);

    bool IsReplacePage() const { return m_replacePage; }
    bool IsDocked() const { return m_docked; }
    void SetDocked(bool docked) { m_docked = docked; }
    // Where the message of an operation goes; the self-closing notice unless a test says otherwise.
    void SetNotice(std::function<void(const QString&)> notice) { m_notice = std::move(notice); }

    // The selection's first bytes into the find combo, as hex or as text by the pane they were selected in.
    void SetFindTextFromSelection();
    bool OnFindNext(bool forward);
    bool OnCount();
    bool OnReplace();
    bool OnReplaceAll();

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnCancel() override;

protected:
    void CreateControls() override;
    void showEvent(QShowEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool PrepareFind();
    // PrepareFind, then the replacement from its combo; false for a read-only control.
    bool PrepareReplace();
    void RunOperation(HexOperation operation);
    // The kept texts, the type and the options into the controls.
    void RestoreControls();
    QPushButton* AddButton(QVBoxLayout& column, int id, const QString& text, int icon);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    const bool m_replacePage;
    bool m_docked = false;
    ActiveHexView m_activeView;
    QPointer<Platform::HexControl> m_control; // of the last search
    CMyComboBox* m_findCombo = nullptr;
    CMyComboBox* m_replaceCombo = nullptr;
    std::function<void(const QString&)> m_notice;
};

class CHexFindDlg : public CHexFindReplaceDlg {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1257;
    explicit CHexFindDlg(ActiveHexView activeView, QWidget* parent = nullptr)
        : CHexFindReplaceDlg(kResourceId, false, std::move(activeView), parent)
    {
    }
};

class CHexReplaceDlg : public CHexFindReplaceDlg {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1259;
    explicit CHexReplaceDlg(ActiveHexView activeView, QWidget* parent = nullptr)
        : CHexFindReplaceDlg(kResourceId, true, std::move(activeView), parent)
    {
    }
};
