// The address box of the browser toolbar: a chosen or typed address goes to the active document's
// shown preview; a typed one also goes into the box's history.
#pragma once

#include "controls/MyThemeComboBox.h"

#include <QUrl>

#include <functional>

class CToolbarWebAddrCombo : public CMyThemeComboBox {
    Q_OBJECT
public:
    // navigate takes the address to the active document's preview when it shows one.
    explicit CToolbarWebAddrCombo(std::function<void(const QUrl&)> navigate, QWidget* parent = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Enter in the box: into the history at the top, then to the preview.
    void OnEnter();
    void NavigateTo(const QString& text);

    std::function<void(const QUrl&)> m_navigate;
};
