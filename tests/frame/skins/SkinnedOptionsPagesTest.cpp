// Every options page, opened at the dialog's own size in a skin, fits without a scroll bar, and
// every entry of its drop-down lists shows its text in a list as wide as the combo's own.
#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "frame/skins/FrameSkin.h"
#include "options/OptionParentDlg.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/TestSupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <gtest/gtest.h>

namespace {

// Restores the system look when the test ends.
struct SkinScope {
    explicit SkinScope(int skin) { FrameSkin::Apply(skin); }
    ~SkinScope() { FrameSkin::Apply(SkinSystem); }
};

// How wide the text of a combo's entry is drawn in its open list: the span of dark pixels of the entry's
// row, painted by the list as it paints it.
int DrawnTextWidth(QComboBox& combo, int row)
{
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    const int width = view->viewport()->width();
    combo.hidePopup();
    const QModelIndex index = combo.model()->index(row, combo.modelColumn());
    QStyleOptionViewItem option;
    option.initFrom(view);
    option.state = QStyle::State_Enabled;
    option.rect = QRect(0, 0, width, view->sizeHintForRow(row));
    QImage image(option.rect.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        view->itemDelegate()->paint(&painter, option, index);
    }
    int first = width;
    int last = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < width; ++x) {
            if (qGray(image.pixel(x, y)) < 110) {
                first = std::min(first, x);
                last = std::max(last, x);
            }
        }
    }
    return last - first + 1;
}

TEST(SkinnedOptionsPages, EveryPageFitsAndEveryDropDownEntryShowsItsText)
{
    TestSupport::MessageCapture capture;
    TestSupport::TempAppFolder folder;
    AppSettings settings;
    SettingsScope scope(settings);
    for (const int skin : {SkinBlue, SkinSystem}) {
        SCOPED_TRACE(skin);
        SkinScope skinScope(skin);
        COptionParentDlg dialog(1);
        dialog.Create();
        dialog.show();
        QApplication::processEvents();
        for (const Registries::OptionsPageEntry& entry : Registries::OptionsPagesInTreeOrder()) {
            const std::string caption = entry.page->Caption().toStdString();
            ASSERT_TRUE(dialog.ShowPageByNumber(entry.page->Place().number)) << caption;
            QApplication::processEvents();
            QWidget* page = dialog.CurrentPageWidget();
            auto* frame = qobject_cast<QScrollArea*>(page->parentWidget()->parentWidget());
            ASSERT_NE(frame, nullptr) << caption;
            // The failure names the page's and its tabs' widest need.
            std::string needs = " needs " + std::to_string(page->minimumSizeHint().width()) + " x " +
                                std::to_string(page->minimumSizeHint().height()) + " in " +
                                std::to_string(frame->viewport()->width()) + " x " +
                                std::to_string(frame->viewport()->height());
            for (const QTabWidget* tabs : page->findChildren<QTabWidget*>()) {
                for (int i = 0; i < tabs->count(); ++i)
                    needs += ", " + tabs->tabText(i).toStdString() + " " +
                             std::to_string(tabs->widget(i)->minimumSizeHint().width());
            }
            EXPECT_FALSE(frame->horizontalScrollBar()->isVisible()) << caption << needs;
            EXPECT_FALSE(frame->verticalScrollBar()->isVisible()) << caption << needs;
            for (QComboBox* combo : page->findChildren<QComboBox*>()) {
                // A few entries of each list: the first, a middle and the last (font lists are long).
                for (const int row : {0, combo->count() / 2, combo->count() - 1}) {
                    if (row < 0 || row == combo->currentIndex() || combo->itemText(row).isEmpty())
                        continue;
                    const int textWidth = combo->fontMetrics().horizontalAdvance(combo->itemText(row));
                    EXPECT_GE(DrawnTextWidth(*combo, row), textWidth / 2)
                        << caption << ", combo " << Win32xx::GetDlgCtrlID(combo) << ", entry \""
                        << combo->itemText(row).toStdString() << '"';
                }
            }
        }
        dialog.DispatchCommand(Win32xx::IDCANCEL);
    }
}

} // namespace
