// Loading of the field-completion files named by the language files, read once per run into one cache.
#include "core/language/CompletionFields.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"
#include "platform/FileNameBytes.h"

#include <QDir>

namespace {

// Read on the user-interface thread while the language files load; read-only afterwards.
std::map<QString, FieldCompletionContent>& Cache()
{
    static std::map<QString, FieldCompletionContent> cache;
    return cache;
}

} // namespace

// Works in two steps: the separator goes into the language's own record, the file's content into
// the cache shared by all languages. Without a file name neither changes.
void LoadLexerFieldAutoCompletion(FieldCompletion& completion, const TiXmlElement* autoCompletion)
{
    QString separator;
    QString fileName;
    if (autoCompletion) {
        separator = Xml::GetAttributeString(autoCompletion, "separator");
        fileName = Xml::GetAttributeString(autoCompletion, "autoCompFile");
    }
    if (fileName.isEmpty())
        return;
    // This comes before the cache check because a second language naming the same file returns
    // there and would otherwise lose its separator.
    completion.separators.emplace(separator, fileName);
    if (Cache().count(fileName))
        return;

    const QString path = QDir(AppFolder).filePath(QStringLiteral("AutoCompletions/") + fileName);
    XmlDocument doc(path);
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to load auto-completion file: %1").arg(ShownFileName(path)));
        // Nothing is cached on failure, so the next language that names this file tries it again.
        return;
    }
    const TiXmlElement* root = doc.Root("FieldAutoCompletions");
    if (!root) {
        ShowMessage(MessageError, "Wrong format auto-completion file: %ls", qUtf16Printable(ShownFileName(fileName)));
        return;
    }
    FieldCompletionContent content;
    Xml::ForEachChild(root, "FieldAutoCompletion", [&content](const TiXmlElement* element) {
        std::set<QString> fields;
        // A list such as "b;;a;b" yields a and b: the empty part is skipped and the set drops the
        // repeat.
        for (const QString& field : Xml::GetAttributeString(element, "fields").split(u';', Qt::SkipEmptyParts))
            fields.insert(field);
        // When a scope occurs twice, the first element's fields stay and the later ones are
        // dropped, not merged.
        content.emplace(Xml::GetAttributeString(element, "scope"), std::move(fields));
    });
    Cache().emplace(fileName, std::move(content));
}

const FieldCompletionContent* FindFieldCompletionFile(const QString& fileName)
{
    const auto it = Cache().find(fileName);
    // The pointer leads into the cache itself; later insertions leave it valid, but clearing the
    // cache makes it dangle.
    return it == Cache().end() ? nullptr : &it->second;
}

void ClearFieldCompletionCache()
{
    Cache().clear();
}
