// A list box whose rows mirror a list of the settings: the selected row, the Up and Down states, and
// moving a row with its item.
#pragma once

#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>

#include <utility>
#include <vector>

namespace ListRows {

// The current row when it stands for an item, else -1.
inline int Selected(const QListWidget* list, size_t count)
{
    const int row = list->currentRow();
    return row >= 0 && row < static_cast<int>(count) ? row : -1;
}

inline void UpdateUpDown(QPushButton* up, QPushButton* down, size_t count, int index)
{
    const int n = static_cast<int>(count);
    up->setEnabled(n >= 2 && index > 0);
    down->setEnabled(n >= 2 && index >= 0 && index < n - 1);
}

// Swaps the selected item with its neighbour above (-1) or below (+1), its row following and staying
// selected; false when there is no such neighbour.
template <typename T>
bool Move(std::vector<T>& items, QListWidget* list, int step)
{
    const int index = Selected(list, items.size());
    const int other = index + step;
    if (index < 0 || other < 0 || other >= static_cast<int>(items.size()))
        return false;
    std::swap(items[static_cast<size_t>(index)], items[static_cast<size_t>(other)]);
    const QSignalBlocker block(list);
    list->insertItem(other, list->takeItem(index));
    list->setCurrentRow(other);
    return true;
}

} // namespace ListRows
