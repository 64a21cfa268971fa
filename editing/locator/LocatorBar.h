// The locator service: shows and hides the strip beside the document area and repaints it.
#pragma once

#include "core/services/ILocatorBar.h"

#include <QPointer>

class CLocatorDocker;

class CLocatorBar : public ILocatorBar {
public:
    void Show(QMainWindow* frame, bool shown, std::function<LocatorMatchedLines()> matchedLines) override;
    void Repaint() override;

private:
    QPointer<CLocatorDocker> m_strip;
};
