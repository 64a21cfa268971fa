// The program's handle on an object that lives in the script engine (a menu's configuration object).
#pragma once

#include <QJSValue>
#include <QPointer>
#include <QString>

#include <optional>

#include <QJSEngine>

class ScriptObject {
public:
    // The member name that the program's own objects answer true for.
    static inline const QString kProgramObjectMarker = QStringLiteral("\u0001programObject");

    // Only objects a script made can be wrapped (not functions, numbers or the program's own objects);
    // Wrap gives nothing for the others.
    static std::optional<ScriptObject> Wrap(QJSEngine& engine, const QJSValue& value);

    bool IsEngineAlive() const { return m_engine != nullptr; }
    bool HasMember(const QString& name) const;
    // The property when it is a string, else nothing.
    std::optional<QString> GetString(const QString& name) const;
    // The property when it is a whole number within 32 bits, else nothing.
    std::optional<qint64> GetWholeNumber(const QString& name) const;
    // Calls the method with the object as "this"; false when the engine is gone or there is no such method.
    // A call that fails is reported by the host and still counts as made.
    bool InvokeMethod(const QString& name, const QJSValueList& args) const;
    const QJSValue& Value() const { return m_value; }

private:
    ScriptObject(QJSEngine& engine, const QJSValue& value) : m_engine(&engine), m_value(value) {}

    QPointer<QJSEngine> m_engine;
    QJSValue m_value;
};
