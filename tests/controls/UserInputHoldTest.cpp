// The input hold: windows shown when it began (the main window, a floating page) take no clicks and get
// their keys afterwards, in order; a window opened during it takes its input at once; a close asked of a
// held window is asked again when the hold ends.
#include "controls/UserInputHold.h"
#include "tests/support/UiWait.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <memory>

namespace {

struct TextWindow {
    explicit TextWindow(std::unique_ptr<QWidget> made) : window(std::move(made))
    {
        auto* layout = new QVBoxLayout(window.get());
        edit = new QLineEdit;
        button = new QPushButton(QStringLiteral("Replace All"));
        layout->addWidget(edit);
        layout->addWidget(button);
        QObject::connect(button, &QPushButton::clicked, [this] { ++clicks; });
        window->show();
    }
    std::unique_ptr<QWidget> window;
    QLineEdit* edit = nullptr;
    QPushButton* button = nullptr;
    int clicks = 0;
};

} // namespace

TEST(UserInputHold, HoldsTheWindowsShownBeforeItAndPassesTheOnesOpenedDuringIt)
{
    TextWindow main(std::make_unique<QWidget>());
    TextWindow floatingPage(std::make_unique<QDialog>());   // shown without being modal
    {
        const UserInputHold hold;
        TextWindow prompt(std::make_unique<QDialog>());
        const struct { const char* name; TextWindow* window; bool held; } rows[] = {
            {"main window", &main, true}, {"floating page", &floatingPage, true}, {"prompt", &prompt, false}};
        for (const auto& row : rows) {
            SCOPED_TRACE(row.name);
            QTest::keyClicks(row.window->edit, QStringLiteral("ab"));
            QTest::mouseClick(row.window->button, Qt::LeftButton);
            EXPECT_EQ(row.window->edit->text(), row.held ? QString() : QStringLiteral("ab"));
            EXPECT_EQ(row.window->clicks, row.held ? 0 : 1);
        }
        QTest::keyClicks(main.edit, QStringLiteral("c"));
    }
    // The kept keys reach their widgets when the hold ends; the refused clicks stay refused.
    EXPECT_EQ(main.edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(floatingPage.edit->text(), QStringLiteral("ab"));
    EXPECT_EQ(main.clicks + floatingPage.clicks, 0);
}

TEST(UserInputHold, AWindowAskedToCloseDuringItIsAskedAgainWhenItEnds)
{
    TextWindow main(std::make_unique<QWidget>());
    TextWindow floatingPage(std::make_unique<QDialog>());
    {
        const UserInputHold hold;
        // Twice, as a user whose first click seemed lost: still one close afterwards.
        EXPECT_FALSE(main.window->close());
        EXPECT_FALSE(main.window->close());
        QCoreApplication::processEvents();
        EXPECT_TRUE(main.window->isVisible());
    }
    int closes = 0;
    struct CloseCounter : QObject {
        int* count;
        explicit CloseCounter(int* c) : count(c) {}
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Close)
                ++*count;
            return false;
        }
    } counter(&closes);
    main.window->installEventFilter(&counter);
    EXPECT_TRUE(UiWait::Until([&] { return !main.window->isVisible(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(closes, 1);
    // The window not asked stays.
    EXPECT_TRUE(floatingPage.window->isVisible());
}
