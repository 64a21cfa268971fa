// The one place that takes and releases references to Scintilla documents.
#include "core/document/ScintillaDocumentRef.h"

#include "core/document/EditorEngine.h"
#include "core/util/Log.h"

#include <Qsci/qsciscintillabase.h>
#include <utility>

// Ownership moves by exchanging the handle with 0, the value for holding nothing, so the
// destructor of a moved-from holder finds nothing to release. Creation and release both go through
// the current engine, which therefore has to outlive the holders.
ScintillaDocumentRef::ScintillaDocumentRef(ScintillaDocumentRef&& other) noexcept
    : m_doc(std::exchange(other.m_doc, 0))
{
}

ScintillaDocumentRef& ScintillaDocumentRef::operator=(ScintillaDocumentRef&& other) noexcept
{
    if (this != &other) {
        Reset();
        m_doc = std::exchange(other.m_doc, 0);
    }
    return *this;
}

ScintillaDocumentRef ScintillaDocumentRef::Create()
{
    IEditorEngine* engine = IEditorEngine::Current();
    return ScintillaDocumentRef(engine != nullptr ? engine->SendToEngine(QsciScintillaBase::SCI_CREATEDOCUMENT) : 0);
}

void ScintillaDocumentRef::Reset()
{
    // The member is cleared before the message goes out, so a second Reset releases nothing.
    const intptr_t doc = std::exchange(m_doc, 0);
    if (doc == 0)
        return;
    if (IEditorEngine* engine = IEditorEngine::Current())
        engine->SendToEngine(QsciScintillaBase::SCI_RELEASEDOCUMENT, 0, doc);
    else
        LogA(2, "A Scintilla document outlived the editor engine and cannot be released");
}
