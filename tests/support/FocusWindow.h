// A shown, active window around a text view, with two line edits beside it: one that puts clips into the
// text as the Text Clips panel does, and an ordinary one. The focus really moves between them, so the view
// sees its focus leave for the widget the user went to.
#pragma once

#include "core/textview/TextEditView.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

class FocusWindow {
public:
    explicit FocusWindow(CTextEditView& view) : m_view(view)
    {
        m_clipGiver->setProperty(CTextEditView::kGivesClips, true);
        view.setParent(&m_window);
        m_window.resize(800, 500);
        m_window.show();
        m_window.activateWindow();
        m_active = QTest::qWaitForWindowActive(&m_window);
    }
    // The view stays the fixture's: it leaves the window before the window goes.
    ~FocusWindow() { m_view.setParent(nullptr); }
    FocusWindow(const FocusWindow&) = delete;
    FocusWindow& operator=(const FocusWindow&) = delete;

    bool Active() const { return m_active; }
    // Shows the widget in the window too (a panel made after the window, so that it goes first).
    void Hold(QWidget& widget)
    {
        widget.setParent(&m_window);
        widget.move(0, 420);
        widget.show();
    }
    QWidget* ClipGiver() const { return m_clipGiver; }
    QWidget* Other() const { return m_other; }
    // The widget takes the focus as a click on it gives it; true once it has it.
    static bool Focus(QWidget* widget)
    {
        widget->setFocus(Qt::MouseFocusReason);
        return QTest::qWaitFor([widget] { return QApplication::focusWidget() == widget; });
    }

    // The widget that puts clips in, in the window of the view; null when the view is in no FocusWindow.
    static QWidget* ClipGiverBeside(QWidget& view)
    {
        for (QWidget* widget : view.window()->findChildren<QWidget*>()) {
            if (widget->property(CTextEditView::kGivesClips).toBool())
                return widget;
        }
        return nullptr;
    }

private:
    CTextEditView& m_view;
    QWidget m_window;
    QLineEdit* m_clipGiver = new QLineEdit(&m_window);
    QLineEdit* m_other = new QLineEdit(&m_window);
    bool m_active = false;
};
