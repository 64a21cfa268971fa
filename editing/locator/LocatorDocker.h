// The locator strip's holder: it stands at the left edge of the main window's document area, beside
// the tab groups, at the strip's fixed width.
#pragma once

#include <QWidget>

class CLocator;
class QMainWindow;

class CLocatorDocker : public QWidget {
    Q_OBJECT
public:
    explicit CLocatorDocker(QWidget* parent = nullptr);

    CLocator* GetLocator() const { return m_locator; }

    // Puts the strip beside the window's document area, or closes it (its window goes); the strip
    // shown, or null.
    static CLocatorDocker* Show(QMainWindow* frame, bool shown);

private:
    CLocator* m_locator;
};
