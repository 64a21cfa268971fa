// The window library's combo box.
#include "platform/Win32xx/ComboBox.h"

namespace Win32xx {

CComboBox::CComboBox(QWidget* parent) : QComboBox(parent) {}

void CComboBox::Create(QWidget* parent)
{
    CreateOnce(this, *this, parent, m_created);
}

} // namespace Win32xx
