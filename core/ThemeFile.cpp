// Reading, writing and importing colour themes.
#include "core/ThemeFile.h"

#include "core/AppGlobals.h"
#include "core/LexerMap.h"
#include "core/Log.h"
#include "core/XmlDocument.h"
#include "core/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <tinyxml.h>

namespace {

// Carries colour themes between XML files and the style lists in LexerMap. Loading, saving and
// importing take the same path: the file must exist and parse, then its language elements are
// walked, and a failure on the way is shown to the user and returned as false. Loading replaces
// whole lists and may add entries to the map, while importing changes languages already there.
bool LocateTheme(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    ShowMessage(1, "Cannot locate theme file: %ls", qUtf16Printable(path));
    return false;
}

} // namespace

QString ThemeFilePath(const QString& name)
{
    return QDir(AppFolder).filePath(QStringLiteral("Themes/") + name + QStringLiteral(".xml"));
}

bool LoadThemeFile(const QString& name)
{
    XmlDocument doc(ThemeFilePath(name));
    if (!LocateTheme(doc.Path()))
        return false;
    if (!doc.Load()) {
        ShowMessage(1, "Failed to load theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    // A file that parses but has another root is turned down before the map is touched.
    const TiXmlElement* root = doc.Root("Lexers");
    if (!root) {
        ShowMessage(1, "Theme file corrupted: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    Xml::ForEachChild(root, "Lexer", [](const TiXmlElement* element) {
        // A fresh list per element means nothing of the entry's old styles is mixed in; if a name
        // occurs twice, the later element wins.
        CStyleList styles;
        styles.ReadXml(element);
        LexerMap[styles.GetName()].styles = styles;
    });
    return true;
}

bool SaveThemeFile(const QString& name)
{
    XmlDocument doc(ThemeFilePath(name));
    if (!LocateTheme(doc.Path()))
        return false;
    // The file is parsed again and changed in place, so that content WriteXml does not touch is
    // kept when it is saved.
    if (!doc.Load()) {
        ShowMessage(1, "Failed to save theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    if (TiXmlElement* root = doc.Root("Lexers")) {
        // The walk follows the file and not the map: a language without an element in the file is
        // left out.
        for (TiXmlElement* element = root->FirstChildElement("Lexer"); element;
             element = element->NextSiblingElement("Lexer"))
            LexerMap[Xml::GetAttributeString(element, "name")].styles.WriteXml(element);
    }
    if (!doc.Save()) {
        ShowMessage(1, "Failed to save theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    return true;
}

bool ImportThemeFile(const QString& path)
{
    if (!LocateTheme(path))
        return false;
    XmlDocument doc(path);
    if (!doc.Load()) {
        ShowMessage(1, "Failed to load theme file: %ls", qUtf16Printable(path));
        return false;
    }
    const TiXmlElement* root = doc.Root("NotepadPlus");
    const TiXmlElement* lexerStyles = root ? root->FirstChildElement("LexerStyles") : nullptr;
    if (!lexerStyles) {
        ShowMessage(1, "Theme file corrupted: %ls", qUtf16Printable(path));
        return false;
    }
    // FindLexer is used instead of indexing the map, which would create an entry for each unknown
    // name.
    Xml::ForEachChild(lexerStyles, "LexerType", [](const TiXmlElement* element) {
        if (LexerInfo* lexer = FindLexer(Xml::GetAttributeString(element, "name")))
            lexer->styles.ImportXml(element);
    });
    return true;
}
