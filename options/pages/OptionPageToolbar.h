// The Toolbar page: the buttons of the main toolbar, chosen from the command images and ordered;
// OK rebuilds the toolbar and stores the list.
#pragma once

#include "options/pages/OptionPage.h"

class QListWidget;

class COptionPageToolbar : public OptionPage {
public:
    static constexpr int kCurrentId = 1270;
    static constexpr int kAvailableId = 1269;
    static constexpr int kAddId = 1271;
    static constexpr int kRemoveId = 1272;
    static constexpr int kUpId = 1274;
    static constexpr int kDownId = 1276;
    static constexpr int kSeparatorId = 1303;
    static constexpr int kResetId = 1280;

    COptionPageToolbar();

    void Apply() override;
    void Cancel() override {}

    // The ids of a "Toolbar" text, 0 for a separator; fields that are not ids are dropped.
    static std::vector<int> ParseToolbarText(const QString& text);
    static QString FormatToolbarText(const std::vector<int>& ids);

    void MoveButton(bool towardsCurrent);
    void MoveButtonUpDown(bool up);
    void AddSeparator();
    void ResetToolbar();
    // The ids of the current list, in order.
    std::vector<int> CurrentIds() const;
    std::vector<int> AvailableIds() const;

protected:
    void CreateControls(QWidget* page) override;
    void Load() override;

private:
    // Appends a button; a command without a menu caption is left out of the available list, and listed
    // under its number in the current one, so that OK keeps it.
    void InsertButtonItem(int id, QListWidget* list, int row = -1);
    void Fill(const std::vector<int>& current);

    QListWidget* m_current = nullptr;
    QListWidget* m_available = nullptr;
};
