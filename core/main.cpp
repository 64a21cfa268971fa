// Process entry: the Qt application, then the application object, whose run gives the exit code.
#include "core/MainApp.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quilldex"));
    QApplication::setOrganizationName(QStringLiteral("Quilldex"));
    CMainApp mainApp;
    return mainApp.Run();
}
