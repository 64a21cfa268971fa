// The Toolbar page: the "Toolbar" text, list moves, and what OK stores.
#include "options/pages/OptionPageToolbar.h"

#include "core/ids/CommandTable.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "platform/Win32xx/WndBase.h"

#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <gtest/gtest.h>

#include <memory>

namespace {

// A main window whose menu holds every command of the image table except 40239 and 40229.
class MenuWindow {
public:
    // Puts its own window into the global MainWindowHandle and keeps the old value for the
    // destructor. m_window is declared before m_previous, so it is already constructed when its
    // address is handed out.
    MenuWindow() : m_previous(std::exchange(MainWindowHandle, &m_window))
    {
        QMenu* menu = m_window.menuBar()->addMenu(QStringLiteral("&All"));
        // The first entry of the table is left out. The action's data carries the command id, as
        // its text is just a label.
        for (const int id : CommandImageTable().subspan(1)) {
            if (id != 40239 && id != 40229)
                menu->addAction(QStringLiteral("Command %1").arg(id))->setData(id);
        }
    }
    // Runs before the members are destroyed, so the global handle never points at a window that is
    // gone.
    ~MenuWindow() { MainWindowHandle = m_previous; }
    // A copy would put the old handle back a second time.
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

private:
    QMainWindow m_window;
    QWidget* m_previous;
};

// Copies the default ids into a vector, so they compare directly with the lists the page returns.
std::vector<int> Defaults()
{
    return {DefaultToolbarIds().begin(), DefaultToolbarIds().end()};
}

} // namespace

TEST(OptionPageToolbar, ToolbarTextReadsIdsAndSeparators)
{
    // 0 is a real entry, the separator, so parts that are empty or no number must be dropped and
    // not read as 0: "abc;5;;" gives 5 alone. The numbers -1 and 70000 are no ids and are dropped
    // as well.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"40053;0;40054", {40053, 0, 40054}}, {"", {}}, {"abc;5;;", {5}}, {"-1;70000", {}}};
    for (const auto& [text, ids] : cases)
        EXPECT_EQ(COptionPageToolbar::ParseToolbarText(QString::fromLatin1(text)), ids) << text;
    EXPECT_EQ(COptionPageToolbar::FormatToolbarText({40053, 0, 40054}), QStringLiteral("40053;0;40054"));
}

TEST(OptionPageToolbar, MovesAndWhatOkStores)
{
    // Declared outside the loop, so the menu is there when a page is built and outlives every
    // page.
    const MenuWindow window;
    struct Case {
        const char* what;
        const char* start;
        std::function<void(COptionPageToolbar&, QListWidget& current)> act;
        std::vector<int> stored;  // empty: the setting stays as it was
    };
    // Moves past either end change nothing. Inside the list an entry swaps with its neighbour,
    // separators included: 40053;0 becomes 0;40053. A new button or separator goes directly below
    // the selected row. 40048 is what the available list yields when the test selects nothing in
    // it.
    const Case cases[] = {
        {"untouched", "40053;0;40054", [](COptionPageToolbar&, QListWidget&) {}, {}},
        {"up on the first", "40053;0;40054",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(0); p.MoveButtonUpDown(true); }, {40053, 0, 40054}},
        {"down on the last", "40053;0;40054",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(2); p.MoveButtonUpDown(false); }, {40053, 0, 40054}},
        {"down", "40053;0;40054",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(0); p.MoveButtonUpDown(false); }, {0, 40053, 40054}},
        {"remove a separator", "40053;0;40054",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(1); p.MoveButton(false); }, {40053, 40054}},
        {"add after the selection", "40053;40054",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(0); p.MoveButton(true); }, {40053, 40048, 40054}},
        {"a button without a menu item is kept", "40053;40239",
         [](COptionPageToolbar& p, QListWidget& c) { c.setCurrentRow(0); p.AddSeparator(); }, {40053, 0, 40239}},
        {"reset", "40053", [](COptionPageToolbar& p, QListWidget&) { p.ResetToolbar(); }, Defaults()},
    };
    for (const Case& c : cases) {
        AppSettings settings;
        SettingsScope scope(settings);
        settings.toolbarText = QString::fromLatin1(c.start);
        COptionPageToolbar page;
        std::unique_ptr<QWidget> widget(page.Build(nullptr));
        auto* current = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageToolbar::kCurrentId));
        c.act(page, *current);
        // The page marks itself changed from its buttons; the moves here stand for them.
        const std::vector<int> available = page.AvailableIds();
        // 0 is the separator and no command, so it must not be among the available buttons.
        EXPECT_EQ(std::count(available.begin(), available.end(), 0), 0) << c.what;
        // Commands without a menu item are offered too, once: on the bar or in the list.
        const std::vector<int> onBar = page.CurrentIds();
        // The sum catches a command missing from both lists, which gives 0, as well as one offered
        // twice or in both, which gives 2.
        for (const int id : {40239, 40229})
            EXPECT_EQ(std::count(available.begin(), available.end(), id) + std::count(onBar.begin(), onBar.end(), id), 1)
                << c.what << " " << id;
        if (!c.stored.empty()) {
            EXPECT_EQ(page.CurrentIds(), c.stored) << c.what;
        } else {
            // With nothing changed, OK must leave the text exactly as it was.
            page.Apply();
            EXPECT_EQ(settings.toolbarText, QString::fromLatin1(c.start)) << c.what;
        }
    }
}

TEST(OptionPageToolbar, ResetThenOkStoresTheDefaultToolbar)
{
    const MenuWindow window;
    AppSettings settings;
    SettingsScope scope(settings);
    settings.toolbarText = QStringLiteral("40053");
    COptionPageToolbar page;
    std::unique_ptr<QWidget> widget(page.Build(nullptr));
    // The click goes through the button, which marks the page changed. Calling ResetToolbar
    // directly would not, and Apply would then keep 40053.
    qobject_cast<QPushButton*>(Win32xx::FindDlgItem(widget.get(), COptionPageToolbar::kResetId))->click();
    page.Apply();
    const std::vector<int> defaults = Defaults();
    // Read back through the parser, so that lists are compared and not the layout of the text.
    EXPECT_EQ(COptionPageToolbar::ParseToolbarText(settings.toolbarText), defaults);
    // Pins the length, since the comparison above would also hold for a default list that had lost
    // entries.
    EXPECT_EQ(defaults.size(), 41u);
    auto* available = qobject_cast<QListWidget*>(Win32xx::FindDlgItem(widget.get(), COptionPageToolbar::kAvailableId));
    // This button is not on the default bar, so it has to be offered, and just once.
    EXPECT_EQ(available->findItems(QStringLiteral("Quick Search ComboBox"), Qt::MatchExactly).size(), 1);
}
