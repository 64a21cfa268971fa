// The editable combo of the find dialogs, toolbars and explorer: a most-recent-first history bound
// to a settings list, with completion from that history or from folder paths. A folder combo's text and
// items are paths: each shown as it truly reads (stray bytes as "\xHH") and read back to its bytes.
#pragma once

#include "platform/Win32xx/ComboBox.h"

#include <memory>

class CCustomAutoComplete;
class CMyEditCtrl;
class QCompleter;
class QFileSystemModel;

class CMyComboBox : public Win32xx::CComboBox {
    Q_OBJECT
public:
    enum CompletionMode { NoCompletion = 0, HistoryCompletion = 1, FolderCompletion = 2 };
    static constexpr int kMaxTextLength = 1024;
    static constexpr int kMaxBoundHistory = 20;

    explicit CMyComboBox(int completionMode, QWidget* parent = nullptr);
    ~CMyComboBox() override;

    // Binds a settings list (modes 1 and 2; mode 1 once attached): its entries go on top, the first one
    // topmost.
    void SetHistory(QStringList* list);
    // A text of 1 to 1023 characters goes to the position (an equal item moves there) and is selected; a
    // folder combo's path goes in its clean form, so one folder is one item.
    void AddHistoryItem(const QString& text, int position);
    // The first item equal to the text (a folder combo: to the path), case-sensitive; -1 when none.
    int FindExactString(const QString& text) const;
    // A folder combo's text: the path shown as it reads; the path the text names (PathFromFieldText), the
    // very bytes of the history entry or path set when the text is still theirs.
    void SetPath(const QString& path);
    QString Path() const;
    // Copies the latest entries back into the bound list; returns the history's size.
    int SyncHistory();
    // Brings the combo in step with its bound list (which another combo may have changed).
    void ReloadHistory();
    // Sets the text and makes it the top history entry.
    void SetTextAndRemember(const QString& text);
    int InsertText(const QString& text, int length = 0);

    int GetCompletionMode() const { return m_mode; }
    CMyEditCtrl* GetEditPart() const { return m_edit; }
    const CCustomAutoComplete* GetEnumerator() const { return m_enumerator.get(); }
    QCompleter* GetCompleter() const;

protected:
    void OnAttach() override;
    // A folder combo lists and watches folders only while it is shown.
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool EnableAutoComplete();
    bool EnableFileAutoComplete();

private:
    // The folder completer's model, made when the combo is shown and dropped when it hides: the model
    // watches every folder it has listed for as long as it lives.
    void MakeFolderModel();
    void DropFolderModel();
    // Takes a copy: the list may be the bound one, which adding can change.
    void AddEntriesOnTop(QStringList entries);
    bool HoldsPaths() const { return m_mode == FolderCompletion; }
    // What an item stands for: a folder combo's path, else its text.
    QString ItemValue(int index) const;

    const int m_mode;
    CMyEditCtrl* m_edit;
    std::unique_ptr<CCustomAutoComplete> m_enumerator;
    QCompleter* m_folderCompleter = nullptr;
    QFileSystemModel* m_folderModel = nullptr;
    QStringList* m_boundList = nullptr;
    QString m_setPath;  // the last path set, read back while the text still shows it
};
