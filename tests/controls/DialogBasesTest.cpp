// Dialog bases: icon buttons, the banner's geometry and colours, the input dialog.
#include "controls/BannerDialog.h"
#include "core/services/ServiceScope.h"
#include "tests/support/ThemedFrame.h"
#include "controls/InformationDlg.h"
#include "controls/InputDialog.h"
#include "tests/support/UiWait.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <algorithm>
#include <thread>

namespace {

// A dialog whose controls sit at fixed places, as a template would put them.
class FixedDialog : public CBannerDialog {
public:
    // Only stores the choice. The controls are made later by CreateControls, so label stays null
    // until the dialog is created.
    explicit FixedDialog(bool withThird) : CBannerDialog(9000), m_withThird(withThird) {}
    QWidget* label = nullptr;

protected:
    // Makes plain push buttons at positions measured without a banner. The base class then shifts
    // them down and swaps the buttons for icon buttons, finding them by their control ids.
    void CreateControls() override
    {
        resize(300, 120);
        label = new QLabel(QStringLiteral("Text"), this);
        label->setGeometry(10, 10, 100, 20);
        auto* ok = new QPushButton(QStringLiteral("OK"), this);
        Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
        ok->setGeometry(130, 80, 70, 26);
        auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
        Win32xx::SetDlgCtrlID(cancel, Win32xx::IDCANCEL);
        cancel->setGeometry(210, 80, 70, 26);
        if (m_withThird) {
            auto* third = new QPushButton(QStringLiteral("Apply"), this);
            Win32xx::SetDlgCtrlID(third, CMyDialog::kThirdButtonId);
            third->setGeometry(50, 80, 70, 26);
        }
    }

private:
    bool m_withThird;
};

} // namespace

TEST(DialogBases, BannerMakesTheDialogTallerAndMovesEveryControlDown)
{
    FixedDialog dlg(false);
    dlg.Create();
    // The banner is 50 high, so 120 becomes 170, the label moves from 10 to 60 and OK from 80 to
    // 130.
    EXPECT_EQ(dlg.height(), 170);
    EXPECT_EQ(dlg.label->pos(), QPoint(10, 60));
    EXPECT_EQ(dlg.GetDlgItem(Win32xx::IDOK)->pos(), QPoint(130, 130));
    EXPECT_EQ(dlg.GetBanner().geometry(), QRect(0, 0, 300, 50));
    EXPECT_EQ(dlg.GetBanner().GetSize(), 50);

    // Thicker: everything moves further; the dialog grows with it.
    dlg.GetBanner().SetSize(60);
    // Only the difference of 10 is added: 170 becomes 180 and the label goes from 60 to 70.
    EXPECT_EQ(dlg.height(), 180);
    EXPECT_EQ(dlg.label->pos(), QPoint(10, 70));
}

TEST(DialogBases, LaidOutDialogsMakeRoomForTheBannerToo)
{
    QDialog dialog;
    auto* layout = new QVBoxLayout(&dialog);
    auto* label = new QLabel(QStringLiteral("Hello"), &dialog);
    layout->addWidget(label);
    // Runs the layout now, as the dialog is never shown and the label would otherwise have no real
    // position to record.
    layout->activate();
    dialog.adjustSize();
    // Position and height are noted before the banner exists, so the test measures the change and
    // does not depend on font or style.
    const int labelTop = label->y();
    const int height = dialog.height();
    CTamSideBannerWnd banner;
    banner.Create(&dialog);
    layout->activate();
    dialog.adjustSize();
    EXPECT_EQ(label->y(), labelTop + 50);
    EXPECT_EQ(dialog.height(), height + 50);
}

// A laid-out dialog narrower than its banner's text widens so that the title and caption show whole: the
// text's last pixel stays clear of the dialog's right edge.
TEST(DialogBases, ABannerWidensItsDialogToShowTheCaptionWhole)
{
    // One caption is short and one is long, so both the title and the caption get to be the widest
    // text.
    for (const char* caption : {"Short.", "Please enter the number range and format, and a few words more."}) {
        SCOPED_TRACE(caption);
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(QStringLiteral("x"), &dialog));
        CTamSideBannerWnd banner;
        banner.Create(&dialog);
        banner.SetTitle(QStringLiteral("Insert Numbers"));
        banner.SetCaption(QString::fromLatin1(caption));
        dialog.adjustSize();
        dialog.show();
        // Lets the pending resize and layout work finish before the banner is grabbed.
        QApplication::processEvents();
        const QImage drawn = banner.grab().toImage();
        int lastText = -1;
        for (int y = 0; y < drawn.height() - 1; ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                // Dark pixels count as text, and the rightmost one found is kept. If nothing dark
                // is drawn, lastText stays -1 and the first check below fails.
                if (qGray(drawn.pixel(x, y)) < 128)
                    lastText = std::max(lastText, x);
            }
        }
        EXPECT_GT(lastText, 0);
        // Leaves at least four clear columns: in a banner 300 wide the last text pixel may be at
        // 295 at most.
        EXPECT_LT(lastText, drawn.width() - 4);
    }
}

TEST(DialogBases, OkCancelAndTheThirdButtonBecomeIconButtonsWhenPresent)
{
    for (bool withThird : {false, true}) {
        FixedDialog dlg(withThird);
        dlg.Create();
        // CreateControls made a plain QPushButton under this id, so the cast succeeds only if it
        // was replaced.
        auto* ok = dynamic_cast<CIconButton*>(dlg.GetDlgItem(Win32xx::IDOK));
        ASSERT_NE(ok, nullptr);
        // The replacement is the dialog's own button object, reachable both by id and through the
        // getter.
        EXPECT_EQ(ok, &dlg.GetOkButton());
        EXPECT_EQ(ok->text(), "OK");
        EXPECT_TRUE(ok->HasIcon());
        // Size and x are those of the replaced button; y is 80 plus the banner's 50.
        EXPECT_EQ(ok->geometry(), QRect(130, 130, 70, 26));
        EXPECT_EQ(dynamic_cast<CIconButton*>(dlg.GetDlgItem(Win32xx::IDCANCEL)), &dlg.GetCancelButton());
        // The third button is optional: without a control of that id its object stays unattached.
        EXPECT_EQ(dlg.GetThirdButton().IsAttached(), withThird);
        EXPECT_FALSE(dlg.windowIcon().isNull());
    }
    // The replaced OK button still ends the dialog.
    FixedDialog dlg(false);
    // DoModal blocks, so the click is queued to run inside its event loop. The button is looked up
    // there too, because the controls do not exist before DoModal builds them.
    QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(dlg.GetDlgItem(Win32xx::IDOK))->click(); });
    EXPECT_EQ(dlg.DoModal(), Win32xx::IDOK);
}

TEST(DialogBases, BannerColoursFollowTheThemeAndKeepColoursGivenAsMinusOne)
{
    {
        FixedDialog plain(false);
        plain.Create();
        EXPECT_EQ(plain.GetBanner().GetStartColor(), 0xFFFFFFu);
        EXPECT_EQ(plain.GetBanner().GetEndColor(), 0xFFF9F5u);
        EXPECT_EQ(plain.GetBanner().GetEdgeColor(), 0xA0A0A0u);
    }
    {
        RebarTheme theme;
        // A single theme colour serves as both the start and the end colour, so the themed banner
        // has no gradient.
        theme.band2 = 0x00D0B0A0;
        ThemedFrame frame(theme);
        // Installed before the dialog is created, so that the banner finds the theme. The block
        // ends the installation before the next banner is made.
        ServiceScope<IMainFrame> installed(frame);
        FixedDialog themed(false);
        themed.Create();
        EXPECT_EQ(themed.GetBanner().GetStartColor(), 0x00D0B0A0u);
        EXPECT_EQ(themed.GetBanner().GetEndColor(), 0x00D0B0A0u);
    }
    QWidget host;
    host.resize(200, 100);
    CTamSideBannerWnd banner;
    // Only the start colour is given. The end and title colours keep the banner's own defaults,
    // 0xC08080 and 0, which differ from what a banner dialog uses. Create must not overwrite
    // colours set before it.
    banner.SetColors(0x112233, -1, -1);
    banner.Create(&host);
    EXPECT_EQ(banner.GetStartColor(), 0x112233u);
    EXPECT_EQ(banner.GetEndColor(), 0xC08080u);
    EXPECT_EQ(banner.GetTitleColor(), 0u);
    EXPECT_TRUE(banner.GetTitleFont().bold());
}

TEST(InputDialog, ReturnsTheTypedTextOnOkAndKeepsTheInitialTextOtherwise)
{
    struct Case {
        bool password;
        int key; // 0 clicks OK
        int result;
        QString expected;
    };
    const Case cases[] = {
        {false, 0, Win32xx::IDOK, QStringLiteral("typed")},
        {true, 0, Win32xx::IDOK, QStringLiteral("typed")},
        {false, Qt::Key_Escape, Win32xx::IDCANCEL, QStringLiteral("initial")},
        {true, Qt::Key_Return, Win32xx::IDOK, QStringLiteral("typed")},
    };
    for (const Case& c : cases) {
        CInputDialog dlg(QStringLiteral("New File"), QStringLiteral("Enter the name"), QStringLiteral("initial"),
                         c.password);
        QLineEdit::EchoMode echo = QLineEdit::Normal;
        QString shown;
        // Runs once DoModal has built the dialog and entered its loop. What it sees is stored in
        // locals and checked after the dialog has closed.
        QTimer::singleShot(0, [&] {
            auto* edit = qobject_cast<QLineEdit*>(dlg.GetDlgItem(CInputDialog::kEditId));
            ASSERT_NE(edit, nullptr);
            shown = edit->text();
            echo = edit->echoMode();
            // The text is changed in the Escape case as well, so the expected "initial" there
            // proves that cancelling drops the edit.
            edit->setText(QStringLiteral("typed"));
            if (c.key == 0)
                qobject_cast<QPushButton*>(dlg.GetDlgItem(Win32xx::IDOK))->click();
            else
                UiWait::SendKey(edit, c.key);
        });
        EXPECT_EQ(dlg.DoModal(), c.result);
        EXPECT_EQ(dlg.GetInputText(), c.expected);
        EXPECT_EQ(shown, "initial");
        EXPECT_EQ(echo, c.password ? QLineEdit::Password : QLineEdit::Normal);
        // The name passed to the constructor goes to the banner's title; the window title is the
        // program's name.
        EXPECT_EQ(dlg.windowTitle(), "Quilldex");
        EXPECT_EQ(dlg.GetBanner().GetTitle(), "New File");
        EXPECT_NE(dlg.GetDlgItem(CInputDialog::kLabelId), nullptr);
    }
    // Empty text is accepted; callers check it.
    CInputDialog empty(QStringLiteral("t"), QStringLiteral("c"), QString(), false);
    QTimer::singleShot(0, [&] { qobject_cast<QPushButton*>(empty.GetDlgItem(Win32xx::IDOK))->click(); });
    EXPECT_EQ(empty.DoModal(), Win32xx::IDOK);
    EXPECT_TRUE(empty.GetInputText().isEmpty());
}

TEST(InformationDlg, ANoticeClosesItselfAndOneAskedForByAWorkerShowsOnTheUiThread)
{
    // Looks through the top-level widgets, so it also counts notices to which the test holds no
    // pointer, such as the worker's.
    auto visibleNotices = [] {
        int count = 0;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<CInformationDlg*>(w) != nullptr && w->isVisible())
                ++count;
        }
        return count;
    };
    CInformationDlg notice;
    QString shownText;
    // Arranged before ShowInfo, which returns only after the notice has closed; the text can be
    // read only while it shows.
    UiWait::When([&] { return visibleNotices() == 1; },
                 [&] { shownText = qobject_cast<QLabel*>(notice.GetDlgItem(1393))->text(); });
    notice.ShowInfo(QStringLiteral("Not Found!"));
    EXPECT_EQ(shownText, "Not Found!");
    EXPECT_EQ(visibleNotices(), 0);

    std::thread worker([] { CInformationDlg::ShowNotice(QStringLiteral("Wrap Around!")); });
    // No event loop runs here during the join, so a ShowNotice that waited for the UI thread would
    // hang the test.
    worker.join(); // the worker does not wait for the notice
    bool sawNotice = false;
    UiWait::When([&] { return visibleNotices() == 1; }, [&] { sawNotice = true; });
    // Both conditions are needed: a count of zero alone would also hold before the notice has
    // appeared.
    EXPECT_TRUE(UiWait::Until([&] { return sawNotice && visibleNotices() == 0; }));
}

TEST(InformationDlg, ANoticeAskedForWhileOneShowsComesAfterItAndItsCallReturnsAtOnce)
{
    QStringList seen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&seen] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* notice = qobject_cast<CInformationDlg*>(w);
            // A notice is seen on many ticks, so its message is added only when it differs from
            // the last one recorded.
            if (notice != nullptr && notice->isVisible() && (seen.isEmpty() || seen.last() != notice->GetMessage()))
                seen.append(notice->GetMessage());
        }
    });
    watch.start(5);
    // Asked for from inside the first notice's loop, as a posted notice comes while another shows.
    bool secondReturned = false;
    // Fires inside the first ShowInfo's loop. The second object is destroyed as soon as its call
    // returns, so its message has to outlive it to be shown later.
    QTimer::singleShot(0, [&secondReturned] {
        CInformationDlg second;
        second.ShowInfo(QStringLiteral("Second"));
        secondReturned = true;
    });
    CInformationDlg first;
    first.ShowInfo(QStringLiteral("First"));
    EXPECT_TRUE(secondReturned);
    // Checked right after the first call returns, so that call also covers the time the queued
    // notice is on screen.
    EXPECT_EQ(seen, QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
}
