// Opening the Options dialog at each page with the 45 shipped languages loaded, beside an empty QDialog
// holding the same tree.
#include "bench/BenchSupport.h"

#include "app/ProgramExtensions.h"
#include "core/language/LexerMap.h"
#include "core/services/IOptionsPage.h"
#include "core/services/Registries.h"
#include "core/settings/AppSettings.h"
#include "core/util/AppGlobals.h"
#include "options/OptionParentDlg.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace {

// A program folder of the run's own holding the shipped config, themes and 45 languages (from the
// copy compiled into the program); no message box may wait for a person.
struct LoadedSettings {
    LoadedSettings()
    {
        // Installed before the first load, so that a box raised while loading is logged as a
        // warning and answered with Cancel instead of blocking the run.
        Platform::SetMessageBoxAnswerer([](const Platform::MessageBoxRequest& request) {
            qWarning("message box: %s", qPrintable(request.text));
            return static_cast<int>(Platform::IdCancel);
        });
        AppFolder = Bench::ScratchFolder();
        QDirIterator shipped(QStringLiteral(":/shipped"), QDir::Files, QDirIterator::Subdirectories);
        while (shipped.hasNext()) {
            const QString from = shipped.next();
            // The prefix is cut but the slash after it stays, so ":/shipped/a/b.xml" becomes
            // AppFolder + "/a/b.xml".
            const QString to = AppFolder + from.mid(QStringLiteral(":/shipped").size());
            // QFile::copy does not create folders, so the target's folder is made first. It does
            // not overwrite either: a file already in the scratch folder stays as it is.
            QDir().mkpath(QFileInfo(to).absolutePath());
            QFile::copy(from, to);
        }
        settings.LoadConfig();
        settings.LoadLexers();
        settings.SetTheme(settings.GetThemeName());
    }
    // Members are built in this order before the constructor's body runs, so the extensions exist
    // and the scope already refers to the settings when the loads begin.
    ProgramExtensions extensions;
    AppSettings settings;
    SettingsScope scope{settings};
};

// Made inside the application object and kept to the end of the process.
LoadedSettings& Loaded()
{
    static auto* loaded = new LoadedSettings;
    return *loaded;
}

void ShowAndSettle(QDialog& dialog)
{
    dialog.show();
    QCoreApplication::processEvents();
}

void BM_OptionsDialog(benchmark::State& state)
{
    // The first call does the copying and loading; made here, it stays outside the timed loop.
    Loaded();
    const int number = static_cast<int>(state.range(0));
    // Each iteration times the whole life of the dialog: construction, Create, the first show with
    // its pending events, and the destructor at the end of the loop body.
    for (auto _ : state) {
        COptionParentDlg dialog(number);
        dialog.Create();
        ShowAndSettle(dialog);
        benchmark::DoNotOptimize(dialog.CurrentPageWidget());
    }
    // Entries without a name are left out of the count, which is reported beside the times to show
    // how many languages were loaded.
    const auto languages = std::count_if(LexerMap.begin(), LexerMap.end(), [](const auto& entry) { return !entry.second.name.isEmpty(); });
    state.counters["languages"] = static_cast<double>(languages);
}

// The same tree, tab label, page stack and buttons, with an empty page.
void BM_EmptyDialogWithTree(benchmark::State& state)
{
    Loaded();
    const std::vector<Registries::OptionsPageEntry> pages = Registries::OptionsPagesInTreeOrder();
    for (auto _ : state) {
        QDialog dialog;
        auto* layout = new QVBoxLayout(&dialog);
        auto* body = new QHBoxLayout;
        auto* tree = new QTreeWidget(&dialog);
        std::vector<QTreeWidgetItem*> byDepth;
        for (const Registries::OptionsPageEntry& entry : pages) {
            const auto depth = static_cast<size_t>(entry.depth);
            // byDepth holds the path from the root to the last item. For depths 0, 1, 1, 0 it is
            // cut to 0, 1, 1 and 0 entries, so both depth-1 items go under the first root and the
            // last starts a new one. A depth may exceed the one before by at most 1, or resize
            // would add null parents.
            byDepth.resize(depth);
            auto* item = depth == 0 ? new QTreeWidgetItem(tree) : new QTreeWidgetItem(byDepth.back());
            item->setText(0, entry.page->Caption());
            byDepth.push_back(item);
        }
        tree->expandAll();
        body->addWidget(tree);
        auto* right = new QVBoxLayout;
        right->addWidget(new QLabel(QStringLiteral("General"), &dialog));
        auto* stack = new QStackedWidget(&dialog);
        stack->addWidget(new QWidget(stack));
        right->addWidget(stack, 1);
        body->addLayout(right, 1);
        layout->addLayout(body, 1);
        layout->addWidget(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, &dialog));
        dialog.resize(820, 640);
        ShowAndSettle(dialog);
    }
}

} // namespace

BENCHMARK(BM_EmptyDialogWithTree)->Name("OptionsOpen/baseline-empty-dialog")->Unit(benchmark::kMillisecond);
// The argument runs from 1 to 13, both included, and reaches the dialog's constructor as the page
// number.
BENCHMARK(BM_OptionsDialog)->Name("OptionsOpen/dialog/page")->DenseRange(1, 13)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    return Bench::Main(argc, argv);
}
