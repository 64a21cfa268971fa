// A script menu item: its caption and command id come from its configuration object, whose "menuAction"
// runs when the item is chosen.
#pragma once

#include "scripting/host/ScriptObject.h"

#include <QJSValue>
#include <QObject>

class MenuItemObject : public QObject {
    Q_OBJECT
public:
    MenuItemObject(QJSEngine& engine, ScriptObject config, QObject* parent = nullptr);

    // The item for scripts: it has no members; it can be held and compared.
    const QJSValue& Facade() const { return m_facade; }
    const ScriptObject& Config() const { return m_config; }
    // Calls the configuration object's "menuAction" with the item; a log line when it cannot be called.
    void OnCommand();

private:
    ScriptObject m_config;
    QJSValue m_facade;
};
