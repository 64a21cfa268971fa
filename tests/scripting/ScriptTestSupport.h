// A scripting root object over a small menu bar and one text view, published as "App" in the engine.
#pragma once

#include "scripting/host/ScriptHost.h"
#include "scripting/objectmodel/AppObject.h"
#include "tests/support/ViewOnDocument.h"

#include <QMenu>
#include <QMenuBar>

#include <map>
#include <memory>

// Publishes a scripting root object in the script engine as "App", wired to a menu bar, one text
// view and a table of script commands that stay in the fixture. SetUp hands the object callbacks
// that read those members when they are called, so a test can change active or answer afterwards
// and script sees the new value. The script host is reached by reference and is not the fixture's
// own.
class ScriptFixture : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        for (const char* title : {"&File", "&Macro", "&Window", "&Help"})
            bar.addMenu(QString::fromUtf8(title));
        ScriptAppHost appHost;
        appHost.menuBar = [this] { return &bar; };
        appHost.activeTextView = [this] { return active; };
        appHost.sendCommand = [this](int id) {
            if (const auto it = commands.find(id); it != commands.end())
                it->second();
        };
        appHost.addScriptCommand = [this](int id, std::function<void()> action) { commands[id] = std::move(action); };
        // Each prompt is noted as "text|initial"; an empty answer reads as no value.
        appHost.prompt = [this](const QString& text, const QString& initial) -> std::optional<QString> {
            prompts << text + u'|' + initial;
            return answer;
        };
        app = std::make_unique<AppObject>(host.Engine(), std::move(appHost));
        host.AddNamedItem(QStringLiteral("App"), app->Facade(), true);
        host.SetTimeBound(ScriptHost::kDefaultBound);
    }

    QJSValue Eval(const QString& script) { return host.Engine().evaluate(script); }
    QStringList MenuTitles() const
    {
        QStringList titles;
        for (QAction* item : bar.actions())
            titles << item->text();
        return titles;
    }

    ScriptHost& host = ScriptHost::GetInstance();
    QMenuBar bar;
    CTextEditView* active = &view;
    std::map<int, std::function<void()>> commands;
    QStringList prompts;
    std::optional<QString> answer;
    // Declared last so it is destroyed first, while the members its callbacks use still exist.
    std::unique_ptr<AppObject> app;
};
