// The Function List's view: building the tag and outline trees, filtering, following the caret.
#include "panels/FunctionList/FunctionListDlg.h"

#include "core/document/Document.h"
#include "core/ids/CommandIds.h"
#include "core/services/IMainFrame.h"
#include "core/services/Services.h"
#include "core/textview/TextEditView.h"
#include "core/util/FilterMatch.h"
#include "panels/Tags/TagKinds.h"
#include "panels/Tags/TagsManager.h"
#include "panels/FunctionList/TagTreeFill.h"
#include "platform/Win32xx/WndBase.h"
#include "platform/WriteFileAtomically.h"

#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <map>

using namespace FunctionListItem;

namespace {

// The outline text of a header line: trimmed, or the line before when it holds only a brace.
QString HeaderText(CTextEditView& view, int line)
{
    QString text = view.GetLineText(line).trimmed();
    if (text.size() < 2 && line > 0)
        text = view.GetLineText(line - 1).trimmed();
    return text;
}

// The 1-based line of a tag in the text as the editor holds it: edits not saved yet may have moved the line
// ctags read from the file, so the line with the tag's text nearest to it; that line when none has the text.
int LineInEditor(CTextEditView& view, const TagInfo& tag)
{
    const sptr_t recorded = std::max(tag.line, 1) - 1;
    QByteArray wanted = tag.lineText.toUtf8();
    while (wanted.endsWith('\r'))
        wanted.chop(1);
    if (wanted.isEmpty())
        return static_cast<int>(recorded + 1);
    // The search runs over the view's lines; the line given back is the file's.
    const sptr_t shown = view.ViewLineOfFileLine(recorded);
    const sptr_t count = view.GetLineCount();
    for (sptr_t distance = 0; shown - distance >= 0 || shown + distance < count; ++distance) {
        for (const sptr_t line : {shown - distance, shown + distance}) {
            if (line >= 0 && line < count && view.GetLineA(line) == wanted)
                return static_cast<int>(view.FileLineOf(line) + 1);
        }
    }
    return static_cast<int>(recorded + 1);
}

} // namespace

CFunctionListDlg::CFunctionListDlg(QWidget* parent)
    : QWidget(parent), m_filter(new QLineEdit(this)), m_tree(new QTreeWidget(this)), m_fill(new CTagTreeFill(*m_tree))
{
    Win32xx::SetDlgCtrlID(m_filter, kFilterId);
    Win32xx::SetDlgCtrlID(m_tree, kTreeId);
    m_filter->setClearButtonEnabled(true);
    m_filter->setMaxLength(127);
    m_tree->setHeaderHidden(true);
    m_tree->setUniformRowHeights(true);
    // Only the filter box keeps the focus inside the panel; the tree leaves it with the text.
    m_tree->setFocusPolicy(Qt::NoFocus);
    m_tree->viewport()->installEventFilter(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_filter);
    layout->addWidget(m_tree);
    connect(m_filter, &QLineEdit::textChanged, this, &CFunctionListDlg::OnFilterChanged);
    connect(m_filter, &QLineEdit::returnPressed, this, [this] { GoToItem(m_tree->currentItem()); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) { GoToItem(item); });
}

bool CFunctionListDlg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_tree->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        QTreeWidgetItem* item = m_tree->itemAt(mouse->position().toPoint());
        // A click on empty space: the selection stops following the caret until an entry is clicked.
        if (item == nullptr)
            m_followCaret = false;
        // A right click goes to the entry as a left click does.
        if (item != nullptr && mouse->button() == Qt::RightButton) {
            m_tree->setCurrentItem(item);
            GoToItem(item);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void CFunctionListDlg::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    m_filter->setFocus();
}

void CFunctionListDlg::Refresh()
{
    CDocument* doc = Services::Frame().GetActiveDocument();
    if (doc == nullptr || doc->GetLexer(false) == nullptr) {
        ++m_request;
        DocumentTagsManager().Clear();
        ClearTree();
        m_tags.reset();
        m_details.reset();
        m_sortedItems.clear();
        m_outlineItems.clear();
        m_sorted.clear();
        m_sortedLines.clear();
        m_outline.clear();
        m_outlineLines.clear();
        return;
    }
    const unsigned request = m_request + 1;
    const bool tagged = ParseFileTag();
    // Another document became active while ctags ran: its own refresh has listed it.
    if (request != m_request)
        return;
    if (tagged)
        m_outlineMode = false;
    else if (BuildFoldOutline())
        m_outlineMode = true;
    if (checkButton)
        checkButton(CommandId::FunctionOutlineMode, m_outlineMode);
}

bool CFunctionListDlg::ParseFileTag()
{
    const unsigned request = ++m_request;
    // The list being filled belongs to an earlier request.
    m_fill->Stop();
    CDocument* doc = Services::Frame().GetActiveDocument();
    m_lastCaretPos = -1;
    CTagsManager& manager = DocumentTagsManager();
    if (doc != nullptr && !doc->IsUntitled()) {
        const QDir privateFolder(CTagsManager::PrivateTagsFolder());
        manager.tagsFilePath = privateFolder.filePath(QStringLiteral("tags"));
        manager.sourcePath = doc->GetPathName();
        manager.shownPath.clear();
        // Edits not saved yet: ctags reads the text as the editor holds it, from a copy under the file's name.
        CTextEditView* view = Services::Frame().GetActiveTextView();
        if (doc->IsModified() && view != nullptr && !CTagsManager::PrivateTagsFolder().isEmpty() &&
            privateFolder.mkpath(QStringLiteral("text"))) {
            const QString copy = privateFolder.filePath(QStringLiteral("text/") + QFileInfo(doc->GetPathName()).fileName());
            if (Platform::WriteFileAtomically(copy, view->FileText()).Ok()) {
                manager.sourcePath = copy;
                manager.shownPath = doc->GetPathName();
            }
        }
        // A newer request (another document made active during the wait) supersedes this one.
        if (!manager.RunAndWait() && request != m_request)
            return false;
    } else {
        // A document without a file has no tags; none of another file's are shown for it.
        manager.Clear();
    }
    m_tags = manager.SharedTags();
    m_details = manager.SharedDetails();
    m_sorted = SortTagsByLine(*m_tags, *m_details, m_filterText);
    BuildTagTree();
    ExpandAll();
    return !m_sorted.empty();
}

void CFunctionListDlg::ClearTree()
{
    m_fill->Stop();
    m_tree->clear();
    std::fill(m_sortedItems.begin(), m_sortedItems.end(), nullptr);
    std::fill(m_outlineItems.begin(), m_outlineItems.end(), nullptr);
}

void CFunctionListDlg::BuildTagTree()
{
    ClearTree();
    m_sortedLines.clear();
    m_sortedItems.assign(m_sorted.size(), nullptr);
    if (!m_tags)
        return;
    // Each shown tag's place in line order, where its item goes once the fill has made it.
    std::vector<std::size_t> placeOfTag(m_tags->Size());
    m_sortedLines.reserve(m_sorted.size());
    for (std::size_t i = 0; i < m_sorted.size(); ++i) {
        m_sortedLines.push_back(m_tags->Line(m_sorted[i]));
        placeOfTag[m_sorted[i]] = i;
    }
    m_fill->Start(
        GroupByScope(m_sorted, *m_details), m_tags, m_details, m_expanded,
        [this, placeOfTag = std::move(placeOfTag)](std::size_t tag, QTreeWidgetItem* item) { m_sortedItems[placeOfTag[tag]] = item; },
        [this] {
            // A caret followed while its entry was still to come is followed now.
            if (m_lastCaretPos < 0 && !m_outlineMode)
                FollowCaret();
        });
}

bool CFunctionListDlg::IsFilling() const
{
    return m_fill->IsFilling();
}

bool CFunctionListDlg::BuildFoldOutline()
{
    if (CTextEditView* view = Services::Frame().GetActiveTextView()) {
        // The fold levels brought up to date without touching the user's folds.
        view->Calls().Colourise(0, -1);
        std::vector<int> levels(static_cast<std::size_t>(view->GetLineCount()));
        for (std::size_t line = 0; line < levels.size(); ++line)
            levels[line] = view->Calls().FoldLevel(static_cast<sptr_t>(line));
        m_outline = SelectOutlineHeaders(levels);
        BuildOutlineTree();
    } else {
        m_outline.clear();
    }
    ExpandAll();
    return !m_outline.empty();
}

void CFunctionListDlg::BuildOutlineTree()
{
    m_tree->setUpdatesEnabled(false);
    ClearTree();
    m_outlineLines.clear();
    m_outlineItems.assign(m_outline.size(), nullptr);
    if (CTextEditView* view = Services::Frame().GetActiveTextView()) {
        std::map<int, QTreeWidgetItem*> lastAtDepth;
        for (std::size_t i = 0; i < m_outline.size(); ++i) {
            const OutlineEntry& entry = m_outline[i];
            m_outlineLines.push_back(entry.line);
            const QString text = HeaderText(*view, entry.line);
            if (!MatchFilter(text, m_filterText))
                continue;
            const auto parent = lastAtDepth.find(entry.depth - 1);
            auto* item = parent != lastAtDepth.end() ? new QTreeWidgetItem(parent->second, {text})
                                                     : new QTreeWidgetItem(m_tree, {text});
            item->setData(0, RoleIndex, QVariant::fromValue(static_cast<qulonglong>(i)));
            item->setData(0, RoleKind, KindHeader);
            item->setIcon(0, OutlineDepthIcon(entry.depth));
            m_outlineItems[i] = item;
            lastAtDepth[entry.depth] = item;
        }
    }
    m_tree->expandAll();
    m_tree->setUpdatesEnabled(true);
}

void CFunctionListDlg::ExpandAll()
{
    m_fill->SetExpanded(m_expanded);
    for (int i = 0; i < m_tree->topLevelItemCount(); ++i)
        m_tree->topLevelItem(i)->setExpanded(m_expanded);
    if (QTreeWidgetItem* selected = m_tree->currentItem())
        m_tree->scrollToItem(selected);
}

void CFunctionListDlg::FollowCaret()
{
    const bool outline = m_outlineMode;
    const std::vector<int>& lines = outline ? m_outlineLines : m_sortedLines;
    const std::vector<QTreeWidgetItem*>& items = outline ? m_outlineItems : m_sortedItems;
    CTextEditView* view = Services::Frame().GetActiveTextView();
    if (lines.empty() || !m_followCaret || view == nullptr)
        return;
    const long long caret = view->Calls().SelectionStart();
    if (caret == m_lastCaretPos)
        return;
    m_lastCaretPos = caret;
    // Tags name the file's lines; the outline, the view's.
    const sptr_t viewLine = view->LineFromPosition(caret);
    const int line = outline ? static_cast<int>(viewLine) : static_cast<int>(view->FileLineOf(viewLine)) + 1;
    const int found = FollowLine(lines, line);
    if (found < 0)
        return;
    if (QTreeWidgetItem* item = items[static_cast<std::size_t>(found)]) {
        m_tree->setCurrentItem(item);
        m_tree->scrollToItem(item);
    } else if (!outline && m_fill->IsFilling()) {
        m_lastCaretPos = -1;
    }
}

void CFunctionListDlg::GoToItem(QTreeWidgetItem* item)
{
    if (item == nullptr)
        return;
    m_followCaret = false;
    const std::size_t index = item->data(0, RoleIndex).toULongLong();
    IMainFrame& frame = Services::Frame();
    if (item->data(0, RoleKind).toInt() == KindHeader) {
        CTextEditView* view = frame.GetActiveTextView();
        if (view == nullptr || index >= m_outline.size())
            return;
        const int line = m_outline[index].line;
        view->GoToLineWithContext(line);
        view->setFocus();
        m_followCaret = true;
        return;
    }
    if (m_details && index < m_details->size()) {
        const TagInfo& tag = (*m_details)[index];
        CTextEditView* shown = frame.GetActiveTextView();
        const CDocument* doc = shown != nullptr ? shown->GetDocument() : nullptr;
        const int line = doc != nullptr && doc->GetPathName() == tag.file ? LineInEditor(*shown, tag) : std::max(tag.line, 1);
        // An explicit line: a tag on line 1 moves the caret there as any other.
        if (frame.OpenFile(tag.file, CmdLinePos{line, -1}))
            if (CTextEditView* view = frame.GetActiveTextView())
                m_lastCaretPos = view->Calls().SelectionStart();
    }
    m_followCaret = true;
}

void CFunctionListDlg::OnFilterChanged()
{
    const QString text = m_filter->text().left(127);
    if (text == m_filterText)
        return;
    m_filterText = text;
    if (m_outlineMode) {
        BuildOutlineTree();
    } else if (m_tags) {
        m_sorted = SortTagsByLine(*m_tags, *m_details, m_filterText);
        BuildTagTree();
    }
    SelectFirst();
}

void CFunctionListDlg::SelectFirst()
{
    QTreeWidgetItem* first = m_tree->topLevelItem(0);
    if (first != nullptr && first->childCount() > 0)
        first = first->child(0);
    if (first != nullptr)
        m_tree->setCurrentItem(first);
}

void CFunctionListDlg::ToggleOutlineMode()
{
    m_outlineMode = !m_outlineMode;
    if (checkButton)
        checkButton(CommandId::FunctionOutlineMode, m_outlineMode);
    if (m_outlineMode)
        BuildFoldOutline();
    else
        ParseFileTag();
}

void CFunctionListDlg::ToggleExpanded()
{
    m_expanded = !m_expanded;
    ExpandAll();
    if (checkButton)
        checkButton(CommandId::FunctionFoldUnfold, !m_expanded);
}
