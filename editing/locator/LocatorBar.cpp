// Showing the locator strip and repainting the one shown.
#include "editing/locator/LocatorBar.h"

#include "editing/locator/Locator.h"
#include "editing/locator/LocatorDocker.h"

// Keeps the strip that the docker returns, hands its locator the source of matched lines and
// passes on repaint requests, doing nothing while there is no strip.
void CLocatorBar::Show(QMainWindow* frame, bool shown, std::function<LocatorMatchedLines()> matchedLines)
{
    m_strip = CLocatorDocker::Show(frame, shown);
    if (m_strip != nullptr)
        m_strip->GetLocator()->SetMatchedLines(std::move(matchedLines));
}

void CLocatorBar::Repaint()
{
    if (m_strip != nullptr)
        m_strip->GetLocator()->Refresh();
}
