// The locator strip's holder: it stands at the left edge of the main window's document area, beside
// the tab groups, at the strip's fixed width, and is the locator service while it exists.
#pragma once

#include "core/services/ILocatorBar.h"

#include <QWidget>

class CLocator;
class QMainWindow;

class CLocatorDocker : public QWidget, public ILocatorBar {
    Q_OBJECT
public:
    explicit CLocatorDocker(QWidget* parent = nullptr);
    ~CLocatorDocker() override;

    CLocator* GetLocator() const { return m_locator; }
    void Repaint() override;

    // Puts the strip beside the window's document area, or closes it (its window goes); the strip
    // shown, or null.
    static CLocatorDocker* Show(QMainWindow* frame, bool shown);

private:
    CLocator* m_locator;
    ILocatorBar* m_previous;
};
