// Test entry: a QApplication for widgets, and no message box may wait for a person.
#include "app/ProgramExtensions.h"
#include "core/util/AppGlobals.h"
#include "platform/MessageBox.h"
#include "tests/support/ProcessStateReset.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    AppFolder = QStringLiteral(QUILLDEX_BINARY_DIR);
    ::testing::InitGoogleTest(&argc, argv);
    // The program's panels and locator strip, as the application object installs them.
    const ProgramExtensions extensions;
    // A box that no test expected fails that test instead of blocking the run.
    ::testing::UnitTest::GetInstance()->listeners().Append(
        new ProcessStateReset([](const Platform::MessageBoxRequest& request) {
            ADD_FAILURE() << "unexpected message box: " << request.text.toStdString();
            return static_cast<int>(Platform::IdCancel);
        }));
    return RUN_ALL_TESTS();
}
