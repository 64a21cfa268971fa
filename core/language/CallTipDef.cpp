// Loading of the call-tip files named by the language files.
#include "core/language/CallTipDef.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "core/xml/XmlDocument.h"
#include "core/xml/XmlHelpers.h"
#include "platform/FileNameBytes.h"

#include <QDir>

// Copies the parameter characters and the file name from the language element, then reads that
// file's function patterns into the map. A file that fails to load or lacks the expected root is
// reported and adds no tips, while the characters stay set.
void CallTipDef::Load(const TiXmlElement* callTip)
{
    if (callTip) {
        paramOpen = Xml::GetAttributeString(callTip, "paramOpen");
        paramSep = Xml::GetAttributeString(callTip, "paramSep");
        paramClose = Xml::GetAttributeString(callTip, "paramClose");
        callTipFile = Xml::GetAttributeString(callTip, "callTipFile");
    }
    // A null element leaves the fields as they were, so a file name set earlier is still followed
    // here.
    if (callTipFile.isEmpty())
        return;
    const QString path = QDir(AppFolder).filePath(QStringLiteral("CallTips/") + callTipFile);
    XmlDocument doc(path);
    if (!doc.Load()) {
        doc.ShowLoadFailure(QStringLiteral("Failed to load call tip file: %1").arg(ShownFileName(path)));
        return;
    }
    const TiXmlElement* root = doc.Root("CallTips");
    if (!root) {
        ShowMessage(MessageError, "Wrong format call tip file: %ls", qUtf16Printable(ShownFileName(path)));
        return;
    }
    Xml::ForEachChild(root, "CallTip", [this](const TiXmlElement* element) {
        // The map is not emptied first, so a repeated load keeps the patterns already held.
        tips.emplace(Xml::GetAttributeString(element, "funcName"), Xml::GetAttributeString(element, "funcPattern"));
    });
}
