// Script menu items.
#include "scripting/objectmodel/MenuItemObject.h"

#include "core/util/Log.h"
#include "scripting/objectmodel/ScriptFacade.h"

#include <QJSEngine>

// Keeps a script's configuration object with a memberless facade and passes that facade to the
// configuration's "menuAction" when the item is chosen.
MenuItemObject::MenuItemObject(QJSEngine& engine, ScriptObject config, QObject* parent)
    : QObject(parent), m_config(std::move(config))
{
    // The C++ parent deletes the item; script garbage collection must not.
    QJSEngine::setObjectOwnership(this, QJSEngine::CppOwnership);
    m_facade = ScriptFacade::Strict(engine, engine.newObject(), QStringLiteral("Menu item"));
}

void MenuItemObject::OnCommand()
{
    if (!m_config.InvokeMethod(QStringLiteral("menuAction"), {m_facade}))
        LogW(2, "%ls", qUtf16Printable(QStringLiteral("Failed to invoke method \"menuAction\"!")));
}
