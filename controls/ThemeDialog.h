// The base of the option pages: a dialog with a changed flag.
#pragma once

#include "controls/MyDialog.h"

class CThemeDialog : public CMyDialog {
    Q_OBJECT
public:
    explicit CThemeDialog(int resourceId, QWidget* parent = nullptr) : CMyDialog(resourceId, parent) {}

    // Set when the user edits a control; the page writes its settings back on OK only while it is set.
    void SetChanged(bool changed) { m_changed = changed; }
    bool IsChanged() const { return m_changed; }

private:
    bool m_changed = false;
};
