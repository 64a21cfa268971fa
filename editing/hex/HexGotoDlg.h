// The Go To Offset dialog of hex mode: an offset, hex or decimal, from the beginning, the cursor or the end.
#pragma once

#include "controls/BannerDialog.h"

#include <QPointer>

#include <functional>

class QCheckBox;
class QLineEdit;

namespace Platform {
class HexControl;
}

// The origin, the base and the offset of the last go-to, kept for the process.
struct HexGotoState {
    int origin = 1177; // a radio button id
    bool hex = true;
    qint64 offset = 0;

    // The offset's target in data of that length with that cursor; false when it falls outside.
    bool Target(quint64 cursor, quint64 length, quint64& target) const;
    static HexGotoState& Global();
};

class CHexGotoDlg : public CBannerDialog {
    Q_OBJECT
public:
    static constexpr int kResourceId = 1258;
    enum ControlId { IdBeginning = 1177, IdEnd = 1179, IdHexOffset = 1180, IdOffset = 1181, IdCursor = 1182 };
    static constexpr int kMaxOffsetText = 128;

    CHexGotoDlg(int resourceId, Platform::HexControl* control, QWidget* parent = nullptr);

    // Where "Out of range!" goes; the self-closing notice unless a test says otherwise.
    void SetNotice(std::function<void(const QString&)> notice) { m_notice = std::move(notice); }

    bool OnInitDialog() override;
    bool OnCommand(int id, int code) override;
    void OnOK() override;

    // Reads an offset typed in hex or decimal, with an optional sign.
    static qint64 ParseOffset(const QString& text, bool hex);
    static QString FormatOffset(qint64 offset, bool hex);

protected:
    void CreateControls() override;

private:
    QPointer<Platform::HexControl> m_control;
    QLineEdit* m_edit = nullptr;
    QCheckBox* m_hexBox = nullptr;
    std::function<void(const QString&)> m_notice;
};

// Moves the cursor to the kept go-to target again, without the dialog; false when it is out of range.
bool RepeatHexGoto(Platform::HexControl& control);
