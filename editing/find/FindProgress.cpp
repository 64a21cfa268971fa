// What the find engine needs of a running progress dialog, and of the panel that lists matches.
#include "editing/find/FindProgress.h"

#include "controls/ProgressDlg.h"

namespace {
constexpr int kLowerBar = 1;
}

OperationFindProgress::OperationFindProgress(std::shared_ptr<ProgressOperation> operation)
    : m_operation(std::move(operation))
{
}

void OperationFindProgress::SetRange(int minimum, int maximum)
{
    m_operation->SetRange(kLowerBar, minimum, maximum);
}

void OperationFindProgress::SetPos(int value)
{
    m_operation->SetPos(kLowerBar, value);
}

bool OperationFindProgress::IsCancelled() const
{
    return m_operation->IsCancelled();
}
