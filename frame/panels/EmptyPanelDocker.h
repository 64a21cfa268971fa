// The docker of a panel whose contents are not built yet: an empty page under the panel's caption.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"

#include <QWidget>

class CEmptyPanelDocker : public CMyDocker {
    Q_OBJECT
public:
    explicit CEmptyPanelDocker(const QString& caption, int tabIcon = -1);

private:
    CMyDockContainer m_container;
    QWidget m_page;
};
