// A button with a 16 by 16 icon before its text and an optional drop-down arrow section.
#pragma once

#include "controls/ArrowButton.h"

#include <QIcon>

// The icon resources that the dialogs' list-editing and closing buttons share.
namespace ButtonIcon {
constexpr int kAdd = 261;
constexpr int kDelete = 262;
constexpr int kUp = 263;
constexpr int kDown = 264;
constexpr int kOk = 265;
constexpr int kCancel = 266;
} // namespace ButtonIcon

// One button of a column or row that a dialog builds from a table.
struct IconButtonRow {
    int id;
    const char* text;
    int icon;
};

class CIconButton : public CArrowButton {
    Q_OBJECT
public:
    explicit CIconButton(QWidget* parent = nullptr);
    // A button with its control id, text and icon resource, as the dialogs build them.
    static CIconButton* Create(QWidget* parent, int id, const QString& text, int iconId);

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
