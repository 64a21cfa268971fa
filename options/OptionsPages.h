// The options pages this folder provides, for app/ to register.
#pragma once

#include "core/services/IOptionsPage.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<IOptionsPage>> MakeOptionsPages();
