// The message box as the user sees it: its text whole inside the box, whatever the text holds.
#include "platform/MessageBox.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>
#include <atomic>
#include <thread>

namespace {

QMessageBox* VisibleMessageBox()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(widget); box && box->isVisible())
            return box;
    return nullptr;
}

} // namespace

TEST(MessageBox, ANameWithNoPlaceToBreakWrapsInsideTheBoxAndKeepsEveryCharacter)
{
    const QString longName = QStringLiteral("/") + QString(251, u'n') + QStringLiteral(".txt");
    const QString pairs = QString(100, u'a') + QString::fromUtf8("\xF0\x9F\x98\x80").repeated(60);   // beyond the first plane
    const struct {
        const char* name;
        QString text;
    } rows[] = {
        {"a file of 255 bytes in a sentence", QStringLiteral("Cannot write file:\n%1 on site A\nthe upload failed.").arg(longName)},
        {"characters made of pairs", pairs},
        {"short words", QStringLiteral("Are you sure you want to delete the file /a.txt?")},
    };
    const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer(nullptr);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        bool seen = false;
        UiWait::When([] { return VisibleMessageBox() != nullptr; }, [&] {
            QMessageBox* box = VisibleMessageBox();
            auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
            ASSERT_NE(label, nullptr);
            // Every line fits the label's width, and nothing but invisible break points was added.
            EXPECT_LE(label->minimumSizeHint().width(), label->width());
            QString words = label->text();
            EXPECT_EQ(words.remove(QChar(0x200B)), row.text);
            for (qsizetype i = 1; i < label->text().size(); ++i)
                EXPECT_FALSE(label->text()[i] == QChar(0x200B) && label->text()[i - 1].isHighSurrogate());
            seen = true;
            box->accept();
        });
        Platform::MessageBoxRequest request;
        request.text = row.text;
        request.icon = Platform::MessageIcon::Error;
        Platform::ShowMessageBox(request);
        EXPECT_TRUE(seen);
    }
    Platform::SetMessageBoxAnswerer(previous);
}

// A box nobody asked for (the end of a background task) that comes while a question is open waits for its
// answer, shown or answered by the tests' answerer alike, and the ones queued then come one at a time.
TEST(MessageBox, AnUnaskedBoxWaitsUntilTheOpenQuestionIsAnswered)
{
    const auto unasked = [](const QString& text) {
        Platform::MessageBoxRequest request;
        request.text = text;
        request.icon = Platform::MessageIcon::Error;
        request.unasked = true;
        return request;
    };
    Platform::MessageBoxRequest question;
    question.text = QStringLiteral("Upload it again?");
    question.buttons = Platform::MessageButtons::YesNoCancel;
    for (const bool answerer : {true, false}) {
        SCOPED_TRACE(answerer ? "answered by the tests' answerer" : "real boxes");
        QStringList shown;        // in the order they opened
        QStringList openAtOnce;   // the texts of the boxes open when each opened
        QStringList open;
        const auto opened = [&](const QString& text) {
            shown << text;
            openAtOnce << (open.join(u',') + u'>' + text);
        };
        Platform::MessageBoxAnswerer previous;
        if (answerer) {
            previous = Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
                opened(request.text);
                open << request.text;
                // While the question waits, two background tasks end.
                if (request.text == question.text) {
                    EXPECT_EQ(Platform::ShowMessageBox(unasked(QStringLiteral("listing failed"))), Platform::IdOk);
                    EXPECT_EQ(Platform::ShowMessageBox(unasked(QStringLiteral("upload failed"))), Platform::IdOk);
                    UiWait::RunDueWork();
                }
                open.removeLast();
                return request.text == question.text ? static_cast<int>(Platform::IdYes) : static_cast<int>(Platform::IdOk);
            });
        }
        // Real boxes: each is answered once it shows; the question once the two background boxes were asked for.
        bool queued = false;
        std::function<void()> answerNext;
        if (!answerer) {
            previous = Platform::SetMessageBoxAnswerer(nullptr);
            answerNext = [&] {
                UiWait::When([] { return VisibleMessageBox() != nullptr; }, [&] {
                    QMessageBox* box = VisibleMessageBox();
                    const QString text = box->text().remove(QChar(0x200B));
                    opened(text);
                    if (text == question.text && !queued) {
                        queued = true;
                        EXPECT_EQ(Platform::ShowMessageBox(unasked(QStringLiteral("listing failed"))), Platform::IdOk);
                        EXPECT_EQ(Platform::ShowMessageBox(unasked(QStringLiteral("upload failed"))), Platform::IdOk);
                        UiWait::RunDueWork();
                        EXPECT_EQ(VisibleMessageBox(), box);
                    }
                    if (shown.size() < 3)
                        answerNext();
                    box->done(text == question.text ? QMessageBox::Yes : QMessageBox::Ok);
                });
            };
            answerNext();
        }
        EXPECT_EQ(Platform::ShowMessageBox(question), Platform::IdYes);
        // The caller of the question goes on first; the waiting boxes come after.
        EXPECT_EQ(shown, QStringList{question.text});
        EXPECT_TRUE(UiWait::Until([&] { return shown.size() == 3; })) << shown.join(u'|').toStdString();
        EXPECT_EQ(shown, (QStringList{question.text, QStringLiteral("listing failed"), QStringLiteral("upload failed")}));
        if (answerer) {
            EXPECT_EQ(openAtOnce, (QStringList{QStringLiteral(">Upload it again?"), QStringLiteral(">listing failed"),
                                               QStringLiteral(">upload failed")}));
        }
        // With no box open it shows at once.
        shown.clear();
        if (!answerer)
            UiWait::When([] { return VisibleMessageBox() != nullptr; }, [&] {
                opened(VisibleMessageBox()->text().remove(QChar(0x200B)));
                VisibleMessageBox()->accept();
            });
        Platform::ShowMessageBox(unasked(QStringLiteral("alone")));
        EXPECT_EQ(shown, QStringList{QStringLiteral("alone")});
        Platform::SetMessageBoxAnswerer(previous);
    }
}

// The question the user is answering may be a dialog rather than a box (a name prompt, a file dialog): an
// unasked box that comes meanwhile, from the UI thread or a worker's, waits until the dialog is closed.
TEST(MessageBox, AnUnaskedBoxWaitsForAnOpenModalDialogFromAnyThread)
{
    const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer(nullptr);
    for (const bool fromWorker : {false, true}) {
        SCOPED_TRACE(fromWorker ? "from a worker thread" : "from the UI thread");
        QDialog prompt;
        QStringList underBox;   // what was open under the box as it showed
        UiWait::When([] { return VisibleMessageBox() != nullptr; }, [&] {
            underBox << (prompt.isVisible() ? QStringLiteral("the prompt") : QStringLiteral("nothing"));
            VisibleMessageBox()->accept();
        });
        std::atomic<bool> answered = false;
        std::thread worker;
        UiWait::When([&] { return prompt.isVisible(); }, [&] {
            Platform::MessageBoxRequest request;
            request.text = QStringLiteral("rename failed");
            request.icon = Platform::MessageIcon::Error;
            request.unasked = true;
            const auto ask = [&answered, request] {
                EXPECT_EQ(Platform::ShowMessageBox(request), Platform::IdOk);
                answered = true;
            };
            if (fromWorker)
                worker = std::thread(ask);
            else
                ask();
            EXPECT_TRUE(UiWait::Until([&] { return answered.load(); }));
            // Its turn would have come by now; the prompt is still the one open.
            UiWait::Until([&] { return !underBox.isEmpty(); }, 500);
            prompt.accept();
        });
        prompt.exec();
        if (worker.joinable())
            worker.join();
        EXPECT_TRUE(UiWait::Until([&] { return !underBox.isEmpty(); }));
        EXPECT_EQ(underBox, QStringList{QStringLiteral("nothing")});
    }
    Platform::SetMessageBoxAnswerer(previous);
}

// An unasked box telling of a state that may pass (a change the server has not confirmed) is looked at
// again when its turn comes: one whose state passed while it waited behind a question is never shown, the
// others come as before.
TEST(MessageBox, AnUnaskedBoxWhoseStatePassedWhileItWaitedIsNotShown)
{
    bool unsettled = true;
    const auto unasked = [](const QString& text, std::function<bool()> stillTrue) {
        Platform::MessageBoxRequest request;
        request.text = text;
        request.icon = Platform::MessageIcon::Error;
        request.unasked = true;
        request.stillTrue = std::move(stillTrue);
        return request;
    };
    Platform::MessageBoxRequest question;
    question.text = QStringLiteral("Upload it again?");
    question.buttons = Platform::MessageButtons::YesNoCancel;
    QStringList shown;
    const Platform::MessageBoxAnswerer previous = Platform::SetMessageBoxAnswerer([&](const Platform::MessageBoxRequest& request) {
        shown << request.text;
        if (request.text == question.text) {
            Platform::ShowMessageBox(unasked(QStringLiteral("perhaps not renamed"), [&unsettled] { return unsettled; }));
            Platform::ShowMessageBox(unasked(QStringLiteral("upload failed"), [] { return true; }));
            // A listing settles the rename while the question is open.
            unsettled = false;
        }
        return request.text == question.text ? static_cast<int>(Platform::IdYes) : static_cast<int>(Platform::IdOk);
    });
    EXPECT_EQ(Platform::ShowMessageBox(question), Platform::IdYes);
    EXPECT_TRUE(UiWait::Until([&] { return shown.size() >= 2; })) << shown.join(u'|').toStdString();
    UiWait::RunDueWork();
    EXPECT_EQ(shown, (QStringList{question.text, QStringLiteral("upload failed")}));

    // Passed before it was asked for: not shown at once either.
    shown.clear();
    Platform::ShowMessageBox(unasked(QStringLiteral("perhaps not deleted"), [] { return false; }));
    Platform::ShowMessageBox(unasked(QStringLiteral("still so"), [] { return true; }));
    EXPECT_EQ(shown, QStringList{QStringLiteral("still so")});
    Platform::SetMessageBoxAnswerer(previous);
}
