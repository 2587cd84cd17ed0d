// The menu of outside order-entry programs registered in the application profile.
#pragma once

namespace plat {
class Window;
}

inline constexpr const char* kExternalOrderSection = "外部委托设置";

// One registered entry starts at once; several are offered in a pop-up menu at (x, y) on the
// screen and the chosen one starts. 0 without a current child frame.
int ShowExternalOrderMenu(plat::Window* owner, int x, int y);
