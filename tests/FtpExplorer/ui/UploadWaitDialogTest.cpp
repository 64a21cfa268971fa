// The progress of a save's upload as the user sees it: whole on the screen, its Stop at hand.
#include "FtpExplorer/ui/UploadWaitDialog.h"

#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <gtest/gtest.h>

TEST(UploadWaitDialog, ALongNameWrapsSoTheDialogAndItsStopStayOnTheScreen)
{
    const QString file = QStringLiteral("/") + QString(251, u'n') + QStringLiteral(".txt on site A (ftp://qdx@127.0.0.1:2121)");
    for (const bool waitsForARename : {false, true}) {
        SCOPED_TRACE(waitsForARename ? "waits for a rename" : "waits for the transfer");
        CUploadWaitDialog dialog(file, nullptr, nullptr);
        if (waitsForARename)
            dialog.WaitFor(QStringLiteral("the rename of ") + file);
        dialog.show();
        dialog.layout()->activate();
        const QRect screen = dialog.screen()->availableGeometry();
        EXPECT_LE(dialog.width(), screen.width());
        EXPECT_LE(dialog.StopButton()->geometry().right(), dialog.width());
    }
}
