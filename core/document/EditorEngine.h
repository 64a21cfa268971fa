// The Scintilla instance that makes documents before any view shows them and holds their references.
#pragma once

#include <cstdint>

class IEditorEngine {
public:
    IEditorEngine() = default;
    virtual ~IEditorEngine() = default;
    IEditorEngine(const IEditorEngine&) = delete;
    IEditorEngine& operator=(const IEditorEngine&) = delete;

    // A Scintilla message to the engine, from any thread.
    virtual intptr_t SendToEngine(unsigned int message, uintptr_t wParam = 0, intptr_t lParam = 0) = 0;

    // The engine in use, or null while there is none (before start-up, after the main window closed).
    static IEditorEngine* Current();
    static void SetCurrent(IEditorEngine* engine);
};
