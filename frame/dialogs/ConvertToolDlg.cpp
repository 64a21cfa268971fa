// The converter's fields and their updating.
#include "frame/dialogs/ConvertToolDlg.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Keeps five line edits in step, each showing the same number in another notation. A change in one
// field runs the conversion and writes the results to the other four, while a flag stops those
// writes from starting conversions of their own. Text the conversion refuses is shortened from the
// end until it is accepted.
constexpr int kMaxFieldChars = 256;
} // namespace

ConvertToolDlg::ConvertToolDlg(QWidget* parent) : CMyDialog(kResourceId, parent) {}

void ConvertToolDlg::CreateControls()
{
    using namespace NumberConversion;
    setWindowTitle(QStringLiteral("Number Convert"));
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    // Each Field value needs a row here: Convert writes through all slots of m_edits, and one left
    // out would stay null.
    const struct {
        Field field;
        int id;
        const char* label;
    } fields[] = {{Ascii, kAsciiId, "ASCII"}, {Dec, kDecId, "DEC"}, {Hex, kHexId, "HEX"}, {Oct, kOctId, "OCT"},
                  {Bin, kBinId, "BIN"}};
    for (const auto& entry : fields) {
        auto* edit = new QLineEdit(this);
        Win32xx::SetDlgCtrlID(edit, entry.id);
        edit->setMaxLength(kMaxFieldChars);
        // The validator lets 0 to 9 through in all three fields, so an 8 typed under OCT gets past
        // it and is refused in Convert. Hex letters have no validator and rely on Convert alone.
        if (entry.field == Dec || entry.field == Oct || entry.field == Bin)
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        form->addRow(QString::fromLatin1(entry.label), edit);
        m_edits[static_cast<std::size_t>(entry.field)] = edit;
        // textChanged, not textEdited: the trimmed text written back converts again.
        connect(edit, &QLineEdit::textChanged, this, [this, field = entry.field] {
            if (!m_updating)
                Convert(field);
        });
    }
    layout->addLayout(form);
    auto* ok = new QPushButton(QStringLiteral("Ok"), this);
    Win32xx::SetDlgCtrlID(ok, Win32xx::IDOK);
    ok->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    layout->addLayout(buttons);
}

void ConvertToolDlg::Convert(NumberConversion::Field field)
{
    QLineEdit* source = m_edits[static_cast<std::size_t>(field)];
    const QString text = source->text();
    const std::optional<NumberConversion::FieldTexts> texts = NumberConversion::Convert(field, text);
    if (!texts) {
        // setText fires textChanged, which calls Convert again with the shorter text. Pasting 12G4
        // under HEX thus goes through 12G to 12; the chain ends at the latest with the empty text,
        // which is valid.
        source->setText(text.left(text.size() - 1));
        return;
    }
    // Without the flag the written fields would convert back. Decimal 257 shows SOH under ASCII;
    // read back, that would be the letter S and turn the number into 83.
    m_updating = true;
    for (std::size_t i = 0; i < m_edits.size(); ++i) {
        if (m_edits[i] != source)
            m_edits[i]->setText((*texts)[i]);
    }
    m_updating = false;
}
