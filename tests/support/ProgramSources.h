// The program's own source files (not its tests, benchmarks or build folders), for the scans that keep a rule
// over every file of the program.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

struct ProgramSource {
    QString relative; // the path below the source folder, e.g. "frame/MainFrame.cpp"
    QString text;
};

// Every file of the program's folders whose name matches one of the patterns, in a stable order.
std::vector<ProgramSource> ProgramSources(const QStringList& patterns = {QStringLiteral("*.cpp")});

// The code without its // and /* */ comments.
QString WithoutComments(QString code);

// The code without its comments, and with the text of its string and character literals taken out (the quotes
// stay): what is left can be read by its braces and parentheses.
QString CodeOnly(const QString& code);
