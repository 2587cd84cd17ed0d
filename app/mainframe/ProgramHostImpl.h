// The program's answers to what its pages, grids and dialogs ask of the window they work in.
#pragma once

// Registers the program's workspace and request channel (the current child frame's), the
// frames' application host, the grid host and the frames' formula host; later calls change
// nothing. The application object calls it as it starts.
void InstallProgramHost();
