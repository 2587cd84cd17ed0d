// The program's answers to what the quote grids ask of their pages, frames and tables.
#pragma once

class GridHost;

// The program's grid host (child frames, pages and table windows); InstallProgramHost
// registers it.
GridHost& ProgramGridHost();
