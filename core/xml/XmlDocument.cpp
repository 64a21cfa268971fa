// Loading, printing and atomic saving of XML data files over TinyXML.
#include "core/xml/XmlDocument.h"

#include "core/util/Log.h"
#include "platform/RegularFile.h"
#include "platform/WriteFileAtomically.h"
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

// CR LF and lone CR become LF, as an XML processor reads them.
QByteArray NormaliseLineEnds(const QByteArray& bytes)
{
    qsizetype from = bytes.indexOf('\r');
    if (from < 0)
        return bytes;
    QByteArray out;
    out.reserve(bytes.size());
    qsizetype done = 0;
    while (from >= 0) {
        out.append(bytes.constData() + done, from - done);
        out.append('\n');
        done = from + 1;
        if (done < bytes.size() && bytes[done] == '\n')
            ++done;
        from = bytes.indexOf('\r', done);
    }
    out.append(bytes.constData() + done, bytes.size() - done);
    return out;
}

// The parser and the printer recurse once per level; a file nested deeper than any data file of the
// program is refused before it can exhaust the stack.
constexpr int kMaxDepth = 256;

bool NestsTooDeeply(const QByteArray& text)
{
    int depth = 0;
    const qsizetype size = text.size();
    qsizetype i = 0;
    const auto skipPast = [&](const char* end) {
        const qsizetype at = text.indexOf(end, i);
        i = at < 0 ? size : at + static_cast<qsizetype>(qstrlen(end));
    };
    while ((i = text.indexOf('<', i)) >= 0) {
        const QByteArrayView rest = QByteArrayView(text).sliced(i);
        if (rest.startsWith("<!--")) {
            skipPast("-->");
        } else if (rest.startsWith("<![CDATA[")) {
            skipPast("]]>");
        } else if (i + 1 < size && (text[i + 1] == '?' || text[i + 1] == '!')) {
            skipPast(">");
        } else if (i + 1 < size && text[i + 1] == '/') {
            --depth;
            skipPast(">");
        } else {
            char quote = 0;
            for (++i; i < size && (quote || text[i] != '>'); ++i) {
                if (quote ? text[i] == quote : (text[i] == '"' || text[i] == '\''))
                    quote = quote ? 0 : text[i];
            }
            if (i < size && text[i - 1] != '/' && ++depth > kMaxDepth)
                return true;
        }
    }
    return false;
}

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
    QFile file(m_path);
    // A FIFO or device in place of a settings file must not stop the start-up.
    if (!OpenRegularFile(file, m_error))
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
    const QByteArray text = NormaliseLineEnds(bytes);
    if (NestsTooDeeply(text)) {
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
        m_error = QStringLiteral("%1 (line %2, column %3)")
                      .arg(QString::fromUtf8(m_doc->ErrorDesc()))
                      .arg(m_doc->ErrorRow())
                      .arg(m_doc->ErrorCol());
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
