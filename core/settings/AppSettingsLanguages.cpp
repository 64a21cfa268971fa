// The settings' language files ("Lexers") and colour themes ("Themes"): loading, saving, switching and importing.
#include "core/settings/AppSettings.h"

#include "core/util/AppGlobals.h"
#include "core/util/DirectoryWalk.h"
#include "core/language/LexerMap.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"
#include "platform/FileNameBytes.h"
#include "platform/PathStatus.h"

#include <QDir>
#include <QFileInfo>
#include <tinyxml.h>

namespace {

// Opens a language file for reading or rewriting; false (after telling the user) when it is missing or corrupt.
bool OpenLexerFile(XmlDocument& doc)
{
    // Checked apart from loading, so that a missing file and one that cannot be parsed get
    // different messages.
    if (!QFileInfo::exists(doc.Path())) {
        ShowMessage(MessageError, "Cannot locate lexer file: %ls", qUtf16Printable(ShownFileName(doc.Path())));
        return false;
    }
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to load lexer file: %1").arg(ShownFileName(doc.Path())));
        return false;
    }
    return true;
}

// "Options"/"Comments": the single-line marker; the block markers are on the "Block" after "SingleLine".
std::vector<SettingsEntry> CommentEntries(LexerInfo& lexer)
{
    return {{"SingleLine", {"value", &lexer.commentLine}}};
}

// The null element name binds each attribute to the element handed in together with the entries,
// here the "Block" that BlockAfterSingleLine found.
std::vector<SettingsEntry> BlockCommentEntries(LexerInfo& lexer)
{
    return {{nullptr, {"open", &lexer.commentBlockStart}}, {nullptr, {"close", &lexer.commentBlockEnd}}};
}

// The "Block" element read and written with the block markers: the one after "SingleLine", when it exists.
template <typename Element>
Element* BlockAfterSingleLine(Element* options)
{
    // Both callers have already ruled out null options. The template lets reading pass a const
    // element and writing a mutable one.
    Element* comments = options->FirstChildElement("Comments");
    Element* single = comments != nullptr ? comments->FirstChildElement("SingleLine") : nullptr;
    // Only a "Block" later than "SingleLine" counts: in the order Block, SingleLine, Block the
    // second one is taken, and in the order Block, SingleLine the result is null.
    return single != nullptr ? single->NextSiblingElement("Block") : nullptr;
}

void ReadOptions(const TiXmlElement* options, LexerInfo& lexer)
{
    if (!options)
        return;
    ReadEntries(options->FirstChildElement("Comments"), CommentEntries(lexer), {});
    ReadEntries(BlockAfterSingleLine(options), BlockCommentEntries(lexer), {});
    // Entries hold pointers into the record they were made from, so this blank record yields a
    // second list of the same shape that points at default values. It has to live until
    // ReadEntries returns.
    LexerInfo defaults;
    ReadEntries(options, LexerOptionEntries(lexer), LexerOptionEntries(defaults));
}

// The file each language was read from: "Batch.old.xml" holds the language "Batch" and is saved back there.
std::map<QString, QString, LexerNameLess>& LoadedFrom()
{
    // Created at the first call and kept for the rest of the run. LoadLexerFrom fills it and
    // LexerFilePath consults it when saving.
    static std::map<QString, QString, LexerNameLess> paths;
    return paths;
}

// Fills a local record and stores it only at the end, so a file that cannot be opened leaves both
// LexerMap and LoadedFrom as they were.
void LoadLexerFrom(const QString& name, const QString& path)
{
    XmlDocument doc(path);
    if (!OpenLexerFile(doc))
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
    // Two files can share a name up to the first dot, such as "Batch.xml" and "Batch.old.xml". The
    // one read later then replaces the entry, and the next line makes it the file that is saved
    // to.
    LexerMap[name] = lexer;
    // Only the bare file name is kept, because LexerFilePath puts the "Lexers/" folder in front of
    // it.
    LoadedFrom()[name] = QFileInfo(path).fileName();
}

// Uses the same entry lists as ReadOptions, so an attribute added to a list is both read and
// written. The record is not const because the entries point into its members.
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
    // A language with no recorded file falls back to its own name: "Foo" gives "Lexers/Foo.xml".
    const QString fileName = it != LoadedFrom().end() ? it->second : name + QStringLiteral(".xml");
    return QDir(AppFolder).filePath(QStringLiteral("Lexers/") + fileName);
}

QString ThemeFilePath(const QString& name)
{
    return QDir(AppFolder).filePath(QStringLiteral("Themes/") + name + QStringLiteral(".xml"));
}

bool LocateTheme(const QString& path)
{
    if (PathExists(path))
        return true;
    ShowMessage(MessageError, "Cannot locate theme file: %ls", qUtf16Printable(ShownFileName(path)));
    return false;
}

} // namespace

std::vector<SettingsEntry> LexerOptionEntries(LexerInfo& lexer)
{
    // Each entry points at a member of the record passed in, so the list must not outlive that
    // record. A tab size may range from 1 to LargestTabSize.
    return {{"Extention", {"value", &lexer.extensions}},
            {"HelpFile", {"value", Xml::FileName{&lexer.helpFile}}},
            {"Misc", {"registExt", &lexer.registerExtensions}},
            {"Misc", {"tabSize", &lexer.tabSize}, IntRange{1, LexerInfo::LargestTabSize}},
            {"Misc", {"replaceTabBySpaces", &lexer.replaceTabBySpaces}},
            {"Misc", {"enableSmartIndent", &lexer.enableSmartIndent}},
            {"Misc", {"showLastFoldLine", &lexer.showLastFoldLine}}};
}

void AppSettings::LoadLexers()
{
    // However many files are broken, the user gets one box listing them.
    MessageBatch batch;
    QStringList paths;
    ReadDirectoryTree(QDir(AppFolder).filePath(QStringLiteral("Lexers")), QStringLiteral("*.xml"), false, false, &paths);
    for (const QString& path : paths) {
        const QString fileName = QFileInfo(path).fileName();
        // The first dot is used, not the last: in "Batch.old.xml" it is at index 5, so the name is
        // "Batch".
        const qsizetype dot = fileName.indexOf(u'.');
        if (dot < 0)
            continue;
        LoadLexerFrom(fileName.left(dot), path);
    }
}

void AppSettings::LoadLexer(const QString& name)
{
    LoadLexerFrom(name, QDir(AppFolder).filePath(QStringLiteral("Lexers/") + name + QStringLiteral(".xml")));
}

// Parses the file afresh and changes that tree, then writes it back. What is not handled here,
// such as the call tips and auto-completions that loading reads, is not updated from the record.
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
        ShowMessage(MessageError, "Failed to save lexer file: %ls\n%ls", qUtf16Printable(ShownFileName(doc.Path())),
                    qUtf16Printable(doc.ErrorText()));
}

void AppSettings::SaveAllLexers()
{
    for (const auto& [key, lexer] : LexerMap) {
        // Loading a language builds its record with a name, while an entry that LoadTheme creates
        // through operator[] has an empty one. SaveLexer looks up the same key, so it adds no
        // entry while this loop runs.
        if (!lexer.name.isEmpty())
            SaveLexer(key);
    }
}

void AppSettings::SetTheme(const QString& name)
{
    LoadTheme(name);
    theme = name;
}

// Every failure returns before LexerMap is touched, so the styles in use stay as they are.
bool AppSettings::LoadTheme(const QString& name)
{
    XmlDocument doc(ThemeFilePath(name));
    if (!LocateTheme(doc.Path()))
        return false;
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to load theme file: %1").arg(ShownFileName(doc.Path())));
        return false;
    }
    const TiXmlElement* root = doc.Root("Lexers");
    if (!root) {
        ShowMessage(MessageError, "Theme file corrupted: %ls", qUtf16Printable(ShownFileName(doc.Path())));
        return false;
    }
    Xml::ForEachChild(root, "Lexer", [&doc](const TiXmlElement* element) {
        CStyleList styles;
        styles.ReadXml(element, doc.Path());
        // Only the style list is replaced; keywords, options and the rest of the entry remain. A
        // name not yet in the map gets a new entry, which is how lists that belong to no language
        // are kept. Languages the theme does not mention keep their present styles.
        LexerMap[styles.GetName()].styles = styles;
    });
    return true;
}

bool AppSettings::SaveTheme(const QString& name)
{
    stylesChanged = false;
    XmlDocument doc(ThemeFilePath(name));
    if (!LocateTheme(doc.Path()))
        return false;
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to save theme file: %1").arg(ShownFileName(doc.Path())));
        return false;
    }
    if (TiXmlElement* root = doc.Root("Lexers")) {
        // Walks the siblings directly because WriteXml changes the elements. Only "Lexer" elements
        // already in the file are visited, so a style list without one is not added.
        for (TiXmlElement* element = root->FirstChildElement("Lexer"); element;
             element = element->NextSiblingElement("Lexer"))
            LexerMap[Xml::GetAttributeString(element, "name")].styles.WriteXml(element);
    }
    if (!doc.Save()) {
        ShowMessage(MessageError, "Failed to save theme file: %ls", qUtf16Printable(ShownFileName(doc.Path())));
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
        doc.ShowLoadFailure(QStringLiteral("Failed to load theme file: %1").arg(ShownFileName(path)));
        return false;
    }
    const TiXmlElement* root = doc.Root("NotepadPlus");
    const TiXmlElement* lexerStyles = root ? root->FirstChildElement("LexerStyles") : nullptr;
    // Also reached when the root is not "NotepadPlus", since lexerStyles is null then too.
    if (!lexerStyles) {
        ShowMessage(MessageError, "Theme file corrupted: %ls", qUtf16Printable(ShownFileName(path)));
        return false;
    }
    Xml::ForEachChild(lexerStyles, "LexerType", [](const TiXmlElement* element) {
        // Unlike LoadTheme, this looks the name up without creating an entry, so types with no
        // matching language are skipped.
        if (LexerInfo* lexer = FindLexer(Xml::GetAttributeString(element, "name")))
            lexer->styles.ImportXml(element);
    });
    return true;
}
