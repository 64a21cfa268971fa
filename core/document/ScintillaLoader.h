// Fills a new Scintilla document that no view shows yet, without a message per piece of text.
#pragma once

#include <cstddef>

class ILoader;

class ScintillaLoader {
public:
    // Takes the loader returned by SCI_CREATELOADER (null when Scintilla could not make one).
    explicit ScintillaLoader(void* loader);
    // Releases a loader that was not converted: the document is freed.
    ~ScintillaLoader();
    ScintillaLoader(const ScintillaLoader&) = delete;
    ScintillaLoader& operator=(const ScintillaLoader&) = delete;

    bool IsValid() const { return m_loader != nullptr; }
    // Appends text; false when Scintilla runs out of memory.
    bool AddData(const char* data, std::size_t size);
    // The finished document, holding one reference that the caller owns (as SCI_CREATEDOCUMENT gives).
    void* ConvertToDocument();

private:
    ILoader* m_loader;
};
