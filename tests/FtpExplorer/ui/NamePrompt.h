// Answers the FTP Explorer's name prompt (new folder, rename) as the user does.
#pragma once

#include "controls/InputDialog.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QLineEdit>

// Answers the next name prompt with the text: typed, then OK.
inline void AnswerNamePrompt(const QString& name)
{
    UiWait::When([] { return qobject_cast<CInputDialog*>(QApplication::activeModalWidget()) != nullptr; },
                 [name] {
                     auto* dialog = qobject_cast<CInputDialog*>(QApplication::activeModalWidget());
                     dialog->GetEdit()->setText(name);
                     dialog->DispatchCommand(Win32xx::IDOK);
                 });
}
