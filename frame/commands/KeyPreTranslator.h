// Keys the main window sees before the focused widget: Ctrl+Tab switches to the next document tab
// even inside a text view or a tab strip, which would otherwise take it first.
#pragma once

#include <QObject>

#include <functional>

class QWidget;

class KeyPreTranslator : public QObject {
    Q_OBJECT
public:
    // Watches the key presses of every widget inside the window.
    KeyPreTranslator(QWidget* window, std::function<void()> nextTab);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
    std::function<void()> m_nextTab;
};
