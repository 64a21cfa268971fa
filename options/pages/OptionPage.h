// The common part of the options pages: caption and place, the widget built on first showing, the
// changed flag, and check boxes bound to boolean settings through a table.
#pragma once

#include "core/services/IOptionsPage.h"

#include <QPointer>
#include <QWidget>

#include <span>
#include <vector>

class AppSettings;
class QBoxLayout;
class QCheckBox;

// A check box of a page and the setting it shows.
struct CheckOption {
    int id;
    const char* text;
    bool& (*setting)(AppSettings&);
};

class OptionPage : public IOptionsPage {
public:
    OptionPage(const char* caption, OptionsPagePlace place) : m_caption(QString::fromUtf8(caption)), m_place(place) {}

    QString Caption() const override { return m_caption; }
    OptionsPagePlace Place() const override { return m_place; }
    // Builds the controls, then fills them from the settings with the changed flag clear.
    QWidget* Build(QWidget* parent) override;
    bool HasChanges() const override { return m_changed; }

    // The page's widget while the dialog lives.
    QWidget* Widget() const { return m_widget; }

protected:
    virtual void CreateControls(QWidget* page) = 0;
    virtual void Load() = 0;
    void MarkChanged() { m_changed = true; }

    // Adds the boxes to the layout with their ids; ticking one marks the page changed.
    static std::vector<QCheckBox*> AddChecks(QWidget* page, QBoxLayout* layout, std::span<const CheckOption> options,
                                             const std::function<void()>& onToggle);
    // Ticks each box as its setting says, and stores each back.
    static void LoadChecks(QWidget* page, std::span<const CheckOption> options);
    static void StoreChecks(QWidget* page, std::span<const CheckOption> options);

private:
    QString m_caption;
    OptionsPagePlace m_place;
    QPointer<QWidget> m_widget;
    bool m_changed = false;
};
