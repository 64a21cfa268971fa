// Header and source lookup.
#include "frame/navigation/HeaderSource.h"

#include "core/language/LexerInfo.h"

#include <QFileInfo>

#include <array>

namespace {

// Finds the counterpart of a C or C++ file by swapping its extension and asking the file system.
// The extension's list decides the kind, the other list supplies the candidates, and the first
// existing file ends the search. The order within these lists is therefore the order of
// preference.
constexpr std::array<const char*, 4> kSourceExtensions = {"c", "cpp", "cxx", "cc"};
constexpr std::array<const char*, 4> kHeaderExtensions = {"h", "hpp", "hxx", "hh"};

bool IsOneOf(const QString& extension, const std::array<const char*, 4>& list)
{
    for (const char* candidate : list) {
        if (extension.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

RelatedFile FindHeaderOrSource(const QString& path)
{
    RelatedFile related;
    const QString name = QFileInfo(path).fileName();
    // The dot is sought in the file name alone, so a dot in a folder name does not count as an
    // extension.
    const qsizetype dot = name.lastIndexOf(u'.');
    if (dot < 0)
        return related;
    const QString extension = name.mid(dot + 1);
    if (IsOneOf(extension, kSourceExtensions))
        related.kind = RelatedFile::FromSource;
    else if (IsOneOf(extension, kHeaderExtensions))
        related.kind = RelatedFile::FromHeader;
    else
        return related;
    // Case-sensitive file systems: "Foo.CPP" usually goes with "Foo.H".
    const bool upper = extension == extension.toUpper() && extension != extension.toLower();
    // The stem keeps its dot: "src/a.cpp" has 9 characters, less 3 gives "src/a.", to which "h" is
    // added.
    const QString stem = path.left(path.size() - extension.size());
    for (const char* candidate : related.kind == RelatedFile::FromSource ? kHeaderExtensions : kSourceExtensions) {
        const QString lower = QString::fromLatin1(candidate);
        // "Foo.CPP" tries Foo.h, Foo.H, Foo.hpp, Foo.HPP and so on.
        for (const QString& suffix : upper ? QStringList{lower, lower.toUpper()} : QStringList{lower}) {
            if (QFileInfo::exists(stem + suffix)) {
                related.path = stem + suffix;
                return related;
            }
        }
    }
    // The kind stays set with an empty path, which tells "no counterpart" from "not a code file".
    return related;
}

bool IsCFamilyLanguage(const LexerInfo& language)
{
    for (const QString& name : {language.name, language.description}) {
        for (const char* family : {"C", "CPP", "C++"}) {
            // The whole name must match, so "C#" is not taken for C.
            if (name.compare(QLatin1String(family), Qt::CaseInsensitive) == 0)
                return true;
        }
    }
    return false;
}
