// Changes made on the pages reach an open text view at once.
#include "options/pages/OptionPageStyleText.h"
#include "options/pages/OptionPageTextEdit.h"

#include "controls/ColorPicker.h"
#include "core/language/LexerMap.h"
#include "core/settings/AppSettings.h"
#include "core/settings/SettingsChanged.h"
#include "platform/Win32xx/WndBase.h"
#include "tests/support/ViewOnDocument.h"

#include <QCheckBox>

#include <memory>

namespace {

// Drives two option pages without the dialog around them and reads the results back from the
// editor of an open view. The fixture makes that view follow settings changes and reduces the
// TextEditor styles to one known entry. The tests build a page, change a control found by its id,
// and compare what the editor reports with the value chosen or taken back.
class OptionsLiveView : public ViewOnDocument {
protected:
    void SetUp() override
    {
        ViewOnDocument::SetUp();
        view.FollowSettingsChanges();
        CStyleList& editor = LexerMap[QStringLiteral("TextEditor")].styles;
        editor.Clear();
        ItemStyle reference;
        reference.id = 32;
        reference.name = QStringLiteral("Default");
        reference.foreground = 0;
        reference.background = 0xFFFFFF;
        editor.Add(reference);
    }
    void TearDown() override { LexerMap = m_saved; }

    AppSettings settings;
    SettingsScope scope{settings};

private:
    // Copied when the fixture is constructed, before SetUp clears the editor styles, so TearDown
    // can put the global map back.
    LexerInfoMap m_saved = LexerMap;
};

} // namespace

TEST_F(OptionsLiveView, ColourChosenOnAStylePageShowsInTheViewAndCancelTakesItBack)
{
    COptionPageStyleText page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    auto* text = qobject_cast<CXPColorPicker*>(Win32xx::FindDlgItem(widget.get(), 1309));
    text->SetColor(0x00AA00);
    // Nothing is announced by the test before the view is read, so the page itself has to pass the
    // colour on.
    emit text->colorSelection(2028);
    EXPECT_EQ(view.Calls().StyleGetFore(QsciScintillaBase::STYLE_DEFAULT), 0x00AA00);

    page.Cancel();
    AnnounceSettingsChanged(SettingsSection::Styles);
    EXPECT_EQ(view.Calls().StyleGetFore(QsciScintillaBase::STYLE_DEFAULT), 0);
}

TEST_F(OptionsLiveView, MultipleSelectionFollowsOk)
{
    for (const bool enabled : {false, true}) {
        COptionPageTextEdit page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        qobject_cast<QCheckBox*>(Win32xx::FindDlgItem(widget.get(), 1461))->setChecked(enabled);
        page.Apply();
        AnnounceSettingsChanged(SettingsSection::TextView);
        EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETMULTIPLESELECTION), enabled ? 1 : 0);
        // Turning the setting on adds no selection: the count is one in both passes.
        EXPECT_EQ(view.SendEditor(QsciScintillaBase::SCI_GETSELECTIONS), 1);
    }
}
