// The engine in use: set by whoever owns the Scintilla instance behind it.
#include "core/document/EditorEngine.h"

namespace {

IEditorEngine*& CurrentEngineSlot()
{
    static IEditorEngine* engine = nullptr;
    return engine;
}

} // namespace

IEditorEngine* IEditorEngine::Current()
{
    return CurrentEngineSlot();
}

void IEditorEngine::SetCurrent(IEditorEngine* engine)
{
    CurrentEngineSlot() = engine;
}
