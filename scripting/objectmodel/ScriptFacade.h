// The plain script objects that stand for the program's objects: exactly their members, an error for
// any other name, none of the engine's own extras.
#pragma once

#include <QJSValue>
#include <QString>

class QJSEngine;

namespace ScriptFacade {

// Wraps a script object so that reading or writing a member it lacks throws a TypeError naming the type.
QJSValue Strict(QJSEngine& engine, const QJSValue& members, const QString& typeName);
// Evaluates a facade maker (a function expression taking the hidden object) and calls it with the object.
QJSValue Make(QJSEngine& engine, const char* maker, QObject* hidden, const QString& typeName);

} // namespace ScriptFacade
