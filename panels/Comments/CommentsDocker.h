// The Comments panel: a small text pad whose text is never stored.
#pragma once

#include "controls/docking/MyDockContainer.h"
#include "controls/docking/MyDocker.h"
#include "panels/Comments/CodeCommentsView.h"

class CCommentsDocker : public CMyDocker {
    Q_OBJECT
public:
    CCommentsDocker();

    CCodeCommentsView& View() { return m_view; }

private:
    CMyDockContainer m_container;
    CCodeCommentsView m_view;
};
