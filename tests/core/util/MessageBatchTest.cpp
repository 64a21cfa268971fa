// Error boxes gathered by a batch: one box at the end of the outermost batch, each error in the log.
#include "core/ids/MessageKinds.h"
#include "core/util/Log.h"
#include "core/util/MessageBatch.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(MessageBatch, ErrorsOfNestedBatchesMakeOneBoxAndQuestionsPass)
{
    TestSupport::TempAppFolder folder;
    TestSupport::MessageCapture capture;
    {
        MessageBatch outer;
        ShowMessage(MessageError, "first %d", 1);
        {
            MessageBatch inner;
            ShowMessageA(MessageError, "second");
            ShowMessage(MessageError, "first %d", 1); // the same text is listed once
        }
        EXPECT_EQ(ShowMessage(MessageQuestion, "asked now"), Platform::IdYes);
        EXPECT_EQ(capture.Texts(), QStringList{QStringLiteral("asked now")});
    }
    ASSERT_EQ(capture.Texts().size(), 2);
    EXPECT_EQ(capture.Texts()[1], QStringLiteral("2 problems (also written to log.txt):\n\nfirst 1\nsecond"));
    EXPECT_EQ(capture.Messages()[1].icon, Platform::MessageIcon::Error);
    const QString log = QString::fromUtf8(TestSupport::ReadFile(LogFilePath()));
    EXPECT_TRUE(log.contains(QStringLiteral("first 1")) && log.contains(QStringLiteral("second")));

    // A single error keeps its own text; a long list names the rest by number.
    struct Case {
        int errors;
        QString shown;
    };
    const Case cases[] = {
        {0, QString()},
        {1, QStringLiteral("error 0")},
        {22, QStringLiteral("error 19\n... and 2 more")},
    };
    for (const Case& c : cases) {
        TestSupport::MessageCapture one;
        {
            MessageBatch batch;
            for (int i = 0; i < c.errors; ++i)
                ShowMessage(MessageError, "error %d", i);
        }
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(one.Texts().isEmpty());
            continue;
        }
        ASSERT_EQ(one.Texts().size(), 1) << c.errors;
        EXPECT_TRUE(one.Texts()[0].endsWith(c.shown)) << one.Texts()[0].toStdString();
    }
}

} // namespace
