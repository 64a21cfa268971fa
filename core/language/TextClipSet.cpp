// Reading and writing of a language's text-clip file.
#include "core/language/TextClipSet.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"
#include "platform/FileNameBytes.h"

#include <QDir>
#include <QFileInfo>

// Moves a language's text clips between the map in memory and an XML file in the "Clips" folder
// below the application folder. Load and Save first take the file name from the language file's
// element, check it and keep it in clipFile, because the path is built from that member. An
// element without a file name ends either of them without a message. SaveForLanguage makes sure
// that there is a file to write and then goes through Save.
QString TextClipSet::ClipFilePath() const
{
    return QDir(AppFolder).filePath(QStringLiteral("Clips/") + clipFile);
}

// clipFile is overwritten even when the result is false and then holds the empty or refused name,
// so a path may be built from it only after true.
bool TextClipSet::TakeClipFileName(const TiXmlElement* textClip)
{
    clipFile = textClip ? Xml::GetAttributeString(textClip, "clipFile") : QString();
    if (clipFile.isEmpty())
        return false;
    // A language file names a file of the "Clips" folder, never a path to elsewhere.
    if (!IsPlainClipFileName(clipFile)) {
        ShowMessage(MessageError, "Invalid text clip file name: %ls", qUtf16Printable(ShownFileName(clipFile)));
        return false;
    }
    return true;
}

bool TextClipSet::IsPlainClipFileName(const QString& name)
{
    // ".." would lead out of the folder, and a zero character would end the name early wherever it
    // is handled as a C string.
    return !name.isEmpty() && name != QStringLiteral(".") && name != QStringLiteral("..") && !name.contains(u'/')
           && !name.contains(QChar(0));
}

// The root of a loaded clip file, or null after telling the user what is wrong with it.
TiXmlElement* TextClipSet::LoadClipsRoot(XmlDocument& doc)
{
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to load text clip file: %1").arg(ShownFileName(doc.Path())));
        return nullptr;
    }
    TiXmlElement* root = doc.Root("Clips");
    if (!root)
        ShowMessage(MessageError, "Wrong format text clip file: %ls", qUtf16Printable(ShownFileName(doc.Path())));
    return root;
}

void TextClipSet::Load(const TiXmlElement* textClip)
{
    if (!TakeClipFileName(textClip))
        return;
    XmlDocument doc(ClipFilePath());
    const TiXmlElement* root = LoadClipsRoot(doc);
    if (!root)
        return;
    Xml::ForEachChild(root, "Clip", [this](const TiXmlElement* clip) {
        // emplace leaves a shortcut that is already present alone: the first of two equal
        // shortcuts counts, and entries that were in the map before Load stay.
        clips.emplace(Xml::GetAttributeString(clip, "shortcut"), Xml::GetAttributeString(clip, "text"));
    });
}

bool TextClipSet::MakeClipFile(const QString& name)
{
    XmlDocument doc(QDir(AppFolder).filePath(QStringLiteral("Clips/") + name));
    // An existing file counts as success and is not emptied here.
    if (QFileInfo::exists(doc.Path()))
        return true;
    QDir(AppFolder).mkpath(QStringLiteral("Clips"));
    if (doc.LoadFromBytes("<?xml version=\"1.0\" encoding=\"UTF-8\" ?>\n<Clips />\n") && doc.Save())
        return true;
    ShowMessage(MessageError, "Failed to save text clip file: %ls\n%ls", qUtf16Printable(ShownFileName(doc.Path())),
                qUtf16Printable(doc.ErrorText()));
    return false;
}

void TextClipSet::SaveForLanguage(TiXmlElement* lexerRoot, const QString& newFileName)
{
    if (lexerRoot == nullptr)
        return;
    TiXmlElement* textClip = lexerRoot->FirstChildElement("TextClip");
    const bool hasFile = textClip != nullptr && !Xml::GetAttributeString(textClip, "clipFile").isEmpty();
    // With no clips, or with a name that is not plain, no file is made, and Save then returns at
    // once because the element names none.
    if (!hasFile && !clips.empty() && IsPlainClipFileName(newFileName)) {
        if (!MakeClipFile(newFileName))
            return;
        if (textClip == nullptr)
            textClip = Xml::AppendChild(lexerRoot, "TextClip");
        // The name is recorded only once the file exists, so a failed creation leaves no reference
        // to it. This changes the tree in memory; writing the language file is left to the caller.
        Xml::SetAttributeString(textClip, "clipFile", newFileName);
    }
    Save(textClip);
}

void TextClipSet::Save(const TiXmlElement* textClip)
{
    if (!TakeClipFileName(textClip))
        return;
    XmlDocument doc(ClipFilePath());
    TiXmlElement* root = LoadClipsRoot(doc);
    if (!root)
        return;
    // Only the "Clip" children are replaced, which is why the file is loaded first: whatever else
    // its root holds is kept.
    Xml::RemoveChildren(root, "Clip");
    for (const auto& [shortcut, text] : clips) {
        TiXmlElement* clip = Xml::AppendChild(root, "Clip");
        Xml::SetAttributeString(clip, "shortcut", shortcut);
        Xml::SetAttributeString(clip, "text", text);
    }
    if (!doc.Save())
        ShowMessage(MessageError, "Failed to save text clip file: %ls\n%ls", qUtf16Printable(ShownFileName(doc.Path())),
                    qUtf16Printable(doc.ErrorText()));
}

QString TextClipSet::GetClipText(const QString& shortcut) const
{
    const auto it = clips.find(shortcut);
    return it == clips.end() ? QString() : it->second;
}
