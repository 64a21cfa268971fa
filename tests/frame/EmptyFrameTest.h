// A main window that starts without documents, for tests that drive it through its commands.
#pragma once

#include "core/settings/AppSettings.h"
#include "frame/MainFrame.h"
#include "tests/support/TestSupport.h"

#include <QAction>
#include <gtest/gtest.h>

#include <memory>

class EmptyFrameTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame.reset();  // one main window at a time: it holds the hidden view that loads files
        frame = std::make_unique<CMainFrame>();
        frame->SetRegistryPath(folder.FilePath(QStringLiteral("registry.ini")));
        frame->SetNewUntitledAtStart(false);
        frame->OnInitialUpdate();
    }
    void TearDown() override { frame.reset(); }

    // Runs a command through its action, as the menu would: a disabled one does nothing.
    void Trigger(int id)
    {
        frame->UpdateCommandStates();
        frame->GetCommandAction(id)->trigger();
        frame->UpdateCommandStates();
    }

    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope settingsScope{settings};
    std::unique_ptr<CMainFrame> frame;
};
