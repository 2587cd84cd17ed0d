// The program's main frame window, as every floor finds it (the owner of top-level dialogs).
#pragma once

namespace plat {
class MdiFrame;
}

// The main frame of the program (null until it exists).
void SetMainFrameWindow(plat::MdiFrame* frame);
plat::MdiFrame* GetMainFrameWindow();
