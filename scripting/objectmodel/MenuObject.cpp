// Script popup menus and their items.
#include "scripting/objectmodel/MenuObject.h"

#include "core/util/Log.h"
#include "scripting/objectmodel/MenuItemObject.h"
#include "scripting/objectmodel/ScriptFacade.h"

#include <QJSEngine>
#include <QMenu>

namespace {

// Lets a script fill a popup menu. Calls on the script's facade reach the hidden object's addItem
// and addSeparator, which create items, register their command ids and add entries to the popup. A
// chosen entry hands its id to the sender instead of calling the item directly. The popup may be
// null or already deleted, so it is checked before entries are added.
const char* const kMenuMaker =
    "(function(h) { return {"
    "  addItem: function(cfg) { return h.addItem(cfg); },"
    "  addSeparator: function() { h.addSeparator(); }"
    "}; })";

} // namespace

MenuObject::MenuObject(QJSEngine& engine, QMenu* popup, std::optional<ScriptObject> config,
                       CommandRegistrar registrar, CommandSender sender, QObject* parent)
    : QObject(parent), m_engine(engine), m_popup(popup), m_config(std::move(config)), m_registrar(std::move(registrar)),
      m_sender(std::move(sender))
{
    m_facade = ScriptFacade::Make(engine, kMenuMaker, this, QStringLiteral("Menu"));
}

QJSValue MenuObject::addItem(const QJSValue& cfg)
{
    if (cfg.isUndefined() || cfg.isNull())
        return QJSValue(QJSValue::UndefinedValue);
    std::optional<ScriptObject> config = ScriptObject::Wrap(m_engine, cfg);
    if (!config) {
        m_engine.throwError(QJSValue::TypeError, QStringLiteral("addItem() needs a configuration object"));
        return QJSValue(QJSValue::UndefinedValue);
    }
    // Created before the id is checked, so the script gets an item to hold even when no entry
    // appears for it.
    auto* item = new MenuItemObject(m_engine, *config, this);
    ++m_count;
    const QString caption = config->GetString(QStringLiteral("menuText")).value_or(QStringLiteral("Item"));
    const std::optional<qint64> menuId = config->GetWholeNumber(QStringLiteral("menuId"));
    if (!menuId) {
        ShowMessageText(MessageError, QStringLiteral("Menu Id for \"%1\" should be specified in script file when "
                                                     "invoking function \"addItem()\"").arg(caption));
        return item->Facade();
    }
    // Only the low 16 bits count: 65537 becomes 1, -1 becomes 65535, and 65536 becomes 0, which
    // adds a separator below.
    const int id = static_cast<int>(static_cast<quint64>(*menuId) & 0xFFFFu);
    if (m_popup == nullptr)
        return item->Facade();
    if (id == 0) {
        m_popup->addSeparator();
        return item->Facade();
    }
    // Registering comes before adding the entry, so a taken id leaves the popup unchanged.
    if (!m_registrar(id, item)) {
        ShowMessageText(MessageError, QStringLiteral("Menu Id %1 for \"%2\" has been assigned to another menu item "
                                                     "already!").arg(id).arg(caption));
        return item->Facade();
    }
    QAction* action = m_popup->addAction(caption);
    action->setData(id);
    // With this object as context, the connection ends when the object is destroyed.
    connect(action, &QAction::triggered, this, [this, id] {
        if (m_sender)
            m_sender(id);
    });
    return item->Facade();
}

void MenuObject::addSeparator()
{
    if (m_popup != nullptr)
        m_popup->addSeparator();
    ++m_count;
}
