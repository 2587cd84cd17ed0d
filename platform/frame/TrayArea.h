// Whether the desktop shows a notification area, with a seam for tests that need one.
#pragma once

#include <optional>

namespace plat {

// What TrayIcon::isAvailable answers while set; nullopt goes back to asking the desktop.
void setNotificationAreaForTests(std::optional<bool> shown);

}  // namespace plat
