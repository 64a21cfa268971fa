// The exit confirmation: the modified documents with check boxes; save the checked ones, save none,
// or cancel the exit.
#pragma once

#include "controls/BannerDialog.h"

#include <functional>
#include <memory>
#include <vector>

class CDocument;
class HeldDocument;
class CUnsavedFilesList;

class CSaveFileConfirmDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1253;
    static constexpr int kListId = 1230;
    static constexpr int kSaveNoneId = 1041;
    static constexpr int kSelectAllId = 1042;
    static constexpr int kSelectNoneId = 1040;

    // Saves the documents; true when every one was saved.
    using SaveDocuments = std::function<bool(const std::vector<CDocument*>&)>;

    CSaveFileConfirmDlg(std::vector<CDocument*> documents, SaveDocuments save, QWidget* parent = nullptr);
    ~CSaveFileConfirmDlg() override;

    // 1 when the program may exit, 0 when the exit is cancelled.
    int ProceedFlag() const { return m_proceed; }
    CUnsavedFilesList* GetList() const { return m_list; }

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;
    void OnCancel() override;

protected:
    void CreateControls() override;

private:
    // The documents still open: one can be closed while the dialog is (a command from outside the dialog).
    std::vector<CDocument*> OpenDocuments() const;

    // The modified documents still open listed again, the checked ones still checked.
    void ListAgain(const std::vector<CDocument*>& checked);

    std::vector<std::unique_ptr<HeldDocument>> m_documents;
    SaveDocuments m_save;
    CUnsavedFilesList* m_list = nullptr;
    CIconButton m_selectAll;
    CIconButton m_selectNone;
    CIconButton m_saveNone;
    int m_proceed = 0;
};
