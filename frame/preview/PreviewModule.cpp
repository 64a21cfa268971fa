// Loading the preview module on demand.
#include "frame/preview/PreviewModule.h"

#include "platform/ProgramModule.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's own setter of the process-wide share context (exported by Qt GUI, declared only in its private headers).
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace {

// The web engine draws through a context shared with the program's: Qt makes one at start-up when asked
// before the application object exists, which would load the GL driver for every start. It is made here
// instead, before the engine loads. It need not be valid (offscreen, no GPU): it must exist.
void EnsureGlobalShareContext()
{
    if (QOpenGLContext::globalShareContext() != nullptr || qGuiApp == nullptr)
        return;
    auto* context = new QOpenGLContext(qGuiApp);
    context->create();
    qt_gl_set_global_share_context(context);
}

} // namespace

QString PreviewModuleFileName()
{
    return QStringLiteral(QUILLDEX_PREVIEW_MODULE);
}

PreviewModule LoadPreviewModule(const QString& folder)
{
    PreviewModule module;
    const QString path = folder + u'/' + PreviewModuleFileName();
    if (!QFileInfo(path).isFile()) {
        module.error = QStringLiteral("The HTML preview cannot be shown: the HTML preview module is missing.\n%1").arg(path);
        return module;
    }
    // Kept loaded for good: the web engine's threads and handlers live as long as the process. Bound
    // lazily: binding the whole engine at once would slow the first preview.
    EnsureGlobalShareContext();
    const ModuleEntry entry = LoadModuleEntry(folder, PreviewModuleFileName(), kCreatePreviewBrowserSymbol, false);
    module.create = reinterpret_cast<CreatePreviewBrowserFunction>(entry.address);
    if (module.create == nullptr)
        module.error = QStringLiteral("The HTML preview cannot be shown: the HTML preview module cannot be loaded.\n%1")
                           .arg(entry.reason);
    return module;
}

const PreviewModule& ProgramPreviewModule()
{
    static const PreviewModule module = LoadPreviewModule(QCoreApplication::applicationDirPath());
    return module;
}
