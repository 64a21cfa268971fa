/*
 * Scans the program's own sources as text and works out which classes derive from which.
 * ProgramCode supplies the files without comments, BasesOf collects the direct bases by class
 * name, and DerivedFrom follows them from given roots to all descendants. Names are compared
 * without namespaces or template arguments.
 */
#include "tests/support/ClassTree.h"

#include "tests/support/ProgramSources.h"


std::vector<ScannedSource> ProgramCode()
{
    std::vector<ScannedSource> sources;
    for (const ProgramSource& source : ProgramSources({QStringLiteral("*.h"), QStringLiteral("*.cpp")}))
        sources.push_back({source.relative, WithoutComments(source.text)});
    return sources;
}

const QRegularExpression& ClassHead()
{
    // Group 1 is the name, group 2 the base list. The brace at the end keeps forward declarations
    // out.
    static const QRegularExpression head(QStringLiteral(R"(\b(?:class|struct)\s+(\w+)(?:\s+final)?\s*(?::([^{;]*))?\{)"));
    return head;
}

std::map<QString, QSet<QString>> BasesOf(const std::vector<ScannedSource>& sources)
{
    static const QRegularExpression access(QStringLiteral(R"(\b(?:public|protected|private|virtual)\b)"));
    std::map<QString, QSet<QString>> bases;
    for (const ScannedSource& source : sources) {
        QRegularExpressionMatchIterator heads = ClassHead().globalMatch(source.code);
        while (heads.hasNext()) {
            const QRegularExpressionMatch found = heads.next();
            // Creates the entry even for a class without bases; classes of the same name share
            // one.
            QSet<QString>& own = bases[found.captured(1)];
            for (QString base : found.captured(2).split(u',', Qt::SkipEmptyParts)) {
                base = base.replace(access, QString()).trimmed();
                // "public ns::Base<int>" loses its access word, then "<int>", then "ns::", leaving
                // "Base".
                base = base.left(base.indexOf(u'<') < 0 ? base.size() : base.indexOf(u'<'));
                own.insert(base.mid(base.lastIndexOf(QStringLiteral("::")) + 1).replace(u':', QString()).trimmed());
            }
        }
    }
    return bases;
}

QSet<QString> DerivedFrom(const QStringList& roots, const std::map<QString, QSet<QString>>& bases)
{
    QSet<QString> found(roots.begin(), roots.end());
    // The map is ordered by name, so a class may come before its base; passes repeat until one
    // adds nothing.
    for (bool grew = true; grew;) {
        grew = false;
        for (const auto& [name, direct] : bases) {
            if (!found.contains(name) && direct.intersects(found)) {
                found.insert(name);
                grew = true;
            }
        }
    }
    return found;
}

const QStringList& ClosingRoots()
{
    static const QStringList roots = {QStringLiteral("CDocument"), QStringLiteral("CSplitView"),
                                      QStringLiteral("QsciScintillaBase"), QStringLiteral("CEditView"),
                                      QStringLiteral("HexControl"), QStringLiteral("CDocker")};
    return roots;
}
