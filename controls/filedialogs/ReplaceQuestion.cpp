// The replace question of the save dialogs for names read back from their text.
#include "controls/filedialogs/ReplaceQuestion.h"

#include "platform/FileNameBytes.h"
#include "platform/MessageBox.h"
#include "platform/PathStatus.h"

bool MayReplaceReadBackFile(QWidget* owner, const QString& checked, const QString& readBack, const QString& caption)
{
    if (readBack == checked || !PathExists(readBack) || IsFolderPath(readBack))
        return true;
    const QString text = QStringLiteral("\"%1\" already exists.\nDo you want to replace it?").arg(ShownFileName(readBack));
    return Platform::ShowMessageBox({owner, text, caption, Platform::MessageButtons::YesNo, Platform::MessageIcon::Warning,
                                     Platform::IdNo})
           == Platform::IdYes;
}
