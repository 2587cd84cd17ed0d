// The program's answers to what its pages, grids and dialogs ask of the window they work in.
#pragma once

// Registers the program's workspace and request channel (the current child frame's) and its
// grid host; later calls change nothing. The application object, the main frame and each child
// frame call it as they start.
void InstallProgramHost();
