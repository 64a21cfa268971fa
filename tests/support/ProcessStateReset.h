// Puts every process-wide object back as the test program started after each test, so no test's
// leftovers (an installed service, a settings object, a changed folder) reach the next one.
#pragma once

#include "core/search/FindOptions.h"
#include "platform/MessageBox.h"

#include <QString>
#include <gtest/gtest.h>

class AppSettings;
class ILocatorBar;
class QWidget;

class ProcessStateReset : public ::testing::EmptyTestEventListener {
public:
    // Takes the current values as the ones to return to; the answerer is the message box answerer's.
    explicit ProcessStateReset(Platform::MessageBoxAnswerer answerer);

    void OnTestEnd(const ::testing::TestInfo& test) override;

private:
    Platform::MessageBoxAnswerer m_answerer;
    QString m_appFolder;
    bool m_debugMode;
    QString m_productVersion;
    QWidget* m_mainWindow;
    AppSettings* m_settings;
    FindOptions m_findOptions;
    ILocatorBar* m_locatorBar;
};
