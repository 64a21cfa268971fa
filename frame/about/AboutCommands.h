// The Help menu's handlers: About, Home, the forum and Check for Updates.
#pragma once

class CommandRouter;
class QWidget;

void RegisterAboutCommands(CommandRouter& router, QWidget* frame);
