// Process entry: a plain window until the application object takes over.
#include "core/AppGlobals.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    AppFolder = QCoreApplication::applicationDirPath();
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Quilldex"));
    window.resize(1000, 700);
    window.show();
    return app.exec();
}
