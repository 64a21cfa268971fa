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
class QLineEdit;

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
    // Every number edit holds a number its setting may take; else the user is told and the edit gets
    // the focus.
    bool Validate() override;

    // The page's widget while the dialog lives.
    QWidget* Widget() const { return m_widget; }
    // The number edit bound to the member of the settings in force, null when the page has none.
    QLineEdit* NumberFieldOf(const int& member) const;

protected:
    virtual void CreateControls(QWidget* page) = 0;
    virtual void Load() = 0;
    void MarkChanged() { m_changed = true; }

    // True while Load fills the controls: what the page shows then is what the settings hold already.
    bool Loading() const { return m_loading; }
    // Adds the boxes to the layout with their ids; a box the user toggles runs onToggle, one that Load
    // ticks does not.
    std::vector<QCheckBox*> AddChecks(QWidget* page, QBoxLayout* layout, std::span<const CheckOption> options,
                                      const std::function<void()>& onToggle);
    // Ticks each box as its setting says, and stores each back.
    static void LoadChecks(QWidget* page, std::span<const CheckOption> options);
    static void StoreChecks(QWidget* page, std::span<const CheckOption> options);
    // What Validate does with a number outside its setting's range.
    enum class OutOfRange { Refuse, Clamp };
    // The edit takes digits only, and Validate holds its number (empty reads 0) to the range of the
    // setting's entry: refused with a message, or clamped into the range and shown so.
    void BindNumber(QLineEdit* edit, int& (*setting)(AppSettings&), OutOfRange outOfRange = OutOfRange::Refuse);

private:
    QString m_caption;
    OptionsPagePlace m_place;
    QPointer<QWidget> m_widget;
    struct BoundNumber {
        QPointer<QLineEdit> edit;
        int& (*setting)(AppSettings&);
        OutOfRange outOfRange;
    };
    std::vector<BoundNumber> m_numbers;
    bool m_changed = false;
    bool m_loading = false;
};
