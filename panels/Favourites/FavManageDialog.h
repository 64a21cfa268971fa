// The Manage Favorites dialog: a list of the favourites whose captions are edited in place, Delete for
// the highlighted row, and OK to keep the changes.
#pragma once

#include "controls/BannerDialog.h"
#include "core/settings/SettingsExplorer.h"

#include <QTableWidget>
#include <vector>

// The favourites list: caption (editable) and path; edits and deletions act on the highlighted row.
class CFavList : public QTableWidget {
    Q_OBJECT
public:
    explicit CFavList(QWidget* parent = nullptr);

    void SetSource(std::vector<FavoriteItem>* source);
    void InsertColumns();
    void FillItems();
    // Removes the highlighted row from the list and the working copy; nothing without one.
    void DeleteSelected();
    // Replaces the source with the working copy.
    void Commit();
    const std::vector<FavoriteItem>& Favourites() const { return m_favourites; }

protected:
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;

private:
    std::vector<FavoriteItem> m_favourites;
    std::vector<FavoriteItem>* m_source = nullptr;
};

class CFavManageDialog : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1252;
    static constexpr int kListId = 1152;
    static constexpr int kDeleteId = 1153;

    explicit CFavManageDialog(int resourceId = kResourceId, QWidget* parent = nullptr);

    void SetFavorites(std::vector<FavoriteItem>& source);
    CFavList& List() { return *m_list; }
    QPushButton* DeleteButton() const { return m_delete; }

    bool OnInitDialog() override;
    void OnOK() override;

protected:
    void CreateControls() override;

private:
    CFavList* m_list = nullptr;
    QPushButton* m_delete = nullptr;
    std::vector<FavoriteItem>* m_source = nullptr;
};
