// Loading, printing and atomic saving of XML data files over TinyXML.
#include "core/xml/XmlDocument.h"

#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"
#include "core/xml/XmlParserInput.h"
#include "core/xml/XmlText.h"

#include <QFile>
#include <tinyxml.h>

namespace {

// Element texts keep their blanks; set once, before the first parse.
void KeepWhiteSpace()
{
    static const bool once = [] {
        TiXmlBase::SetCondenseWhiteSpace(false);
        return true;
    }();
    (void)once;
}

// The parser and the printer recurse once per level; a file nested deeper than any data file of the
// program is refused before it can exhaust the stack.
constexpr int kMaxDepth = 256;

void AppendAttribute(std::string& out, const char* name, const std::string& value)
{
    if (value.empty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    out += Xml::EscapeValue(value);
    out += '"';
}

bool HasTextChild(const TiXmlElement* element)
{
    for (const TiXmlNode* child = element->FirstChild(); child; child = child->NextSibling()) {
        if (child->ToText())
            return true;
    }
    return false;
}

// One node per line, four spaces per level. Inside an element that mixes text with other nodes nothing is
// indented, since the parser keeps blanks as part of the text.
void PrintNode(const TiXmlNode* node, int depth, bool inlined, std::string& out)
{
    const std::string indent = inlined ? std::string() : std::string(static_cast<size_t>(depth) * 4, ' ');
    const char* lineEnd = inlined ? "" : "\n";
    switch (node->Type()) {
    case TiXmlNode::TINYXML_DECLARATION: {
        const TiXmlDeclaration* decl = node->ToDeclaration();
        out += indent + "<?xml";
        AppendAttribute(out, "version", decl->Version());
        AppendAttribute(out, "encoding", decl->Encoding());
        AppendAttribute(out, "standalone", decl->Standalone());
        out += std::string(" ?>") + lineEnd;
        break;
    }
    case TiXmlNode::TINYXML_COMMENT:
        out += indent + "<!--" + Xml::EscapeNonAscii(node->ValueStr()) + "-->" + lineEnd;
        break;
    case TiXmlNode::TINYXML_UNKNOWN:
        out += indent + "<" + Xml::EscapeNonAscii(node->ValueStr()) + ">" + lineEnd;
        break;
    case TiXmlNode::TINYXML_TEXT:
        out += indent + Xml::EscapeValue(node->ValueStr()) + lineEnd;
        break;
    case TiXmlNode::TINYXML_ELEMENT: {
        const TiXmlElement* element = node->ToElement();
        out += indent + "<" + element->ValueStr();
        for (const TiXmlAttribute* a = element->FirstAttribute(); a; a = a->Next())
            out += " " + a->NameTStr() + "=\"" + Xml::EscapeValue(a->ValueStr()) + "\"";
        const TiXmlNode* first = element->FirstChild();
        if (!first) {
            out += std::string(" />") + lineEnd;
            break;
        }
        const bool inlineChildren = inlined || HasTextChild(element);
        out += inlineChildren ? ">" : ">\n";
        for (const TiXmlNode* child = first; child; child = child->NextSibling())
            PrintNode(child, depth + 1, inlineChildren, out);
        out += (inlineChildren ? std::string() : indent) + "</" + element->ValueStr() + ">" + lineEnd;
        break;
    }
    default:
        break;
    }
}

} // namespace

XmlDocument::XmlDocument(QString path) : m_path(std::move(path)), m_doc(std::make_unique<TiXmlDocument>())
{
    KeepWhiteSpace();
}

XmlDocument::~XmlDocument() = default;

bool XmlDocument::Load()
{
    // Each caller names the file in its own words and tells the user why (ShowLoadFailure).
    return ReadFile();
}

void XmlDocument::ShowLoadFailure(const QString& words) const
{
    const QString text = LoadFailureText(words);
    if (!MessageBatch::Holding())
        LogW(1, "%ls", qUtf16Printable(text));
    ShowMessageText(MessageError, text);
}

bool XmlDocument::ReadFile()
{
    QFile file(m_path);
    // A FIFO or device in place of a settings file must not stop the start-up, nor a file far larger than
    // any data file cost it its time and memory.
    if (!OpenDataFile(file, m_error))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_error = file.errorString();
        return false;
    }
    return LoadFromBytes(bytes);
}

bool XmlDocument::LoadFromBytes(const QByteArray& bytes)
{
    m_doc = std::make_unique<TiXmlDocument>();
    m_error.clear();
    const QByteArray text = Xml::ParserInput(bytes);
    if (Xml::ParserNestingDepth(text, kMaxDepth) > kMaxDepth) {
        m_error = QStringLiteral("The elements are nested more than %1 levels deep.").arg(kMaxDepth);
        return false;
    }
    // Nodes keep no line and column: counting them is a fifth of the parse. A failed parse runs again
    // with them, for the error's place.
    m_doc->SetTabSize(0);
    m_doc->Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
    if (m_doc->Error()) {
        m_doc = std::make_unique<TiXmlDocument>();
        m_doc->Parse(text.constData(), nullptr, TIXML_ENCODING_UTF8);
        m_error = QString::fromUtf8(m_doc->ErrorDesc());
        // Row 0: the parser knows no place for this error.
        if (m_doc->ErrorRow() > 0)
            m_error += QStringLiteral(" (line %1, column %2)").arg(m_doc->ErrorRow()).arg(m_doc->ErrorCol());
        return false;
    }
    return true;
}

QByteArray XmlDocument::ToBytes() const
{
    std::string out;
    for (const TiXmlNode* node = m_doc->FirstChild(); node; node = node->NextSibling())
        PrintNode(node, 0, false, out);
    return QByteArray::fromStdString(out);
}

bool XmlDocument::Save()
{
    const QFileDevice::Permissions permissions =
        m_private ? QFileDevice::ReadOwner | QFileDevice::WriteOwner : QFileDevice::Permissions();
    const Platform::AtomicWriteResult result = Platform::WriteFileAtomically(m_path, ToBytes(), permissions);
    m_error = result.Ok() ? QString() : result.reason;
    return result.Ok();
}

TiXmlElement* XmlDocument::Root(const char* name)
{
    TiXmlElement* root = m_doc->RootElement();
    return root && root->ValueStr() == name ? root : nullptr;
}
