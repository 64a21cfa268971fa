// The window library's single-line edit control.
#include "platform/Win32xx/Edit.h"

namespace Win32xx {

CEdit::CEdit(QWidget* parent) : QLineEdit(parent) {}

void CEdit::Create(QWidget* parent)
{
    CreateOnce(this, *this, parent, m_created);
}

} // namespace Win32xx
