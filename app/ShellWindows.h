// Connects the shell's windows to one another where they reach each other through slots (the
// title strips' notice pop-up and left bar, the left bar's item tips): once, at start-up.
#pragma once

void ConnectShellWindows();
