// A script's popup menu in the main menu bar, with the items and separators the script adds.
#pragma once

#include "scripting/host/ScriptObject.h"

#include <QJSValue>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>

class MenuItemObject;
class QJSEngine;
#include <QMenu>

class MenuObject : public QObject {
    Q_OBJECT
public:
    // Registers an item's command id; false when the id is taken already.
    using CommandRegistrar = std::function<bool(int id, MenuItemObject* item)>;
    // Routes a chosen item's command id (so that a script id taking over a command behaves alike everywhere).
    using CommandSender = std::function<void(int id)>;

    // popup null: the object's items appear nowhere.
    MenuObject(QJSEngine& engine, QMenu* popup, std::optional<ScriptObject> config, CommandRegistrar registrar,
               CommandSender sender, QObject* parent = nullptr);

    const QJSValue& Facade() const { return m_facade; }
    QMenu* Popup() const { return m_popup; }
    int EntryCount() const { return m_count; }

    // An item from a configuration object ("menuText", "menuId", "menuAction"); nothing without one.
    Q_INVOKABLE QJSValue addItem(const QJSValue& cfg);
    Q_INVOKABLE void addSeparator();

private:
    QJSEngine& m_engine;
    QPointer<QMenu> m_popup;
    std::optional<ScriptObject> m_config;
    CommandRegistrar m_registrar;
    CommandSender m_sender;
    QJSValue m_facade;
    quint16 m_count = 0;
};
