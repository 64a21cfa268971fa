// Process entry: the Qt application, the process-wide objects, then the application object, whose run
// gives the exit code.
#include "core/settings/AppSettings.h"
#include "core/encoding/CharsetTable.h"
#include "app/MainApp.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilldex"));
    QApplication::setOrganizationName(QStringLiteral("Quilldex"));
    CreateCharsetTable();
    // The settings with their defaults; "config.xml" is read during start-up.
    const auto settings = std::make_unique<AppSettings>();
    Settings = settings.get();
    int exitCode = 0;
    {
        CMainApp mainApp;
        exitCode = mainApp.Run();
    }
    Settings = nullptr;
    return exitCode;
}
