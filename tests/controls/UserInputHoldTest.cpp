// The input hold: windows shown when it began (the main window, a floating page) take no clicks and get
// their keys afterwards, in order; a window opened during it takes its input at once.
#include "controls/UserInputHold.h"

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
