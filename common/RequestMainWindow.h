// The application's main window, which the main frame names once it exists.
#pragma once

#include <cstdint>

// Requests sent before the main frame named it answer 0.
void SetRequestMainWindow(uint32_t window);
uint32_t GetRequestMainWindow();
