// The script host over QJSEngine.
#include "scripting/host/ScriptHost.h"

#include "core/util/Log.h"
#include "platform/ModalScope.h"
#include "scripting/host/ScriptWatchdog.h"

#include <QCoreApplication>
#include <QUrl>

namespace {

// The description of a long error is shown alone, as the position line would not fit.
constexpr qsizetype kMaxDescriptionWithPosition = 990;

// The line the error arose on: its own, else that of the innermost frame of its stack ("name@file:line");
// 0 when neither tells (a script stopped by its time bound may carry no position).
int ErrorLine(const QJSValue& error)
{
    const int line = error.property(QStringLiteral("lineNumber")).toInt();
    if (line > 0)
        return line;
    const QString innermost = error.property(QStringLiteral("stack")).toString().section(u'\n', 0, 0);
    bool number = false;
    const int stackLine = innermost.section(u':', -1).toInt(&number);
    return number && stackLine > 0 ? stackLine : 0;
}

ScriptHost* g_instance = nullptr;

} // namespace

ScriptHost& ScriptHost::GetInstance()
{
    if (g_instance == nullptr) {
        g_instance = new ScriptHost;
        // The engine goes with the application object, before Qt itself.
        qAddPostRoutine([] {
            delete g_instance;
            g_instance = nullptr;
        });
    }
    return *g_instance;
}

ScriptHost::ScriptHost() : m_engine(std::make_unique<QJSEngine>()), m_watchdog(std::make_unique<ScriptWatchdog>(*m_engine))
{
    Platform::SetModalWaitListener([this](bool waiting) {
        if (waiting)
            m_modalWaits.push_back(std::make_unique<Pause>(*this));
        else if (!m_modalWaits.empty())
            m_modalWaits.pop_back();
    });
}

ScriptHost::~ScriptHost()
{
    Platform::SetModalWaitListener({});
    m_modalWaits.clear();
    m_watchdog.reset();
}

void ScriptHost::AddNamedItem(const QString& name, const QJSValue& item, bool globalMembers)
{
    QJSValue global = m_engine->globalObject();
    global.setProperty(name, item);
    if (!globalMembers)
        return;
    // Each member becomes a global accessor that reads it from the item, so methods stay bound and
    // properties stay live.
    QJSValue copy = m_engine->evaluate(QStringLiteral(
        "(function(item, global) {"
        "  Object.getOwnPropertyNames(item).forEach(function(name) {"
        "    Object.defineProperty(global, name, {get: function() { return item[name]; }, configurable: true});"
        "  });"
        "})"));
    copy.call({item, global});
}

template <typename Fn>
QJSValue ScriptHost::Guarded(Fn fn)
{
    if (m_depth++ == 0)
        m_watchdog->Arm(m_bound);
    QJSValue result = fn();
    if (--m_depth == 0)
        m_watchdog->Disarm();
    return result;
}

ScriptHost::Pause::Pause(ScriptHost& host) : m_host(host), m_counted(host.m_depth > 0)
{
    if (m_counted && m_host.m_paused++ == 0)
        m_host.m_watchdog->Disarm();
}

ScriptHost::Pause::~Pause()
{
    if (m_counted && --m_host.m_paused == 0 && m_host.m_depth > 0)
        m_host.m_watchdog->Arm(m_host.m_bound);
}

void ScriptHost::ReportError(const QJSValue& error, const QString& source)
{
    const bool interrupted = m_watchdog->Fired() && m_depth == 0;
    QString description = interrupted ? QStringLiteral("The script ran longer than %1 seconds and was stopped.")
                                            .arg(static_cast<double>(m_bound.count()) / 1000.0)
                                      : error.property(QStringLiteral("message")).toString();
    if (description.isEmpty())
        description = error.toString();
    const int line = ErrorLine(error);
    const QJSValue fileName = error.property(QStringLiteral("fileName"));
    QString file = fileName.isString() ? fileName.toString() : QString();
    if (file.startsWith(QStringLiteral("file:")))
        file = QUrl(file).toLocalFile();
    if (file.isEmpty())
        file = source;
    // Where the line is not known, the box names the file alone.
    const QString position = line > 0 ? QStringLiteral("file: %1\nline: %2").arg(file).arg(line) : QStringLiteral("file: %1").arg(file);
    const QString where = line > 0 ? QStringLiteral("%1, line %2").arg(file).arg(line) : file;
    LogW(1, "Script error in %ls: %ls", qUtf16Printable(where), qUtf16Printable(description));
    const QString text = description.size() <= kMaxDescriptionWithPosition ? description + u'\n' + position
                                                                           : description.left(kMaxShownText);
    ShowMessageText(MessageError, text);
}

bool ScriptHost::ParseScriptText(const QString& text, const QString& path)
{
    QJSValue result = Guarded([&] { return m_engine->evaluate(text, path, 1); });
    if (!result.isError() && !m_watchdog->Fired())
        return true;
    ReportError(result, path);
    ShowMessageText(MessageError, QStringLiteral("Failed to run the script!"));
    return false;
}

bool ScriptHost::Invoke(const QJSValue& function, const QJSValue& self, const QJSValueList& args, const QString& what)
{
    QJSValue result = Guarded([&] {
        QJSValue fn = function;
        return fn.callWithInstance(self, args);
    });
    if (!result.isError() && !(m_depth == 0 && m_watchdog->Fired()))
        return true;
    ReportError(result, what);
    ShowMessageText(MessageError, QStringLiteral("Failed to run the function!"));
    return false;
}
