// What the options pages ask of the user and the desktop beyond their controls: file dialogs and the
// live keyboard modifiers; tests replace both.
#pragma once

#include <QString>
#include <Qt>

#include <functional>

class QWidget;

namespace PageInteraction {

enum class FileMode { Open, Save };
// Returns the chosen path, or "" when the user cancelled.
using FileChooser = std::function<QString(QWidget* owner, FileMode mode, const QString& folder, const QString& filter)>;
using ModifierSource = std::function<Qt::KeyboardModifiers()>;

QString ChooseFile(QWidget* owner, FileMode mode, const QString& folder, const QString& filter);
// The modifiers held down now (not those of the last event).
Qt::KeyboardModifiers HeldModifiers();

// Replace the answers for the lifetime of the scope.
class Scope {
public:
    Scope(FileChooser chooser, ModifierSource modifiers);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    FileChooser m_chooser;
    ModifierSource m_modifiers;
};

} // namespace PageInteraction
