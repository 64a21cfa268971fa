// Go to offset.
#include "editing/hex/HexGotoDlg.h"

#include "controls/InformationDlg.h"
#include "editing/hex/HexDataType.h"
#include "platform/hexview/HexControl.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Lets the user type an offset, turns it into an absolute position and moves the hex control's
// cursor there. The dialog fills its controls from one process-wide state and writes them back on
// OK before the jump is tried, so a failed jump still leaves the new entries kept. The dialog and
// the repeat command end in the same helper, which works out the target from the control's present
// cursor and length. The controls must exist before the dialog is initialised.
constexpr int kGotoBannerIcon = 170;
constexpr int kOrigins[] = {CHexGotoDlg::IdBeginning, CHexGotoDlg::IdCursor, CHexGotoDlg::IdEnd};

// Puts the cursor at the target and brings it into view.
bool GoToTarget(Platform::HexControl& control, const HexGotoState& state)
{
    quint64 target = 0;
    if (!state.Target(control.GetCursorPos(), control.GetFileLength(), target) || !control.SetSel(target, 0))
        return false;
    control.SetCursorPos(target);
    control.ShowHexCursor();
    control.setFocus();
    control.PostNotify(Platform::HexControl::NotifyCursorMoved);
    return true;
}

} // namespace

bool HexGotoState::Target(quint64 cursor, quint64 length, quint64& target) const
{
    // The sign is dropped in unsigned arithmetic because negating the lowest qint64 would
    // overflow; here it gives 2^63.
    const quint64 magnitude = offset < 0 ? 0 - static_cast<quint64>(offset) : static_cast<quint64>(offset);
    // From the end the offset counts backward.
    const bool back = (origin == CHexGotoDlg::IdEnd) != (offset < 0);
    const quint64 base = origin == CHexGotoDlg::IdCursor ? cursor : origin == CHexGotoDlg::IdEnd ? length : 0;
    // Compares the distance with the room left, so neither the sum nor the difference can wrap.
    // With length 100, 16 from the end gives 84, -16 from the end fails, and 100 from the
    // beginning is accepted as the position just after the last byte.
    if (back ? magnitude > base : magnitude > length - std::min(base, length))
        return false;
    target = back ? base - magnitude : base + magnitude;
    return true;
}

HexGotoState& HexGotoState::Global()
{
    static HexGotoState state;
    return state;
}

CHexGotoDlg::CHexGotoDlg(int resourceId, Platform::HexControl* control, QWidget* parent)
    : CBannerDialog(resourceId, parent), m_control(control), m_notice(&CInformationDlg::ShowNotice)
{
}

qint64 CHexGotoDlg::ParseOffset(const QString& text, bool hex)
{
    if (!hex)
        return HexData::DecimalToInt(text);
    const QString trimmed = text.trimmed();
    const bool negative = trimmed.startsWith(u'-');
    QString digits = negative || trimmed.startsWith(u'+') ? trimmed.mid(1) : trimmed;
    if (digits.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        digits = digits.mid(2);
    // Clamped before the cast, since a larger value would turn negative; it also keeps the
    // negation below from overflowing.
    const auto value = static_cast<qint64>(std::min<quint64>(HexData::HexToInt(digits), quint64(INT64_MAX)));
    return negative ? -value : value;
}

QString CHexGotoDlg::FormatOffset(qint64 offset, bool hex)
{
    return QString::number(offset, hex ? 16 : 10);
}

void CHexGotoDlg::CreateControls()
{
    setWindowTitle(QStringLiteral("Go To Offset"));
    auto* layout = new QVBoxLayout(this);
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Offset:"), this);
    row->addWidget(label);
    m_edit = new QLineEdit(this);
    label->setBuddy(m_edit);
    m_edit->setMaxLength(kMaxOffsetText);
    Win32xx::SetDlgCtrlID(m_edit, IdOffset);
    row->addWidget(m_edit, 1);
    layout->addLayout(row);
    auto* group = new QGroupBox(QStringLiteral("&Relative to"), this);
    auto* groupLayout = new QVBoxLayout(group);
    const std::pair<int, const char*> radios[] = {
        {IdBeginning, "&Beginning of File"}, {IdCursor, "&Cursor Position"}, {IdEnd, "&End of File"}};
    for (const auto& [id, text] : radios) {
        auto* radio = new QRadioButton(QString::fromUtf8(text), group);
        // The id is also the stored origin: OnInitDialog and OnOK look the buttons up by it, so a
        // new button must be added to kOrigins too.
        Win32xx::SetDlgCtrlID(radio, id);
        groupLayout->addWidget(radio);
    }
    layout->addWidget(group);
    m_hexBox = new QCheckBox(QStringLiteral("&Hex Offset"), this);
    Win32xx::SetDlgCtrlID(m_hexBox, IdHexOffset);
    layout->addWidget(m_hexBox);
    layout->addStretch(1);
    AddOkCancelRow(layout);
    setMinimumWidth(320);
}

bool CHexGotoDlg::OnInitDialog()
{
    const HexGotoState& state = HexGotoState::Global();
    for (int id : kOrigins) {
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)))
            radio->setChecked(id == state.origin);
    }
    m_hexBox->setChecked(state.hex);
    m_edit->setText(FormatOffset(state.offset, state.hex));
    m_edit->selectAll();
    m_edit->setFocus();
    m_banner.SetIcon(kGotoBannerIcon, CTamSideBannerWnd::IconBefore | CTamSideBannerWnd::IconCenter, true);
    m_banner.SetTitle(QStringLiteral("Go to Offset"));
    m_banner.SetCaption(QStringLiteral("Please enter the offset you would like to go to."));
    return CBannerDialog::OnInitDialog();
}

bool CHexGotoDlg::OnCommand(int id, int code)
{
    if (id != IdHexOffset)
        return CBannerDialog::OnCommand(id, code);
    // The number typed stays the same number in the other base.
    const bool hex = m_hexBox->isChecked();
    // The box has already changed, so the text is still in the opposite base, hence !hex.
    // Unticking it with "1f" in the field reads 31 from hex and writes "31".
    m_edit->setText(FormatOffset(ParseOffset(m_edit->text(), !hex), hex));
    return true;
}

void CHexGotoDlg::OnOK()
{
    HexGotoState& state = HexGotoState::Global();
    for (int id : kOrigins) {
        if (auto* radio = qobject_cast<QRadioButton*>(GetDlgItem(id)); radio != nullptr && radio->isChecked())
            state.origin = id;
    }
    state.hex = m_hexBox->isChecked();
    state.offset = ParseOffset(m_edit->text(), state.hex);
    // m_control becomes null when the control is destroyed, and that ends in the same notice as a
    // bad offset.
    if (m_control != nullptr && GoToTarget(*m_control, state)) {
        EndDialog(Win32xx::IDOK);
        return;
    }
    // The dialog stays open with the text selected, ready to be typed over.
    m_edit->setFocus();
    m_edit->selectAll();
    if (m_notice)
        m_notice(QStringLiteral("Out of range!"));
}

bool RepeatHexGoto(Platform::HexControl& control)
{
    // The target is worked out afresh, so with the cursor as origin each repeat moves on by the
    // offset: 16 from 100 goes to 116, then 132.
    return GoToTarget(control, HexGotoState::Global());
}
