// File dialogs and keyboard modifiers of the options pages.
#include "options/pages/PageInteraction.h"

#include "controls/filedialogs/FileDialog.h"

#include <QGuiApplication>

namespace PageInteraction {

namespace {

// Sends both questions through replaceable function objects, held in function-local statics that
// start out with the real file dialog and keyboard query. ChooseFile and HeldModifiers call
// whatever is installed at that moment, and a Scope swaps in its own pair and restores the former
// one when it ends.
FileChooser& Chooser()
{
    static FileChooser chooser = [](QWidget* owner, FileMode mode, const QString& folder, const QString& filter) {
        return CFileDialog::ChooseFile(owner, mode == FileMode::Save ? CFileDialog::Purpose::Save : CFileDialog::Purpose::Open,
                                       folder, filter);
    };
    return chooser;
}

ModifierSource& Modifiers()
{
    static ModifierSource source = [] { return QGuiApplication::queryKeyboardModifiers(); };
    return source;
}

} // namespace

QString ChooseFile(QWidget* owner, FileMode mode, const QString& folder, const QString& filter)
{
    return Chooser()(owner, mode, folder, filter);
}

Qt::KeyboardModifiers HeldModifiers()
{
    return Modifiers()();
}

// The members keep the answers that were replaced, so nested scopes must end in reverse order of
// creation.
Scope::Scope(FileChooser chooser, ModifierSource modifiers)
    : m_chooser(std::exchange(Chooser(), std::move(chooser))), m_modifiers(std::exchange(Modifiers(), std::move(modifiers)))
{
}

Scope::~Scope()
{
    Chooser() = std::move(m_chooser);
    Modifiers() = std::move(m_modifiers);
}

} // namespace PageInteraction
