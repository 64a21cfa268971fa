// The HTML toolbar's and the browser toolbar's commands.
#pragma once

#include <functional>

class CDocument;
class CommandRouter;
class QWidget;

void RegisterHtmlCommands(CommandRouter& router, QWidget* frame, std::function<CDocument*()> activeDocument);
