// The General page: application behaviour, file tabs, the colour theme with save-as and import, the
// skin, the recent-files count and the diff tool.
#pragma once

#include "options/pages/OptionPage.h"

#include <QStringList>

class CPathLineEdit;
class QComboBox;
class QLineEdit;

class COptionPageGeneral : public OptionPage {
public:
    static constexpr int kThemeComboId = 1268;
    static constexpr int kSkinComboId = 1459;
    static constexpr int kMruEditId = 1319;
    static constexpr int kDiffEditId = 1125;
    static constexpr int kDiffBrowseId = 1044;
    static constexpr int kSaveAsId = 1302;

    COptionPageGeneral();

    void Apply() override;
    void Cancel() override;

    // The names of the "*.xml" files directly in the folder, without extension, sorted ignoring case.
    static QStringList ThemeNames(const QString& folder);
    // The recent-files count the edit's text stands for: 1 for anything that is not a number of 1 or
    // more, at most 15.
    static int ParseMruSize(const QString& text);

    void FillThemeList();
    // The theme chosen in the list: asks about unsaved style changes, then loads it.
    void SwitchTheme(const QString& name);
    void SaveThemeAs();
    void ImportForeignTheme();

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    QComboBox* m_theme = nullptr;
    QComboBox* m_skin = nullptr;
    QLineEdit* m_mru = nullptr;
    CPathLineEdit* m_diff = nullptr;
    QString m_themeAtOpening;
};
