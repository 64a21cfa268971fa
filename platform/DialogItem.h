// Numeric control ids of dialog items, so code and tests find a control by the id it had on Windows.
#pragma once

class QWidget;

namespace Platform {

// Stores the id on the control (a dynamic property).
void SetDlgItemId(QWidget* control, int id);
// The id stored on the control; 0 when none.
int DlgItemId(const QWidget* control);
// The first descendant of the dialog with that id; null when none.
QWidget* FindDlgItem(const QWidget* dialog, int id);

} // namespace Platform
