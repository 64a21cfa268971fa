// An FTP session state whose lock files no other state of the tests shares, so tests never wait on each other.
#pragma once

#include "FtpExplorer/tasks/FtpState.h"

#include <QUuid>

inline std::shared_ptr<FtpState> TestFtpState()
{
    return FtpState::Create(QStringLiteral("qdx-test-") + QUuid::createUuid().toString(QUuid::WithoutBraces));
}
