// A button with a 16 by 16 icon before its text and an optional drop-down arrow section.
#pragma once

#include "controls/ArrowButton.h"

#include <QIcon>

class CIconButton : public CArrowButton {
    Q_OBJECT
public:
    explicit CIconButton(QWidget* parent = nullptr);

    // Takes an icon resource as the button's icon.
    void SetIcon(int iconId);
    bool HasIcon() const { return !m_icon.isNull(); }
    void ShowDropDownArrow(bool show);

    QSize sizeHint() const override;

protected:
    bool DrawContent(QPainter& painter, QRect& content) override;

private:
    QIcon m_icon;
    bool m_showText = true;
    bool m_dropDownArrow = false;
};
