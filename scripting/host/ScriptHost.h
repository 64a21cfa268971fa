// The one script engine of the process: named items, running script text and calling into scripts, with
// errors reported by file and line and a bound on how long a script may run.
#pragma once

#include <QJSEngine>
#include <QJSValue>
#include <QString>

#include <chrono>
#include <memory>
#include <vector>

class ScriptWatchdog;

class ScriptHost {
public:
    // How long one script or menu action may run before it is interrupted.
    static constexpr std::chrono::milliseconds kDefaultBound{5000};
    // The longest text a script puts in a message box; a longer one is cut (its layout would never end).
    static constexpr qsizetype kMaxShownText = 1023;

    // The process-wide host, made at the first call on the UI thread; it goes with the application object.
    static ScriptHost& GetInstance();

    ScriptHost();
    ~ScriptHost();
    ScriptHost(const ScriptHost&) = delete;
    ScriptHost& operator=(const ScriptHost&) = delete;

    QJSEngine& Engine() { return *m_engine; }
    // Publishes the value under the name; with global members its own members are global names too.
    void AddNamedItem(const QString& name, const QJSValue& item, bool globalMembers);
    // Runs a whole script; false when it failed to compile or run (reported: a log line and the error box
    // with the file and line, then "Failed to run the script!").
    bool ParseScriptText(const QString& text, const QString& path);
    // Calls a function with "this" bound; false when it failed (reported, then "Failed to run the function!").
    bool Invoke(const QJSValue& function, const QJSValue& self, const QJSValueList& args, const QString& what);

    void SetTimeBound(std::chrono::milliseconds bound) { m_bound = bound; }
    // Keeps the time a modal dialog stays open out of the script's bound; every message box and
    // dialog the script waits on pauses it so.
    class Pause {
    public:
        explicit Pause(ScriptHost& host);
        ~Pause();
        Pause(const Pause&) = delete;
        Pause& operator=(const Pause&) = delete;

    private:
        ScriptHost& m_host;
        bool m_counted;
    };

private:
    // Runs fn under the watchdog; nested runs share the outer bound.
    template <typename Fn>
    QJSValue Guarded(Fn fn);
    // Logs the error and shows it; the source is the file or the function that failed.
    void ReportError(const QJSValue& error, const QString& source);

    std::unique_ptr<QJSEngine> m_engine;
    std::unique_ptr<ScriptWatchdog> m_watchdog;
    std::chrono::milliseconds m_bound = kDefaultBound;
    int m_depth = 0;
    int m_paused = 0;  // pauses begun while a script ran
    std::vector<std::unique_ptr<Pause>> m_modalWaits;
};
