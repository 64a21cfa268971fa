// Handles on script objects.
#include "scripting/host/ScriptObject.h"

#include "scripting/host/ScriptHost.h"

#include <QJSEngine>

#include <cmath>
#include <limits>

// Checks and reads values that come from scripts before the program uses them. Wrap lets only
// plain script objects through, and the getters answer nothing for a member that is missing or of
// another type, without converting it. Each access goes through HasMember, which first asks
// whether the engine still lives, as the guarded pointer turns null once the engine is destroyed.
std::optional<ScriptObject> ScriptObject::Wrap(QJSEngine& engine, const QJSValue& value)
{
    if (!value.isObject() || value.isQObject() || value.isCallable())
        return std::nullopt;
    // A marker that is present but not a boolean does not count.
    const QJSValue marker = value.property(kProgramObjectMarker);
    if (marker.isBool() && marker.toBool())
        return std::nullopt;
    return ScriptObject(engine, value);
}

bool ScriptObject::HasMember(const QString& name) const
{
    return IsEngineAlive() && m_value.hasProperty(name);
}

std::optional<QString> ScriptObject::GetString(const QString& name) const
{
    const QJSValue value = HasMember(name) ? m_value.property(name) : QJSValue();
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<qint64> ScriptObject::GetWholeNumber(const QString& name) const
{
    const QJSValue value = HasMember(name) ? m_value.property(name) : QJSValue();
    if (!value.isNumber())
        return std::nullopt;
    const double number = value.toNumber();
    // The range is tested before the cast, since converting a double that does not fit is
    // undefined: 7.0 passes, while 2.5, NaN and 2147483648 give nothing.
    if (!std::isfinite(number) || std::trunc(number) != number || number < std::numeric_limits<int>::min() ||
        number > std::numeric_limits<int>::max())
        return std::nullopt;
    return static_cast<qint64>(number);
}

bool ScriptObject::InvokeMethod(const QString& name, const QJSValueList& args) const
{
    if (!HasMember(name))
        return false;
    const QJSValue method = m_value.property(name);
    if (!method.isCallable())
        return false;
    // The outcome is dropped because true only means that the call was made.
    ScriptHost::GetInstance().Invoke(method, m_value, args, name);
    return true;
}
