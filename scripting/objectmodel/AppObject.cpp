// The App object.
#include "scripting/objectmodel/AppObject.h"

#include "core/util/AppGlobals.h"
#include "core/util/Log.h"
#include "scripting/host/ScriptHost.h"
#include "scripting/objectmodel/EditViewObject.h"
#include "scripting/objectmodel/MenuItemObject.h"
#include "scripting/objectmodel/MenuObject.h"
#include "scripting/objectmodel/ScriptFacade.h"

#include <QDir>
#include <QJSEngine>
#include <QMenu>
#include <QMenuBar>

namespace {

// Gives scripts an App object whose members pass each call on to the C++ object behind it, h. The
// script side turns alert and prompt arguments into strings first, with undefined and null as
// empty text. The C++ side reaches the program through the callbacks in m_host, several of which
// may be unset, and hands back facades or plain values. Menu items made through addMenu register
// their command ids here.
const char* const kAppMaker =
    "(function(h) { return {"
    "  get appPath() { return h.appPath(); },"
    "  get activeEditView() { return h.activeEditView(); },"
    "  alert: function(value) { h.alert(value === undefined || value === null ? '' : String(value)); },"
    "  prompt: function(prompt, initial) {"
    "    return h.prompt(prompt === undefined || prompt === null ? '' : String(prompt),"
    "                    initial === undefined || initial === null ? '' : String(initial));"
    "  },"
    "  addMenu: function(cfg) { return h.addMenu(cfg); }"
    "}; })";

} // namespace

AppObject::AppObject(QJSEngine& engine, ScriptAppHost host, QObject* parent)
    : QObject(parent), m_engine(engine), m_host(std::move(host)), m_view(new EditViewObject(engine, this))
{
    m_facade = ScriptFacade::Make(engine, kAppMaker, this, QStringLiteral("App"));
}

QString AppObject::appPath() const
{
    QString path = QDir::cleanPath(AppFolder);
    // Stopping at one character keeps a root path as "/".
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

QJSValue AppObject::activeEditView()
{
    CTextEditView* view = m_host.activeTextView ? m_host.activeTextView() : nullptr;
    if (view == nullptr)
        return QJSValue(QJSValue::NullValue);
    // One EditViewObject serves all reads: it is attached to whichever view is active now.
    m_view->Attach(view);
    return m_view->Facade();
}

void AppObject::alert(const QString& text)
{
    // The pause lasts until the message box has closed and this function returns.
    const ScriptHost::Pause pause(ScriptHost::GetInstance());
    ShowMessageText(MessageInformation, text.left(ScriptHost::kMaxShownText));
}

QString AppObject::prompt(const QString& prompt, const QString& initial)
{
    const ScriptHost::Pause pause(ScriptHost::GetInstance());
    // The initial text is the answer both when the host has no prompt and when its prompt yields
    // no value.
    return m_host.prompt ? m_host.prompt(prompt, initial).value_or(initial) : initial;
}

QJSValue AppObject::addMenu(const QJSValue& cfg)
{
    // An undefined cfg makes no menu. Null or a number passes the tests below and gets a
    // MenuObject without a popup.
    if (cfg.isUndefined())
        return QJSValue(QJSValue::UndefinedValue);
    std::optional<ScriptObject> config;
    QString caption;
    if (cfg.isString()) {
        caption = cfg.toString();
    } else if (cfg.isObject()) {
        config = ScriptObject::Wrap(m_engine, cfg);
        if (!config) {
            // The error reaches the script as a TypeError; the value returned after it only ends
            // the call.
            m_engine.throwError(QJSValue::TypeError, QStringLiteral("addMenu() needs a caption or a configuration object"));
            return QJSValue(QJSValue::UndefinedValue);
        }
        caption = config->GetString(QStringLiteral("text")).value_or(QStringLiteral("menuText"));
    }
    QMenuBar* bar = m_host.menuBar ? m_host.menuBar() : nullptr;
    QMenu* popup = nullptr;
    if (bar != nullptr && (cfg.isString() || config)) {
        popup = new QMenu(caption, bar);
        const QList<QAction*> entries = bar->actions();
        // The menu goes before the last two entries: with 10 entries, at index 8. With fewer than
        // two the position is negative and the menu is appended.
        const qsizetype position = entries.size() - 2;
        if (position >= 0 && position < entries.size())
            bar->insertMenu(entries.at(position), popup);
        else
            bar->addMenu(popup);
    }
    auto* menu = new MenuObject(
        m_engine, popup, std::move(config), [this](int id, MenuItemObject* item) { return RegisterCommand(id, item); },
        m_host.sendCommand, this);
    return menu->Facade();
}

bool AppObject::RegisterCommand(int id, MenuItemObject* item)
{
    // The first item to claim an id keeps it; a second claim gets false and does not reach the
    // host.
    if (!m_commands.emplace(id, item).second)
        return false;
    if (m_host.addScriptCommand)
        m_host.addScriptCommand(id, [item] { item->OnCommand(); });
    return true;
}
