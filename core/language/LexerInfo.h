// One language: its Scintilla lexer, extensions, keywords, properties, comments, defaults, clips, tips and styles.
#pragma once

#include "core/language/CallTipDef.h"
#include "core/language/CompletionFields.h"
#include "core/language/StyleList.h"
#include "core/language/TextClipSet.h"

#include <QString>
#include <array>
#include <map>

class TiXmlElement;

class LexerInfo {
public:
    static constexpr int KeywordListCount = 9;

    explicit LexerInfo(const QString& name = QString());

    const QString& GetName() const { return name; }
    const QString& GetExtensions() const { return extensions; }
    // Lists 0 to 8; any other index gives an empty list and is not stored.
    QString GetKeywords(int index) const;
    void SetKeywords(const QString& text, int index);

    // Each takes the language file's "Properties" or "Keywords" element and does nothing for null.
    void ReadProperties(const TiXmlElement* properties);
    void WriteProperties(TiXmlElement* properties);
    void ReadKeywords(const TiXmlElement* keywords);
    void WriteKeywords(TiXmlElement* keywords) const;

    int lexerId = 0;
    // Equal to the language's key in LexerMap; empty for the entries only a theme created.
    QString name;
    // Without dots, separated by ";".
    QString extensions;
    QString description;
    std::array<QString, KeywordListCount> keywords;
    QString commentLine;
    QString commentBlockStart;
    QString commentBlockEnd;
    QString helpFile;
    bool enableSmartIndent = true;
    bool showLastFoldLine = true;
    bool replaceTabBySpaces = false;
    bool registerExtensions = false;
    int tabSize = 4;
    // Tabs wider than this many characters are no tabs a view can show; a file's wider tab reads as the default.
    static constexpr int LargestTabSize = 256;
    CallTipDef callTips;
    TextClipSet textClips;
    FieldCompletion fieldCompletion;
    // Scintilla lexer properties, name to value.
    std::map<QString, QString> properties;
    CStyleList styles;
};
