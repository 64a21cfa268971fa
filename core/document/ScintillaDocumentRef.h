// One reference to a Scintilla document: taken over when made, released when the holder goes.
#pragma once

#include <cstdint>

class ScintillaDocumentRef {
public:
    ScintillaDocumentRef() = default;
    ~ScintillaDocumentRef() { Reset(); }
    ScintillaDocumentRef(const ScintillaDocumentRef&) = delete;
    ScintillaDocumentRef& operator=(const ScintillaDocumentRef&) = delete;
    ScintillaDocumentRef(ScintillaDocumentRef&& other) noexcept;
    ScintillaDocumentRef& operator=(ScintillaDocumentRef&& other) noexcept;

    // Takes over the reference that SCI_CREATEDOCUMENT or a loader's conversion gave its caller.
    static ScintillaDocumentRef Adopt(intptr_t doc) { return ScintillaDocumentRef(doc); }
    // A new empty document made by the engine; empty when there is no engine.
    static ScintillaDocumentRef Create();

    intptr_t Get() const { return m_doc; }
    explicit operator bool() const { return m_doc != 0; }
    // Releases the reference through the engine; the document is freed when no view shows it.
    void Reset();

private:
    explicit ScintillaDocumentRef(intptr_t doc) : m_doc(doc) {}

    intptr_t m_doc = 0;
};
