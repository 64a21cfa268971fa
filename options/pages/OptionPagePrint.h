// The Print page: colour mode, margins, header and footer patterns with their placeholder menus, and
// the printing switches; stored on OK.
#pragma once

#include "options/pages/OptionPage.h"

class QButtonGroup;
class QLineEdit;

class COptionPagePrint : public OptionPage {
public:
    static constexpr int kFirstRadioId = 1405;
    static constexpr int kMarginIds[4] = {1401, 1403, 1402, 1404};  // left, top, right, bottom
    static constexpr int kHeaderId = 1411;
    static constexpr int kFooterId = 1412;
    static constexpr int kHeaderMenuId = 1413;
    static constexpr int kFooterMenuId = 1414;

    COptionPagePrint();
    ~COptionPagePrint() override;

    void Apply() override;
    void Cancel() override {}

    // The placeholder menu's entries: "%f\tFile Name" ... with their ids (0 a separator).
    static QStringList PlaceholderEntries();
    // Replaces the edit's selection with the code of the chosen entry (text up to the tab), undoable,
    // and focuses the edit; an empty choice only focuses it.
    static void InsertPlaceholder(QLineEdit& edit, const QString& chosenEntry);

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    void ShowPlaceholderMenu(QWidget* button, QLineEdit& edit);
    void RemoveToolTips();

    QButtonGroup* m_colorMode = nullptr;
    QLineEdit* m_margins[4] = {};
    QLineEdit* m_header = nullptr;
    QLineEdit* m_footer = nullptr;
};
