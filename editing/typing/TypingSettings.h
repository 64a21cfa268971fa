// The settings the typing aids read: the program's, or the defaults before they exist.
#pragma once

class AppSettings;

const AppSettings& TypingSettings();
