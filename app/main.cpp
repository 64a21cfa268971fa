// Process entry: the Qt application, the process-wide objects, then the application object, whose run
// gives the exit code.
#include "core/settings/AppSettings.h"
#include "core/encoding/CharsetTable.h"
#include "app/MainApp.h"
#include "platform/BrokenPipeSignal.h"
#include "platform/FileNameBytes.h"
#include "platform/FileSizeSignal.h"

#include <QApplication>

#include <vector>

int main(int argc, char* argv[])
{
    Platform::IgnoreFileSizeSignal();
    Platform::IgnoreBrokenPipeSignal();
    // Qt takes its own options (such as "-style") out of the arguments; those after "--" are file names
    // that it must not see. Every argument keeps its bytes: a file name need not be UTF-8.
    std::vector<char*> qtArguments(argv, argv + argc);
    QStringList afterOptions;
    for (int i = 1; i < argc; ++i) {
        if (qstrcmp(argv[i], "--") == 0) {
            qtArguments.resize(static_cast<size_t>(i));
            for (int j = i; j < argc; ++j)
                afterOptions << FileNameFromBytes(QByteArray(argv[j]));
            break;
        }
    }
    int qtArgumentCount = static_cast<int>(qtArguments.size());
    qtArguments.push_back(nullptr);
    QApplication app(qtArgumentCount, qtArguments.data());
    QStringList arguments;
    for (int i = 0; i < qtArgumentCount; ++i)
        arguments << FileNameFromBytes(QByteArray(qtArguments[static_cast<size_t>(i)]));
    QApplication::setApplicationName(QStringLiteral("Quilldex"));
    QApplication::setOrganizationName(QStringLiteral("Quilldex"));
    CreateCharsetTable();
    // Until here reads get the defaults stand-in; "config.xml" is read into these during start-up.
    AppSettings settings;
    const SettingsScope installed(settings);
    CMainApp mainApp(arguments + afterOptions);
    return mainApp.Run();
}
