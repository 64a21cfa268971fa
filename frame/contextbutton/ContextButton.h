// The small semi-transparent button beside a word: a click opens a menu of commands or of spelling
// suggestions for that word. One per process; it never takes the focus from the text.
#pragma once

#include "core/services/IContextButton.h"

#include <QPointer>
#include <QWidget>

class CContextBtnDlg : public QWidget, public IContextButton {
    Q_OBJECT

public:
    static constexpr int kWidth = 15;
    static constexpr int kHeight = 9;

    CContextBtnDlg();

    void Create(CTextEditView* parent) override;
    void SetMenuItems(CTextEditView* view, const std::vector<TextViewMenuItem>& items) override;
    void SetSuggestionMode(int mode) override { m_suggestionMode = mode; }
    void ShowAt(CTextEditView* view, const QPoint& globalPos) override;
    void Hide() override { hide(); }

    // Opens the menu at the mouse; in suggestion mode the spell checker gets the chosen id, else the main window.
    void ShowMenu();
    // The menu's entries in order (tests).
    const std::vector<TextViewMenuItem>& MenuItems() const { return m_items; }
    bool IsHovered() const { return m_hovered; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    std::vector<TextViewMenuItem> m_items;
    QPointer<CTextEditView> m_view;
    bool m_hovered = false;
    int m_suggestionMode = 0;
};
