// Process entry: the Qt application, then the application object, whose run gives the exit code.
#include "core/AppSettings.h"
#include "core/MainApp.h"

#include <QApplication>

#include <memory>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilldex"));
    QApplication::setOrganizationName(QStringLiteral("Quilldex"));
    // The settings exist with their defaults before anything else; "config.xml" is read at start-up.
    auto settings = std::make_unique<AppSettings>();
    Settings = settings.get();
    int exitCode = 0;
    {
        CMainApp mainApp;
        exitCode = mainApp.Run();
    }
    Settings = nullptr;
    return exitCode;
}
