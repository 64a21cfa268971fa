// What the program adds at the main window's extension points: every panel in the panel registry and
// the locator strip as the locator service, for the program's lifetime.
#pragma once

#include "core/services/IOptionsPage.h"
#include "core/services/IOutputSink.h"
#include "core/services/IPanel.h"
#include "core/services/Registry.h"
#include "core/services/ServiceScope.h"

#include <memory>
#include <vector>

class CLocatorBar;

class ProgramExtensions {
public:
    ProgramExtensions();
    ~ProgramExtensions();
    ProgramExtensions(const ProgramExtensions&) = delete;
    ProgramExtensions& operator=(const ProgramExtensions&) = delete;

private:
    std::vector<std::unique_ptr<IPanel>> m_panels;
    std::vector<std::unique_ptr<Registration<IPanel>>> m_registrations;
    std::vector<std::unique_ptr<IOptionsPage>> m_optionsPages;
    std::vector<std::unique_ptr<Registration<IOptionsPage>>> m_pageRegistrations;
    std::unique_ptr<CLocatorBar> m_locatorBar;
    ServiceScope<ILocatorBar> m_locatorScope; // goes before the strip it installed
    std::unique_ptr<Registration<IOutputSink>> m_outputSink;
};
