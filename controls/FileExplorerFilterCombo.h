// The file-type filter of the file explorer: one entry per language, then "All Files (*.*)".
#pragma once

#include "controls/MyThemeComboBox.h"

class CFileExplorerFilterCombo : public CMyThemeComboBox {
    Q_OBJECT
public:
    // The characters the closed combo has room for at least.
    static constexpr int kShortestShownLength = 8;

    explicit CFileExplorerFilterCombo(QWidget* parent = nullptr);

    // Appends a text not yet listed at the top of the history; selects the listed item in any case.
    void AddFilter(const QString& text);
    // The selected filter's text; false when nothing is selected.
    bool GetSelectedFilter(QString& filter) const;
    const QStringList& GetFilters() const { return m_filters; }

    bool OnCommand(int id, int code) override;
    // The open list is as wide as its widest text (within the screen), however narrow the field is.
    void showPopup() override;

signals:
    // A filter was chosen from the list or typed and confirmed with Enter.
    void FilterChosen();

protected:
    void OnAttach() override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QStringList m_filters;
};
