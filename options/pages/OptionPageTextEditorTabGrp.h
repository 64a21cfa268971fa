// The "Text Editor" page: a tab group of the text view pages, stored and cancelled in tab order.
#pragma once

#include "core/ids/OptionsPageIds.h"
#include "options/pages/OptionPageStyleText.h"
#include "options/pages/OptionPageTextEdit.h"
#include "options/pages/OptionPageTextView.h"

#include <QPointer>

class QTabWidget;

class COptionPageTextEditorTabGrp : public IOptionsPage {
public:
    static constexpr int kTabId = 1458;

    QString Caption() const override { return QStringLiteral("Text Editor"); }
    OptionsPagePlace Place() const override { return {OptionsPageTextEditor, 0, 2}; }
    QWidget* Build(QWidget* parent) override;
    // A tab that refuses what it shows is brought to the front.
    bool Validate() override;
    void Apply() override;
    void Cancel() override;
    bool HasChanges() const override;

    COptionPageStyleText& ColorAndFont() { return m_text; }
    COptionPageTextEdit& EditOptions() { return m_edit; }
    COptionPageTextView& VisualHelper() { return m_view; }

private:
    COptionPageStyleText m_text;
    COptionPageTextEdit m_edit;
    COptionPageTextView m_view;
    QPointer<QTabWidget> m_tabs;
};
