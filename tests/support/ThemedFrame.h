// A main window double that draws with a colour theme, for controls that follow the main window's look.
#pragma once

#include "core/services/NullServices.h"

class ThemedFrame : public NullMainFrame {
public:
    explicit ThemedFrame(const RebarTheme& theme) : m_theme(theme) {}

    bool IsThemed() override { return true; }
    RebarTheme GetRebarTheme() override { return m_theme; }

private:
    RebarTheme m_theme;
};
