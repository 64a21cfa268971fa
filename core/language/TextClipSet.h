// A language's text clips: shortcut to clip text, kept in the clip file that the language file names.
#pragma once

#include <QString>
#include <map>

class TiXmlElement;
class XmlDocument;

class TextClipSet {
public:
    // The language file's "TextClip" element: records "clipFile" and reads that file of the "Clips" folder.
    void Load(const TiXmlElement* textClip);
    // Rewrites the clip file named by the element from the map; the file must exist already.
    void Save(const TiXmlElement* textClip);
    // Save through the language file's root element. A language with clips and no clip file gets one first,
    // newFileName in the "Clips" folder, recorded in its "TextClip" element (made when missing), so the
    // first clip added is kept.
    void SaveForLanguage(TiXmlElement* lexerRoot, const QString& newFileName);
    // The clip text (still escaped) for the exact shortcut, or an empty text.
    QString GetClipText(const QString& shortcut) const;
    // One path component: not empty, not "." or "..", no "/".
    static bool IsPlainClipFileName(const QString& name);

    QString clipFile;
    std::map<QString, QString> clips;

private:
    bool TakeClipFileName(const TiXmlElement* textClip);
    // Makes an empty clip file of that name in the "Clips" folder unless one is there; false after a message.
    static bool MakeClipFile(const QString& name);
    static TiXmlElement* LoadClipsRoot(XmlDocument& doc);
    QString ClipFilePath() const;
};
