// The program's answers to what the controls ask of it: its main frame, child frames, pages
// and table windows.
#pragma once

// Registers the program's host with the controls; later calls change nothing. The application
// object calls it as it starts.
void InstallControlHost();
