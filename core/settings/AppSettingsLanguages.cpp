// The settings' language files ("Lexers") and colour themes ("Themes"): loading, saving, switching and importing.
#include "core/settings/AppSettings.h"

#include "core/util/AppGlobals.h"
#include "core/util/DirectoryWalk.h"
#include "core/language/LexerMap.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "core/xml/XmlBatchLoad.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"

#include <QDir>
#include <QFileInfo>
#include <memory>
#include <utility>
#include <vector>
#include <tinyxml.h>

namespace {

// Tells the user when a language file that was loaded (with the result given) is missing or corrupt.
bool ReportLexerLoad(const XmlDocument& doc, bool loaded)
{
    if (loaded)
        return true;
    if (!QFileInfo::exists(doc.Path()))
        ShowMessage(MessageError, "Cannot locate lexer file: %ls", qUtf16Printable(doc.Path()));
    else
        ShowMessage(MessageError, "Failed to load lexer file: %ls", qUtf16Printable(doc.Path()));
    return false;
}

// Opens a language file for reading or rewriting; false (after telling the user) when it is missing or corrupt.
bool OpenLexerFile(XmlDocument& doc)
{
    return ReportLexerLoad(doc, QFileInfo::exists(doc.Path()) && doc.Load());
}

// "Options"/"Comments": the single-line marker; the block markers are on the "Block" after "SingleLine".
std::vector<SettingsEntry> CommentEntries(LexerInfo& lexer)
{
    return {{"SingleLine", {"value", &lexer.commentLine}}};
}

std::vector<SettingsEntry> BlockCommentEntries(LexerInfo& lexer)
{
    return {{nullptr, {"open", &lexer.commentBlockStart}}, {nullptr, {"close", &lexer.commentBlockEnd}}};
}

// The "Block" element read and written with the block markers: the one after "SingleLine", when it exists.
template <typename Element>
Element* BlockAfterSingleLine(Element* options)
{
    Element* comments = options->FirstChildElement("Comments");
    Element* single = comments != nullptr ? comments->FirstChildElement("SingleLine") : nullptr;
    return single != nullptr ? single->NextSiblingElement("Block") : nullptr;
}

void ReadOptions(const TiXmlElement* options, LexerInfo& lexer)
{
    if (!options)
        return;
    ReadEntries(options->FirstChildElement("Comments"), CommentEntries(lexer), {});
    ReadEntries(BlockAfterSingleLine(options), BlockCommentEntries(lexer), {});
    ReadEntries(options, LexerOptionEntries(lexer), {});
}

// The file each language was read from: "Batch.old.xml" holds the language "Batch" and is saved back there.
std::map<QString, QString, LexerNameLess>& LoadedFrom()
{
    static std::map<QString, QString, LexerNameLess> paths;
    return paths;
}

// A language from its file, loaded (with the result given) but not yet read.
void ReadLexerFrom(const QString& name, XmlDocument& doc, bool loaded)
{
    if (!ReportLexerLoad(doc, loaded))
        return;
    LexerInfo lexer(name);
    if (const TiXmlElement* root = doc.Root("Lexer")) {
        lexer.lexerId = Xml::GetAttributeInt(root, "id");
        lexer.description = Xml::GetAttributeString(root, "desc");
        ReadOptions(root->FirstChildElement("Options"), lexer);
        lexer.ReadProperties(root->FirstChildElement("Properties"));
        lexer.ReadKeywords(root->FirstChildElement("Keywords"));
        lexer.textClips.Load(root->FirstChildElement("TextClip"));
        lexer.callTips.Load(root->FirstChildElement("CallTip"));
        if (const TiXmlElement* list = root->FirstChildElement("AutoCompletions")) {
            Xml::ForEachChild(list, "AutoCompletion", [&lexer](const TiXmlElement* element) {
                LoadLexerFieldAutoCompletion(lexer.fieldCompletion, element);
            });
        }
    }
    LexerMap[name] = lexer;
    LoadedFrom()[name] = QFileInfo(doc.Path()).fileName();
}

void LoadLexerFrom(const QString& name, const QString& path)
{
    XmlDocument doc(path);
    ReadLexerFrom(name, doc, QFileInfo::exists(path) && doc.Load());
}

void WriteOptions(TiXmlElement* options, LexerInfo& lexer)
{
    if (!options)
        return;
    WriteEntries(options->FirstChildElement("Comments"), CommentEntries(lexer));
    WriteEntries(BlockAfterSingleLine(options), BlockCommentEntries(lexer));
    WriteEntries(options, LexerOptionEntries(lexer));
}

QString LexerFilePath(const QString& name)
{
    const auto it = LoadedFrom().find(name);
    const QString fileName = it != LoadedFrom().end() ? it->second : name + QStringLiteral(".xml");
    return QDir(AppFolder).filePath(QStringLiteral("Lexers/") + fileName);
}

QString ThemeFilePath(const QString& name)
{
    return QDir(AppFolder).filePath(QStringLiteral("Themes/") + name + QStringLiteral(".xml"));
}

bool LocateTheme(const QString& path)
{
    if (QFileInfo::exists(path))
        return true;
    ShowMessage(MessageError, "Cannot locate theme file: %ls", qUtf16Printable(path));
    return false;
}

// The style lists of a theme file, loaded (with the result given) but not yet read; false after telling the user.
bool ReadThemeFrom(XmlDocument& doc, bool loaded)
{
    if (!LocateTheme(doc.Path()))
        return false;
    if (!loaded) {
        ShowMessage(MessageError, "Failed to load theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    const TiXmlElement* root = doc.Root("Lexers");
    if (!root) {
        ShowMessage(MessageError, "Theme file corrupted: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    Xml::ForEachChild(root, "Lexer", [](const TiXmlElement* element) {
        CStyleList styles;
        styles.ReadXml(element);
        LexerMap[styles.GetName()].styles = styles;
    });
    return true;
}

// Every "*.xml" file directly in "Lexers" read into LexerMap, and the theme file when one is given, all parsed
// side by side first; the languages are then read in their order. Returns whether the theme file loaded.
bool LoadLanguageFiles(XmlDocument* themeDoc)
{
    QStringList paths;
    ReadDirectoryTree(QDir(AppFolder).filePath(QStringLiteral("Lexers")), QStringLiteral("*.xml"), false, false, &paths);
    std::vector<std::pair<QString, std::unique_ptr<XmlDocument>>> lexers;
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        const qsizetype dot = fileName.indexOf(u'.');
        if (dot >= 0)
            lexers.emplace_back(fileName.left(dot), std::make_unique<XmlDocument>(path));
    }
    std::vector<XmlDocument*> documents;
    for (const auto& lexer : lexers)
        documents.push_back(lexer.second.get());
    if (themeDoc != nullptr)
        documents.push_back(themeDoc);
    const std::vector<bool> loaded = LoadXmlDocuments(documents);
    for (std::size_t i = 0; i < lexers.size(); ++i)
        ReadLexerFrom(lexers[i].first, *lexers[i].second, loaded[i]);
    return themeDoc != nullptr && loaded.back();
}

} // namespace

std::vector<SettingsEntry> LexerOptionEntries(LexerInfo& lexer)
{
    return {{"Extention", {"value", &lexer.extensions}},
            {"HelpFile", {"value", &lexer.helpFile}},
            {"Misc", {"registExt", &lexer.registerExtensions}},
            {"Misc", {"tabSize", &lexer.tabSize}},
            {"Misc", {"replaceTabBySpaces", &lexer.replaceTabBySpaces}},
            {"Misc", {"enableSmartIndent", &lexer.enableSmartIndent}},
            {"Misc", {"showLastFoldLine", &lexer.showLastFoldLine}}};
}

void AppSettings::LoadLexers()
{
    // However many files are broken, the user gets one box listing them.
    MessageBatch batch;
    LoadLanguageFiles(nullptr);
}

void AppSettings::LoadLexersAndTheme(const QString& themeName)
{
    MessageBatch batch;
    XmlDocument themeDoc(ThemeFilePath(themeName));
    const bool loaded = LoadLanguageFiles(&themeDoc);
    ReadThemeFrom(themeDoc, loaded);
    theme = themeName;
}

void AppSettings::LoadLexer(const QString& name)
{
    LoadLexerFrom(name, QDir(AppFolder).filePath(QStringLiteral("Lexers/") + name + QStringLiteral(".xml")));
}

void AppSettings::SaveLexer(const QString& name)
{
    XmlDocument doc(LexerFilePath(name));
    if (!OpenLexerFile(doc))
        return;
    LexerInfo& lexer = LexerMap[name];
    if (TiXmlElement* root = doc.Root("Lexer")) {
        WriteOptions(root->FirstChildElement("Options"), lexer);
        lexer.WriteProperties(root->FirstChildElement("Properties"));
        lexer.WriteKeywords(root->FirstChildElement("Keywords"));
        // A language without a clip file gets one named as its language file.
        lexer.textClips.SaveForLanguage(root, QFileInfo(doc.Path()).fileName());
    }
    if (!doc.Save())
        ShowMessage(MessageError, "Failed to save lexer file: %ls\n%ls", qUtf16Printable(doc.Path()),
                    qUtf16Printable(doc.ErrorText()));
}

void AppSettings::SaveAllLexers()
{
    for (const auto& [key, lexer] : LexerMap) {
        if (!lexer.name.isEmpty())
            SaveLexer(key);
    }
}

void AppSettings::SetTheme(const QString& name)
{
    LoadTheme(name);
    theme = name;
}

bool AppSettings::LoadTheme(const QString& name)
{
    XmlDocument doc(ThemeFilePath(name));
    return ReadThemeFrom(doc, QFileInfo::exists(doc.Path()) && doc.Load());
}

bool AppSettings::SaveTheme(const QString& name)
{
    stylesChanged = false;
    XmlDocument doc(ThemeFilePath(name));
    if (!LocateTheme(doc.Path()))
        return false;
    if (!doc.Load()) {
        ShowMessage(MessageError, "Failed to save theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    if (TiXmlElement* root = doc.Root("Lexers")) {
        for (TiXmlElement* element = root->FirstChildElement("Lexer"); element;
             element = element->NextSiblingElement("Lexer"))
            LexerMap[Xml::GetAttributeString(element, "name")].styles.WriteXml(element);
    }
    if (!doc.Save()) {
        ShowMessage(MessageError, "Failed to save theme file: %ls", qUtf16Printable(doc.Path()));
        return false;
    }
    return true;
}

bool AppSettings::ImportTheme(const QString& path)
{
    if (!LocateTheme(path))
        return false;
    XmlDocument doc(path);
    if (!doc.Load()) {
        ShowMessage(MessageError, "Failed to load theme file: %ls", qUtf16Printable(path));
        return false;
    }
    const TiXmlElement* root = doc.Root("NotepadPlus");
    const TiXmlElement* lexerStyles = root ? root->FirstChildElement("LexerStyles") : nullptr;
    if (!lexerStyles) {
        ShowMessage(MessageError, "Theme file corrupted: %ls", qUtf16Printable(path));
        return false;
    }
    Xml::ForEachChild(lexerStyles, "LexerType", [](const TiXmlElement* element) {
        if (LexerInfo* lexer = FindLexer(Xml::GetAttributeString(element, "name")))
            lexer->styles.ImportXml(element);
    });
    return true;
}
