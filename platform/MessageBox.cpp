// Message boxes over QMessageBox, marshalled to the UI thread.
#include "platform/MessageBox.h"

#include "platform/BreakPoints.h"
#include "platform/ModalScope.h"
#include "platform/UiThread.h"

#include <QApplication>
#include <QMessageBox>
#include <QMutex>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

#include <optional>

namespace Platform {
namespace {

QMutex answererMutex;
MessageBoxAnswerer currentAnswerer;

// Boxes waiting for an answer (on the UI thread), and the unasked boxes that wait for them to be answered.
int openBoxes = 0;
QList<MessageBoxRequest> queuedUnasked;

int ShowNow(const MessageBoxRequest& request);
void LookAgainLater();

// A question the user is answering: a box, or any modal dialog (a name prompt, a file dialog, a password).
bool QuestionOpen()
{
    return openBoxes > 0 || (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activeModalWidget());
}

// Shows the queued boxes one after the other, each once the one before it is answered. A modal dialog
// tells no one when it closes: while one is open this looks again a little later.
void ShowQueued()
{
    while (!QuestionOpen() && !queuedUnasked.isEmpty())
        (void)ShowNow(queuedUnasked.takeFirst());
    LookAgainLater();
}

void LookAgainLater()
{
    static bool armed = false;
    if (armed || openBoxes > 0 || queuedUnasked.isEmpty())
        return;
    armed = true;
    QTimer::singleShot(100, qApp, [] {
        armed = false;
        ShowQueued();
    });
}

// Counts the box as open while it waits; the last to close lets the queued ones come, from the event loop
// (the code that asked the question goes on first).
class OpenBox {
public:
    OpenBox() { ++openBoxes; }
    ~OpenBox()
    {
        if (--openBoxes == 0 && !queuedUnasked.isEmpty())
            PostToUi(&ShowQueued);
    }
    OpenBox(const OpenBox&) = delete;
    OpenBox& operator=(const OpenBox&) = delete;
};

int DefaultAnswer(const MessageBoxRequest& request)
{
    if (request.defaultButton != 0)
        return request.defaultButton;
    switch (request.buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel: return IdOk;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel: return IdYes;
    case MessageButtons::AbortRetryIgnore: return IdIgnore;
    }
    return IdOk;
}

int RunQtBox(const MessageBoxRequest& request)
{
    QMessageBox box(request.owner);
    box.setWindowTitle(request.caption);
    // A long file name wraps inside the box instead of running off its edge.
    box.setText(WithBreakPoints(request.text));
    box.setTextFormat(Qt::PlainText);
    switch (request.icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case MessageButtons::Ok: buttons = QMessageBox::Ok; break;
    case MessageButtons::OkCancel: buttons = QMessageBox::Ok | QMessageBox::Cancel; break;
    case MessageButtons::YesNo: buttons = QMessageBox::Yes | QMessageBox::No; break;
    case MessageButtons::YesNoCancel: buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel; break;
    case MessageButtons::AbortRetryIgnore: buttons = QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore; break;
    }
    box.setStandardButtons(buttons);
    switch (request.defaultButton) {
    case IdOk: box.setDefaultButton(QMessageBox::Ok); break;
    case IdCancel: box.setDefaultButton(QMessageBox::Cancel); break;
    case IdYes: box.setDefaultButton(QMessageBox::Yes); break;
    case IdNo: box.setDefaultButton(QMessageBox::No); break;
    default: break;
    }
    switch (box.exec()) {
    case QMessageBox::Ok: return IdOk;
    case QMessageBox::Cancel: return IdCancel;
    case QMessageBox::Yes: return IdYes;
    case QMessageBox::No: return IdNo;
    case QMessageBox::Abort: return IdAbort;
    case QMessageBox::Retry: return IdRetry;
    case QMessageBox::Ignore: return IdIgnore;
    default: break;
    }
    // Closed with the window's close button.
    return request.buttons == MessageButtons::Ok ? IdOk : IdCancel;
}

} // namespace

MessageBoxAnswerer SetMessageBoxAnswerer(MessageBoxAnswerer answerer)
{
    QMutexLocker lock(&answererMutex);
    std::swap(currentAnswerer, answerer);
    return answerer;
}

int ShowMessageBox(const MessageBoxRequest& request)
{
    // From a worker it is handed to the UI thread, which queues it as its own: the worker does not wait.
    if (request.unasked && request.buttons == MessageButtons::Ok && !IsUiThread()
        && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        PostToUi([request] { (void)ShowMessageBox(request); });
        return IdOk;
    }
    if (request.unasked && request.buttons == MessageButtons::Ok && IsUiThread() && QuestionOpen()) {
        queuedUnasked.append(request);
        LookAgainLater();
        return IdOk;
    }
    return ShowNow(request);
}

namespace {

int ShowNow(const MessageBoxRequest& request)
{
    // What it tells is no longer so: it would only mislead.
    if (request.unasked && request.stillTrue && !request.stillTrue())
        return IdOk;
    // Answered or shown, the box is a wait the caller does not count.
    const ModalScope modal;
    MessageBoxAnswerer answerer;
    {
        QMutexLocker lock(&answererMutex);
        answerer = currentAnswerer;
    }
    std::optional<OpenBox> open;
    if (IsUiThread())
        open.emplace();
    if (answerer)
        return answerer(request);

    if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr)
        return DefaultAnswer(request);
    // An owner deleted before the UI thread gets to the box leaves it without owner.
    const QPointer<QWidget> owner = request.owner;
    return CallOnUi([&request, &owner, counted = open.has_value()] {
        MessageBoxRequest onUi = request;
        onUi.owner = owner.data();
        std::optional<OpenBox> shown;
        if (!counted)
            shown.emplace();
        return RunQtBox(onUi);
    });
}

} // namespace

} // namespace Platform
