// The "Edit Options" tab.
#include "options/pages/OptionPageTextEdit.h"

#include "controls/ColorPicker.h"
#include "core/settings/AppSettings.h"
#include "platform/Win32xx/WndBase.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

// Shows the editing options, new-document defaults, word characters, large-file limit and call-tip
// colours. Load copies the settings into the controls, a user's edit only marks the page changed,
// and Apply writes the values back. The colours take another way: their buttons are bound to
// styles, follow style changes and are not touched by Apply. Values the lists cannot show appear
// as no selection, which Apply leaves stored as they were.
constexpr CheckOption kEditChecks[] = {
    {1070, "Restore last edit position", [](AppSettings& s) -> bool& { return s.restoreLastPosition; }},
    {1069, "Auto reload file modified outside", [](AppSettings& s) -> bool& { return s.autoReload; }},
    {1461, "Enable multiple selections", [](AppSettings& s) -> bool& { return s.textView.enableMultiSel; }},
    {1347, "Show context button for selected word", [](AppSettings& s) -> bool& { return s.showCtxButton; }},
    {1469, "Show color preview when mouse dwell on color code", [](AppSettings& s) -> bool& { return s.textView.showColorPreview; }},
    {1353, "Show function tip automatically when mouse dwell on", [](AppSettings& s) -> bool& { return s.textView.showCallTip; }},
};
// Kept apart from kEditChecks so that this box can share a line with its limit field; Load and
// Apply must therefore handle both tables.
constexpr CheckOption kEditLargeFile[] = {
    {COptionPageTextEdit::kLargeFileId, "Disable syntax highlighting if file exceeds",
     [](AppSettings& s) -> bool& { return s.noSynHilightForLarge; }},
};
constexpr ColorBinding kEditColors[] = {
    {1451, "TextEditor", "CallTip|Call Tip", true},
    {1452, "TextEditor", "CallTip|Call Tip", false},
    {1453, "TextEditor", "CallTip Highlight|Call Tip Highlight", false},
};
// Paired by index with kEditColors. The loop in CreateControls runs to the size of that table, so
// a colour without a text here would read past the end.
constexpr const char* kEditColorTexts[] = {"Function tip background color:", "Function tip foreground color:",
                                       "Function tip parameter highlight color:"};

} // namespace

COptionPageTextEdit::COptionPageTextEdit() : OptionPageStyleBase("Edit Options", {0, 0, 0}) {}

void COptionPageTextEdit::CreateControls(QWidget* page)
{
    const auto changed = [this] { MarkChanged(); };
    auto* layout = new QVBoxLayout(page);
    AddChecks(page, layout, kEditChecks, changed);

    auto* colors = new QFormLayout;
    for (size_t i = 0; i < std::size(kEditColors); ++i)
        colors->addRow(QString::fromLatin1(kEditColorTexts[i]), AddColorPicker(page, kEditColors[i]));
    layout->addLayout(colors);

    auto* form = new QFormLayout;
    m_lineEnding = new QComboBox(page);
    Win32xx::SetDlgCtrlID(m_lineEnding, kLineEndingId);
    // The entry index is the stored value: 0 for CRLF, 1 for CR, 2 for LF. Reordering the entries
    // would change what saved settings mean.
    m_lineEnding->addItems({QStringLiteral("Windows(CRLF)"), QStringLiteral("Mac(CR)"), QStringLiteral("Unix(LF)")});
    form->addRow(QStringLiteral("Default Line Endings:"), m_lineEnding);
    m_encoding = new QComboBox(page);
    Win32xx::SetDlgCtrlID(m_encoding, kEncodingId);
    // Stored by its text rather than its index, so the order is free, but a renamed entry no
    // longer matches saved settings.
    m_encoding->addItems({QStringLiteral("ANSI"), QStringLiteral("UTF-8"), QStringLiteral("UTF-16 Big Endian"),
                          QStringLiteral("UTF-16 Little Endian"), QStringLiteral("UTF-32 Big Endian"),
                          QStringLiteral("UTF-32 Little Endian")});
    form->addRow(QStringLiteral("Default Encoding:"), m_encoding);
    m_wordChars = new QLineEdit(page);
    Win32xx::SetDlgCtrlID(m_wordChars, kWordCharsId);
    form->addRow(QStringLiteral("Word characters:"), m_wordChars);
    layout->addLayout(form);

    auto* large = new QHBoxLayout;
    const std::vector<QCheckBox*> largeBox = AddChecks(page, large, kEditLargeFile, changed);
    m_maxLines = new QLineEdit(page);
    Win32xx::SetDlgCtrlID(m_maxLines, kMaxLinesId);
    BindNumber(m_maxLines, [](AppSettings& s) -> int& { return s.synHilightMaxLine; });
    large->addWidget(m_maxLines);
    large->addWidget(new QLabel(QStringLiteral("Lines"), page));
    large->addStretch(1);
    layout->addLayout(large);
    layout->addStretch(1);

    QObject::connect(largeBox.front(), &QCheckBox::toggled, m_maxLines, &QWidget::setEnabled);
    // activated and textEdited report only the user's input, so filling these fields in Load does
    // not mark the page changed.
    for (QComboBox* combo : {m_lineEnding, m_encoding})
        QObject::connect(combo, &QComboBox::activated, page, changed);
    for (QLineEdit* edit : {m_wordChars, m_maxLines})
        QObject::connect(edit, &QLineEdit::textEdited, page, changed);
    FollowStyleChanges(page);
}

void COptionPageTextEdit::Load()
{
    LoadChecks(Widget(), kEditChecks);
    LoadChecks(Widget(), kEditLargeFile);
    // toggled fires only when a box changes state. A new box that stays unchecked would leave the
    // field enabled, so the state is set here as well.
    m_maxLines->setEnabled(Settings->noSynHilightForLarge);
    m_lineEnding->setCurrentIndex(Settings->newDoc.newDocLineFeed >= 0 && Settings->newDoc.newDocLineFeed <= 2
                                      ? Settings->newDoc.newDocLineFeed : -1);
    // The match covers the whole text but ignores case, so a stored "utf-8" selects "UTF-8". An
    // unknown name gives -1.
    m_encoding->setCurrentIndex(Settings->newDoc.newDocEncoding.isEmpty()
                                    ? -1 : m_encoding->findText(Settings->newDoc.newDocEncoding, Qt::MatchFixedString));
    m_wordChars->setText(Settings->textView.wordChars);
    // A negative limit shows as its unsigned value: -1 appears as 4294967295, and Apply turns it
    // back into -1.
    m_maxLines->setText(QString::number(static_cast<unsigned>(Settings->synHilightMaxLine)));
    TakeCopies({QStringLiteral("TextEditor")});
    ShowColors();
}

void COptionPageTextEdit::Apply()
{
    // Without a widget there are no controls to read, and the settings stay as they are.
    if (Widget() == nullptr)
        return;
    StoreChecks(Widget(), kEditChecks);
    StoreChecks(Widget(), kEditLargeFile);
    // toUInt gives 0 for an empty field, for text that is no number and for a value too large.
    Settings->synHilightMaxLine = static_cast<int>(m_maxLines->text().toUInt());
    Settings->textView.wordChars = m_wordChars->text();
    // Without a selection the stored line ending stays: -1 is no mode.
    if (m_lineEnding->currentIndex() >= 0 && m_lineEnding->currentIndex() != Settings->newDoc.newDocLineFeed) {
        Settings->newDoc.newDocLineFeed = m_lineEnding->currentIndex();
        Settings->newDoc.newDocLineFeedChosen = true;
    }
    // A stored encoding the list lacks stays as it is.
    if (m_encoding->currentIndex() >= 0)
        Settings->newDoc.newDocEncoding = m_encoding->currentText();
}
