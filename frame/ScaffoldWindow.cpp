// The stand-in main window: tabs of Scintilla views, each showing one file.
#include "frame/ScaffoldWindow.h"

#include "core/document/Document.h"
#include "core/textview/HiddenTextView.h"
#include "core/util/Log.h"
#include "core/textview/TextEditView.h"

#include <QFile>
#include <QFileInfo>
#include <QTabWidget>

namespace {

using Sci = QsciScintillaBase;

// Test hook: with QUILLDEX_OPEN_LOG set, every opened file is appended to that file as
// "path<TAB>caret line<TAB>caret column" (1-based).
void ReportOpened(const QString& path, long line, long column)
{
    // Read anew at each call, so setting the variable later takes effect at the next file opened.
    const QString logPath = qEnvironmentVariable("QUILLDEX_OPEN_LOG");
    if (logPath.isEmpty())
        return;
    QFile file(logPath);
    // A log that cannot be opened is passed over silently, since opening the file for the user
    // must not depend on it.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringLiteral("%1\t%2\t%3\n").arg(path).arg(line + 1).arg(column + 1).toUtf8());
}

} // namespace

CScaffoldWindow::CScaffoldWindow() : m_tabs(new QTabWidget(this))
{
    // Every file is loaded through the hidden view, which the main window holds.
    CreateHiddenTextView(this);
    setWindowTitle(QStringLiteral("Quilldex"));
    resize(1000, 700);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, &CScaffoldWindow::CloseTab);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        // The index is -1 once the last tab has gone, which brings the plain program name back.
        setWindowTitle(index < 0 ? QStringLiteral("Quilldex")
                                 : m_tabs->tabToolTip(index) + QStringLiteral(" - Quilldex"));
    });
}

CScaffoldWindow::~CScaffoldWindow()
{
    // The tabs are closed here because m_documents is destroyed before QMainWindow deletes its
    // child widgets, so views left open would outlive their documents.
    while (m_tabs->count() > 0)
        CloseTab(0);
    DestroyHiddenTextView();
}

CTextEditView* CScaffoldWindow::ViewAt(int index) const
{
    // The cast holds because OpenFile, the one place that adds pages, adds only CTextEditView
    // objects.
    return static_cast<CTextEditView*>(m_tabs->widget(index));
}

void CScaffoldWindow::CloseTab(int index)
{
    // removeTab does not delete the page, so the view is still valid for reading its document and
    // must be deleted by hand. The document goes last, as the view refers to it until then.
    CTextEditView* view = ViewAt(index);
    m_tabs->removeTab(index);
    CDocument* doc = view->GetDocument();
    delete view;
    std::erase_if(m_documents, [doc](const std::unique_ptr<CDocument>& owned) { return owned.get() == doc; });
}

bool CScaffoldWindow::OpenFile(const QString& path, const CmdLinePos& pos)
{
    CTextEditView* view = nullptr;
    for (int i = 0; i < m_tabs->count() && view == nullptr; ++i) {
        if (ViewAt(i)->GetDocument()->GetPathName() == path)
            view = ViewAt(i);
    }
    if (view == nullptr) {
        auto doc = std::make_unique<CDocument>(DocSaved, path, false);
        // A failed load leaves before any view or tab exists, and the unique_ptr frees the
        // document.
        if (!doc->LoadWithFallbacks(QString()))
            return false;
        view = new CTextEditView(m_tabs);
        view->Create();
        view->AttachDocument(*doc);
        doc->SetState(DocSaved);
        doc->SetLexer(doc->GetLexer());
        const int index = m_tabs->addTab(view, QFileInfo(path).fileName());
        m_tabs->setTabToolTip(index, path);
        // Moving the pointer leaves the document at the same address, so the attached view stays
        // valid.
        m_documents.push_back(std::move(doc));
    }
    m_tabs->setCurrentWidget(view);
    if (pos.line != -1) {
        const long line = std::max(pos.line, 1) - 1;
        const long column = std::max(pos.column, 1) - 1;
        // SCI_FINDCOLUMN counts a tab by its display width and stops at the line's end when the
        // column lies beyond it.
        view->GotoPos(view->SendEditor(Sci::SCI_FINDCOLUMN, static_cast<uptr_t>(line), column));
    }
    const sptr_t caret = view->GetCaret();
    ReportOpened(path, view->LineFromPosition(caret), view->GetCaretColumn());
    view->setFocus();
    return true;
}
