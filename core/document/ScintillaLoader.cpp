// Fills a new Scintilla document that no view shows yet, without a message per piece of text.
#include "core/document/ScintillaLoader.h"

#include <Qsci/qsciscintillabase.h>

// Scintilla's document-loading interface under its own name, as its documentation lays it out.
class ILoader {
public:
    virtual int Release() = 0;
    virtual int AddData(const char* data, std::ptrdiff_t length) = 0;
    virtual void* ConvertToDocument() = 0;

protected:
    ~ILoader() = default;
};

ScintillaLoader::ScintillaLoader(void* loader) : m_loader(static_cast<ILoader*>(loader))
{
}

ScintillaLoader::~ScintillaLoader()
{
    if (m_loader)
        m_loader->Release();
}

bool ScintillaLoader::AddData(const char* data, std::size_t size)
{
    return m_loader
        && m_loader->AddData(data, static_cast<std::ptrdiff_t>(size)) == QsciScintillaBase::SC_STATUS_OK;
}

void* ScintillaLoader::ConvertToDocument()
{
    if (!m_loader)
        return nullptr;
    void* document = m_loader->ConvertToDocument();
    m_loader = nullptr;
    return document;
}
