// The template drop-down of the New button.
#include "frame/commands/TemplateCommands.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/settings/SettingsMenuItems.h"
#include "core/textview/TextEditView.h"
#include "core/util/Log.h"
#include "frame/documents/DocumentManager.h"

#include <QFile>
#include <QFileInfo>
#include <QMenu>

void FillTemplateMenu(QMenu* menu, const std::vector<TemplateItem>& templates, const std::function<void(int)>& open)
{
    for (std::size_t i = 0; i < templates.size(); ++i) {
        const int id = CommandRanges::kTemplateMenuFirst + static_cast<int>(i);
        QAction* item = menu->addAction(templates[i].menuText);
        item->setData(id);
        QObject::connect(item, &QAction::triggered, menu, [open, id] { open(id); });
    }
}

bool NewFromTemplate(const TemplateHost& host, const std::vector<TemplateItem>& templates, int id)
{
    const int index = id - CommandRanges::kTemplateMenuFirst;
    if (index < 0 || static_cast<std::size_t>(index) >= templates.size() || host.docs == nullptr)
        return false;
    const QString path = templates[static_cast<std::size_t>(index)].templateFile;
    QFile file(path);
    // A regular file only: a pipe would block the window.
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        ShowMessageText(MessageError, QStringLiteral("Failed to open the template file:\n%1").arg(path));
        return false;
    }
    const QByteArray text = file.readAll();
    if (host.docs->NewFile() != 1)
        return false;
    CDocument* doc = host.activeDocument ? host.activeDocument() : nullptr;
    CTextEditView* view = host.activeText ? host.activeText() : nullptr;
    if (doc == nullptr || view == nullptr)
        return false;
    const ScintillaCalls calls = view->Calls();
    calls.SetText(text.constData());
    calls.EmptyUndoBuffer();
    const qsizetype marker = text.indexOf("$0");
    if (marker >= 0)
        calls.SetSel(marker, marker + 2);
    else
        calls.GotoPos(0);
    // The untitled name keeps its number and takes the template's extension.
    QString name = doc->GetPathName();
    name.chop(QStringLiteral(".txt").size());
    const QString suffix = QFileInfo(path).suffix();
    doc->SetPathName(suffix.isEmpty() ? name : name + u'.' + suffix);
    doc->SetState(DocUntitled);
    doc->SetModified(true);
    if (host.updateTabTitle)
        host.updateTabTitle(doc);
    return true;
}
