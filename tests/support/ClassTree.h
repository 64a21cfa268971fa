// The program's classes as a tree of bases, for the source scans that speak of a kind of object and every
// class derived from it.
#pragma once

#include <QRegularExpression>
#include <QSet>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

struct ScannedSource {
    QString path; // below the source folder
    QString code; // without comments
};

// The program's headers and sources, without their comments.
std::vector<ScannedSource> ProgramCode();

// The head of a class or struct: its name, its bases, up to the brace that opens its body.
const QRegularExpression& ClassHead();

// Each class's direct bases, by their names without namespaces.
std::map<QString, QSet<QString>> BasesOf(const std::vector<ScannedSource>& sources);

// The roots and every class derived from one of them.
QSet<QString> DerivedFrom(const QStringList& roots, const std::map<QString, QSet<QString>>& bases);

// The types whose objects close while others may still point at them: the documents, their split pages,
// every view and every docker (panel). With their subclasses they are what nothing may keep past its end.
const QStringList& ClosingRoots();
