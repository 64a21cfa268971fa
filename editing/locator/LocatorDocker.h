// The dock that holds the locator strip at the left of the main window: no caption, fixed width, and
// the locator service while it exists.
#pragma once

#include "core/services/ILocatorBar.h"

#include <QDockWidget>

class CLocator;
class QMainWindow;

class CLocatorDocker : public QDockWidget, public ILocatorBar {
    Q_OBJECT
public:
    explicit CLocatorDocker(QWidget* parent = nullptr);
    ~CLocatorDocker() override;

    CLocator* GetLocator() const { return m_locator; }
    void Repaint() override;

    // Docks the strip in the window, or closes it (its window goes); the strip shown, or null.
    static CLocatorDocker* Show(QMainWindow* frame, bool shown);

private:
    CLocator* m_locator;
    ILocatorBar* m_previous;
};
