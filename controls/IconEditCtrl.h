// The filter box of the side panels: an edit with a picture at its right end, a magnifier while
// empty and a cross while it holds text; clicking the picture clears the box.
#pragma once

#include "controls/MyEditCtrl.h"

class QAction;

class CIconEditCtrl : public CMyEditCtrl {
    Q_OBJECT
public:
    // Sent to the parent after a click on the picture (the value of EN_UPDATE).
    static constexpr int kIconClicked = 0x400;
    static constexpr int kIconSize = 16;

    explicit CIconEditCtrl(QWidget* parent = nullptr);

    // The picture's action (its icon shows the magnifier or the cross).
    QAction* GetIconAction() const { return m_icon; }
    bool IsShowingClear() const { return m_showingClear; }

protected:
    void OnAttach() override;
    void paintEvent(QPaintEvent* event) override;

private:
    void UpdateIcon();
    void OnIconClicked();

    QAction* m_icon;
    bool m_showingClear = false;
};
