// A shown, active main window with the program's editing tools and a language of the shipped program folder.
#pragma once

#include "app/EditingServices.h"
#include "core/language/LexerMap.h"
#include "core/services/ServiceScope.h"
#include "tests/frame/EmptyFrameTest.h"

#include <QTest>

#include <optional>

class EditingFrameTest : public EmptyFrameTest {
protected:
    void ShowWithLanguage(const QString& language)
    {
        asFrame.emplace(*frame);
        tools.emplace();
        InstallLanguage(language);
        frame->show();
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    }
    void TearDown() override
    {
        tools.reset();
        asFrame.reset();
        EmptyFrameTest::TearDown();
        LexerMap.clear();
    }

private:
    std::optional<ServiceScope<IMainFrame>> asFrame;
    std::optional<EditingServices> tools;
};
