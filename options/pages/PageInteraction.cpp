// File dialogs and keyboard modifiers of the options pages.
#include "options/pages/PageInteraction.h"

#include "core/util/FieldPath.h"

#include <QFileDialog>
#include <QGuiApplication>

namespace PageInteraction {

namespace {

FileChooser& Chooser()
{
    // The dialog reads names through a decoding that turns stray bytes into U+FFFD: the chosen name is
    // found again on disk by its bytes.
    static FileChooser chooser = [](QWidget* owner, FileMode mode, const QString& folder, const QString& filter) {
        const QString chosen = mode == FileMode::Save ? QFileDialog::getSaveFileName(owner, QString(), folder, filter)
                                                      : QFileDialog::getOpenFileName(owner, QString(), folder, filter);
        return chosen.isEmpty() ? chosen : PathFromFieldText(chosen);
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
