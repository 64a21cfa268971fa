// The window library's dialog over QDialog.
#include "platform/Win32xx/Dialog.h"

#include "platform/ModalScope.h"
#include "platform/WorkKeyHold.h"

#include <QAbstractButton>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcutEvent>

namespace Win32xx {

namespace {
const char* const kConnectedProperty = "qdCommandConnected";

// A button's mnemonic (Alt+A for "Replace &All") clicks it at once, not after the pressed look Qt shows for a
// moment: the keys typed right after it go where its command leaves the keyboard, never into the fields it
// reads (a Replace All that took them into its replacement).
class MnemonicClicksAtOnce : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return false;
        auto* button = qobject_cast<QAbstractButton*>(watched);
        if (button == nullptr || !button->isEnabled())
            return false;
        button->click();
        return true;
    }
};

QObject* MnemonicFilter()
{
    static MnemonicClicksAtOnce filter;
    return &filter;
}
} // namespace

CDialog::CDialog(int resourceId, QWidget* parent) : QDialog(parent), m_resourceId(resourceId) {}

CDialog::~CDialog()
{
    if (m_loop != nullptr)
        m_loop->exit(IDCANCEL);
}

void CDialog::SetOwner(QWidget* owner)
{
    if (owner != nullptr && parentWidget() != owner)
        setParent(owner, windowFlags());
}

void CDialog::Create(QWidget* owner)
{
    SetOwner(owner);
    if (m_created)
        return;
    m_created = true;
    m_ended = false;
    CreateControls();
    ConnectButtons();
    OnAttach();
    OnInitDialog();
    // Buttons that OnInitDialog replaced or added.
    ConnectButtons();
}

void CDialog::ConnectButtons()
{
    for (QAbstractButton* button : findChildren<QAbstractButton*>()) {
        const int id = GetDlgCtrlID(button);
        if (id == 0 || button->property(kConnectedProperty).toBool())
            continue;
        button->setProperty(kConnectedProperty, true);
        button->installEventFilter(MnemonicFilter());
        connect(button, &QAbstractButton::clicked, this, [this, id] { DispatchCommand(id, 0); });
    }
}

int CDialog::DoModal(QWidget* owner)
{
    QPointer<CDialog> self(this);
    setWindowModality(Qt::ApplicationModal);
    Create(owner);
    if (m_ended)
        return m_result;
    // Keys typed as it closes reach it no longer shown (the window system still sends them to it) or the window
    // it goes back to before the command that showed it has done its work: they wait for that work and go to
    // the widget that had the keyboard before it, which takes it back. Its own keys are its own.
    Platform::WorkKeyHold::Begin();
    Platform::WorkKeyHold::HoldKeysOnceClosed(this);
    const auto holdEnds = qScopeGuard([] { Platform::WorkKeyHold::End(); });
    if (ShowOnModal())
        show();
    const Platform::ModalScope modal;
    QEventLoop loop;
    m_loop = &loop;
    const int result = loop.exec(QEventLoop::DialogExec);
    if (self != nullptr)
        m_loop = nullptr;
    return result;
}

void CDialog::DoModeless(QWidget* owner)
{
    Create(owner);
    if (!m_ended)
        show();
}

void CDialog::EndDialog(int result)
{
    done(result);
}

void CDialog::done(int result)
{
    if (m_ended)
        return;
    m_ended = true;
    m_result = result;
    QDialog::done(result);
    if (m_loop != nullptr)
        m_loop->exit(result);
}

void CDialog::DispatchCommand(int id, int code)
{
    if (OnCommand(id, code))
        return;
    if (id == IDOK)
        OnOK();
    else if (id == IDCANCEL)
        OnCancel();
}

void CDialog::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && event->modifiers() == Qt::NoModifier) {
        // Enter presses the focused push button, else the default one, else it is the OK command.
        auto* focused = qobject_cast<QPushButton*>(focusWidget());
        QPushButton* target = focused != nullptr && focused->autoDefault() ? focused : nullptr;
        if (target == nullptr) {
            for (QPushButton* b : findChildren<QPushButton*>()) {
                if (b->isDefault() && b->isVisible() && b->isEnabled())
                    target = b;
            }
        }
        if (target != nullptr)
            target->click();
        else
            DispatchCommand(IDOK);
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace Win32xx
