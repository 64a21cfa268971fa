// The "Properties" tab of the Lexers group.
#include "options/pages/lexer/OptionPageLexerProperties.h"

#include "core/language/LexerInfo.h"
#include "options/pages/lexer/LexerTree.h"
#include "platform/Win32xx/WndBase.h"

#include <QHeaderView>
#include <QTableWidget>
#include <QVBoxLayout>

// Shows the selected language's lexer properties in a two-column table and writes an edited value
// straight into that language's record. FillProperties rebuilds the rows from the record, and the
// itemChanged handler connected in CreateControls carries edits the other way. Both use m_filling,
// which keeps rows being filled from counting as edits.
COptionPageLexerProperties::COptionPageLexerProperties() : OptionPage("Properties", {0, 0, 0}) {}

void COptionPageLexerProperties::CreateControls(QWidget* page)
{
    auto* layout = new QVBoxLayout(page);
    m_list = new QTableWidget(0, 2, page);
    Win32xx::SetDlgCtrlID(m_list, kPropertiesId);
    m_list->setHorizontalHeaderLabels({QStringLiteral("Property"), QStringLiteral("Value")});
    m_list->setColumnWidth(0, 300);
    m_list->setColumnWidth(1, 100);
    m_list->horizontalHeader()->setStretchLastSection(true);
    m_list->verticalHeader()->hide();
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setEditTriggers(QAbstractItemView::DoubleClicked);
    layout->addWidget(m_list);
    // A value is committed when its editor closes (a click elsewhere, Enter or focus loss).
    QObject::connect(m_list, &QTableWidget::itemChanged, page, [this](QTableWidgetItem* item) {
        LexerInfo* lexer = GetSelectedLexer();
        // setItem in FillProperties raises itemChanged too, so without m_filling a mere refill
        // would mark the page as changed.
        if (m_filling || lexer == nullptr || item->column() != 1)
            return;
        const QTableWidgetItem* name = m_list->item(item->row(), 0);
        if (name == nullptr)
            return;
        lexer->properties[name->text()] = item->text();
        MarkChanged();
    });
}

void COptionPageLexerProperties::FillProperties()
{
    if (m_list == nullptr)
        return;
    m_filling = true;
    m_list->setRowCount(0);
    if (const LexerInfo* lexer = GetSelectedLexer()) {
        for (const auto& [name, value] : lexer->properties) {
            // Inserting at row 0 reverses the map's order: a, b, c ends up as c, b, a.
            m_list->insertRow(0);
            auto* nameItem = new QTableWidgetItem(name);
            // The name is the key the handler writes under; if it could be edited, the next value
            // edit would add a second entry.
            nameItem->setFlags(nameItem->flags() & ~Qt::ItemIsEditable);
            m_list->setItem(0, 0, nameItem);
            m_list->setItem(0, 1, new QTableWidgetItem(value));
        }
    }
    m_filling = false;
}
