// The Templates page: the document templates offered for new files, edited in place; Cancel puts the
// list back as it was when the page opened.
#pragma once

#include "options/pages/OptionPage.h"

#include "core/settings/SettingsMenuItems.h"

class QLineEdit;
class QListWidget;
class QPushButton;

class COptionPageTemplate : public OptionPage {
public:
    static constexpr int kListId = 1394;
    static constexpr int kMenuTextId = 1323;
    static constexpr int kFileId = 1398;
    static constexpr int kAddId = 1305;
    static constexpr int kRemoveId = 1395;
    static constexpr int kUpId = 1396;
    static constexpr int kDownId = 1397;
    static constexpr int kBrowseId = 1399;
    static constexpr int kOpenId = 1400;

    COptionPageTemplate();

    void Apply() override {}
    void Cancel() override;

    void ShowTemplate(int index);
    void UpdateButtons();
    // Asks for a template file; false when cancelled.
    bool BrowseTemplateFile();
    // Shows the template file (a name that is not UTF-8 as \xHH) and keeps its name for Open.
    void ShowFile(const QString& path);
    void Add();
    void Remove();
    // Swaps the selected template with its neighbour above (-1) or below (+1).
    void Move(int step);
    // "Open": the template file as a document of the main window, to edit the template itself.
    void OpenTemplateFile();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    int Selected() const;

    QListWidget* m_list = nullptr;
    QLineEdit* m_menuText = nullptr;
    QLineEdit* m_file = nullptr;
    QString m_filePath;  // the template file the field shows
    QPushButton* m_up = nullptr;
    QPushButton* m_down = nullptr;
    std::vector<TemplateItem> m_kept;
    bool m_showing = false;
};
