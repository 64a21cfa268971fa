// A language's call tips: the parameter-list characters and the function patterns of its call-tip file.
#pragma once

#include <QString>
#include <map>

class TiXmlElement;

class CallTipDef {
public:
    // The language file's "CallTip" element (or null): the characters, then the named file of the "CallTips" folder.
    void Load(const TiXmlElement* callTip);

    QString paramOpen;
    QString paramClose;
    QString paramSep;
    QString callTipFile;
    // Function name to the text shown while the call is typed; the first pattern of a name wins.
    std::map<QString, QString> tips;
};
