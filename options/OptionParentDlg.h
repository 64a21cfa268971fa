// The Options dialog: the tree of registered pages, the page shown beside it, and OK, Apply and Cancel.
#pragma once

#include "controls/BannerDialog.h"

#include <vector>

class IOptionsPage;
class QLabel;
class QStackedWidget;
class QTreeWidget;
class QTreeWidgetItem;

class COptionParentDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1247;
    static constexpr int kTreeId = 1265;
    static constexpr int kTabId = 1359;
    static constexpr int kApplyId = 1279;

    // A non-zero page number is shown first and remembered; 0 shows the page remembered. While one
    // dialog is open, another ends at once without building or touching a page.
    explicit COptionParentDlg(int initialPage, QWidget* parent = nullptr);
    ~COptionParentDlg() override;

    // The number of the page shown last in this run; 1 at first.
    static int LastOptionPage();
    static void SetLastOptionPage(int number);

    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;
    bool OnCommand(int id, int code) override;

    // Shows a registered page, building it the first time; false when no page has the number.
    bool ShowPageByNumber(int number);
    // OK and Apply: every shown page stores, in page-number order; then, when one of them has changes,
    // config.xml, the current theme and the language files are written and the views follow. When a
    // page refuses what it shows, nothing is stored, that page is shown and false returned.
    bool ApplyAll();
    // The page shown now, or null.
    IOptionsPage* CurrentPage() const { return m_current; }
    QWidget* CurrentPageWidget() const;
    // The text of the one tab above the page.
    QString TabText() const;
    QTreeWidget* Tree() const { return m_tree; }

protected:
    void CreateControls() override;

private:
    void ShowPage(IOptionsPage* page);
    // Cancel: the shown pages undo what they applied, the last shown first, so that the first shown
    // (General, which reloads the theme) has the last word.
    void CancelAll();

    QTreeWidget* m_tree = nullptr;
    QLabel* m_tab = nullptr;
    QStackedWidget* m_stack = nullptr;
    std::vector<IOptionsPage*> m_pages;       // tree order
    std::vector<QTreeWidgetItem*> m_items;    // item of each page
    std::vector<IOptionsPage*> m_shown;       // in order of first showing
    std::vector<QWidget*> m_widgets;          // the scrolled frame of each shown page
    IOptionsPage* m_current = nullptr;
    int m_initialPage = 0;
    bool m_stylesChangedAtApply = false;      // the styles-changed flag at opening or the last Apply
    bool m_filling = false;
};
