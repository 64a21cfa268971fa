// Script facades over hidden QObjects.
#include "scripting/objectmodel/ScriptFacade.h"

#include "scripting/host/ScriptObject.h"

#include <QJSEngine>

namespace ScriptFacade {

// Builds the objects scripts hold: Make hides a QObject behind the closures of a maker function,
// and Strict wraps the result in a Proxy that throws for unknown string keys, while symbol keys
// pass and the marker key reads as true.
QJSValue Strict(QJSEngine& engine, const QJSValue& members, const QString& typeName)
{
    QJSValue strict = engine.evaluate(QStringLiteral(
        "(function(target, type, marker) {"
        "  function check(key) {"
        "    if (typeof key === 'string' && !(key in target))"
        "      throw new TypeError(type + ' has no member \"' + key + '\"');"
        "  }"
        "  return new Proxy(target, {"
        "    get: function(t, key) { if (key === marker) return true; check(key); return t[key]; },"
        "    set: function(t, key, value) { check(key); t[key] = value; return true; },"
        "    defineProperty: function() { return false; },"
        "    deleteProperty: function() { return false; }"
        "  });"
        "})"));
    return strict.call({members, typeName, ScriptObject::kProgramObjectMarker});
}

QJSValue Make(QJSEngine& engine, const char* maker, QObject* hidden, const QString& typeName)
{
    // Set before wrapping, so that collecting the script wrapper does not delete the C++ object.
    QJSEngine::setObjectOwnership(hidden, QJSEngine::CppOwnership);
    QJSValue make = engine.evaluate(QString::fromUtf8(maker));
    return Strict(engine, make.call({engine.newQObject(hidden)}), typeName);
}

} // namespace ScriptFacade
