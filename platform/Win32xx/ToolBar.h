// The window library's toolbar: buttons by command id over QToolBar, commands and drop-downs sent upwards.
#pragma once

#include "platform/Win32xx/WndBase.h"

#include <QHash>
#include <QList>
#include <QPixmap>
#include <QToolBar>

namespace Win32xx {

// Button styles (numbered as the ones they stand for).
enum ToolBarButtonStyle : int { TBSTYLE_BUTTON = 0, TBSTYLE_SEP = 1, BTNS_DROPDOWN = 8 };

class CToolBar : public QToolBar, public CWndBase {
    Q_OBJECT
public:
    explicit CToolBar(QWidget* parent = nullptr);

    // Runs OnAttach once; the owner calls it when the toolbar takes its place.
    void Attach();
    bool IsAttached() const { return m_attached; }

    // Adds a button; id 0 adds a separator. Buttons take images in the order they are added.
    QAction* AddButton(int id, bool enabled = true);
    // Adds a button for an existing action (its data() holds the command id).
    QAction* AddButton(QAction* action);
    // The index of the button with that id among all buttons and separators; -1 when none.
    int CommandToIndex(int id) const;
    QAction* GetAction(int id) const;
    QWidget* GetButtonWidget(int id) const;
    int GetButtonCount() const { return static_cast<int>(actions().size()); }

    void EnableButton(int id, bool enable);
    void CheckButton(int id, bool check);
    bool IsButtonEnabled(int id) const;

    // Images for the buttons, by the order of the buttons; a disabled set may be given.
    void SetImages(const QList<QPixmap>& normal, const QList<QPixmap>& disabled = {});
    // Icons for the buttons, by the order of the buttons (each with its own disabled look).
    void SetImages(const QList<QIcon>& icons);

    // The button's style (TBSTYLE_SEP, BTNS_DROPDOWN); returns true when the button exists.
    bool SetStyleOfButton(int id, int style);
    int GetStyleOfButton(int id) const;
    // Puts a control over a button's place (the button becomes a separator that the control fills).
    bool PlaceControl(QWidget* control, int id, int width);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void OnTriggered(QAction* action);
    void ApplyImage(QAction* action);

    bool m_attached = false;
    QList<QIcon> m_images;
    QHash<QAction*, int> m_imageOfAction;
    QHash<int, int> m_styles;
    int m_nextImage = 0;
};

} // namespace Win32xx
