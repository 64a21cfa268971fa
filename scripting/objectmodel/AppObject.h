// The root object "App": the program folder, the active text view, a message box, a prompt and script menus.
#pragma once

#include "scripting/objectmodel/ScriptAppHost.h"

#include <QJSValue>
#include <QObject>

#include <map>

class EditViewObject;
class MenuItemObject;
class QJSEngine;

class AppObject : public QObject {
    Q_OBJECT
public:
    AppObject(QJSEngine& engine, ScriptAppHost host, QObject* parent = nullptr);

    // The script's "App" object: exactly the members below.
    const QJSValue& Facade() const { return m_facade; }
    // The items scripts registered, by command id; it only grows.
    const std::map<int, MenuItemObject*>& ScriptCommands() const { return m_commands; }

    Q_INVOKABLE QString appPath() const;
    Q_INVOKABLE QJSValue activeEditView();
    // The text is shown as it is, cut to 1023 characters.
    Q_INVOKABLE void alert(const QString& text);
    // The entered text on OK, the initial text otherwise.
    Q_INVOKABLE QString prompt(const QString& prompt, const QString& initial);
    // A popup between "Macro" and "Window" (two entries before the end of the menu bar): a string is its
    // caption, an object its configuration (its "text" the caption, else "menuText"). Nothing for undefined.
    Q_INVOKABLE QJSValue addMenu(const QJSValue& cfg);

private:
    bool RegisterCommand(int id, MenuItemObject* item);

    QJSEngine& m_engine;
    ScriptAppHost m_host;
    EditViewObject* m_view;
    std::map<int, MenuItemObject*> m_commands;
    QJSValue m_facade;
};
