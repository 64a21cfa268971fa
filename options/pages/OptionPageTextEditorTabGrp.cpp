// The "Text Editor" tab group.
#include "options/pages/OptionPageTextEditorTabGrp.h"

#include "platform/Win32xx/WndBase.h"

#include <QTabWidget>

// Joins three member pages into one tabbed page and passes validating, applying and cancelling on
// to them in tab order. Validating stops at the first refusal.
QWidget* COptionPageTextEditorTabGrp::Build(QWidget* parent)
{
    auto* tabs = new QTabWidget(parent);
    Win32xx::SetDlgCtrlID(tabs, kTabId);
    tabs->addTab(m_text.Build(tabs), m_text.Caption());
    tabs->addTab(m_edit.Build(tabs), m_edit.Caption());
    tabs->addTab(m_view.Build(tabs), m_view.Caption());
    tabs->setCurrentIndex(0);
    m_tabs = tabs;
    return tabs;
}

bool COptionPageTextEditorTabGrp::Validate()
{
    // Must keep the order of the addTab calls in Build, as the index also selects the tab.
    OptionPage* const tabs[] = {&m_text, &m_edit, &m_view};
    for (int i = 0; i < 3; ++i) {
        if (!tabs[i]->Validate()) {
            // The guarded pointer is null before Build and once the tab widget is destroyed.
            if (m_tabs != nullptr)
                m_tabs->setCurrentIndex(i);
            return false;
        }
    }
    return true;
}

void COptionPageTextEditorTabGrp::Apply()
{
    m_text.Apply();
    m_edit.Apply();
    m_view.Apply();
}

void COptionPageTextEditorTabGrp::Cancel()
{
    m_text.Cancel();
    m_edit.Cancel();
    m_view.Cancel();
}

bool COptionPageTextEditorTabGrp::HasChanges() const
{
    return m_text.HasChanges() || m_edit.HasChanges() || m_view.HasChanges();
}
