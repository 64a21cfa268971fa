// The message box as the user sees it: its text whole inside the box, whatever the text holds.
#include "platform/MessageBox.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <gtest/gtest.h>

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
