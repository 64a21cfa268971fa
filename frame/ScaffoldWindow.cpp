// The stand-in main window: tabs of Scintilla views, each showing one file.
#include "frame/ScaffoldWindow.h"

#include "core/Log.h"

#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QTabWidget>
#include <Qsci/qsciscintillabase.h>

namespace {

constexpr char kPathProperty[] = "filePath";

// Test hook: with QUILLDEX_OPEN_LOG set, every opened file is appended to that file as
// "path<TAB>caret line<TAB>caret column" (1-based).
void ReportOpened(const QString& path, long line, long column)
{
    const QString logPath = qEnvironmentVariable("QUILLDEX_OPEN_LOG");
    if (logPath.isEmpty())
        return;
    QFile file(logPath);
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QStringLiteral("%1\t%2\t%3\n").arg(path).arg(line + 1).arg(column + 1).toUtf8());
}

} // namespace

CScaffoldWindow::CScaffoldWindow() : m_tabs(new QTabWidget(this))
{
    setWindowTitle(QStringLiteral("Quilldex"));
    resize(1000, 700);
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) {
        QWidget* view = m_tabs->widget(index);
        m_tabs->removeTab(index);
        delete view;
    });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int index) {
        setWindowTitle(index < 0 ? QStringLiteral("Quilldex")
                                 : m_tabs->tabToolTip(index) + QStringLiteral(" - Quilldex"));
    });
}

bool CScaffoldWindow::OpenFile(const QString& path, const CmdLinePos& pos)
{
    QsciScintillaBase* view = nullptr;
    for (int i = 0; i < m_tabs->count() && view == nullptr; ++i) {
        if (m_tabs->widget(i)->property(kPathProperty).toString() == path)
            view = static_cast<QsciScintillaBase*>(m_tabs->widget(i));
    }
    if (view == nullptr) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            ShowMessage(1, "Cannot open file:\n%ls\n%ls", qUtf16Printable(path), qUtf16Printable(file.errorString()));
            return false;
        }
        const QByteArray bytes = file.readAll();
        view = new QsciScintillaBase(m_tabs);
        view->setProperty(kPathProperty, path);
        const QByteArray font = QFontDatabase::systemFont(QFontDatabase::FixedFont).family().toUtf8();
        view->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, QsciScintillaBase::STYLE_DEFAULT, font.constData());
        view->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, QsciScintillaBase::STYLE_DEFAULT, 10);
        view->SendScintilla(QsciScintillaBase::SCI_STYLECLEARALL);
        view->SendScintilla(QsciScintillaBase::SCI_SETCODEPAGE, QsciScintillaBase::SC_CP_UTF8);
        view->SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, 0UL,
                            view->SendScintilla(QsciScintillaBase::SCI_TEXTWIDTH,
                                                QsciScintillaBase::STYLE_LINENUMBER, "_99999"));
        view->SendScintilla(QsciScintillaBase::SCI_APPENDTEXT, static_cast<unsigned long>(bytes.size()),
                            bytes.constData());
        view->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
        view->SendScintilla(QsciScintillaBase::SCI_SETSAVEPOINT);
        const int index = m_tabs->addTab(view, QFileInfo(path).fileName());
        m_tabs->setTabToolTip(index, path);
    }
    m_tabs->setCurrentWidget(view);
    if (pos.line != -1) {
        const long line = std::max(pos.line, 1) - 1;
        const long column = std::max(pos.column, 1) - 1;
        view->SendScintilla(QsciScintillaBase::SCI_GOTOPOS,
                            view->SendScintilla(QsciScintillaBase::SCI_FINDCOLUMN, line, column));
    }
    const long caret = view->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long caretLine = view->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, caret);
    ReportOpened(path, caretLine, view->SendScintilla(QsciScintillaBase::SCI_GETCOLUMN, caret));
    view->setFocus();
    return true;
}
