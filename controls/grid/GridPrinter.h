// Printing a grid through the print dialog: the steps of one job, each of which a grid kind may
// replace by handing the grid a printer of its own.
#pragma once

#include <string>

class CKtGridCtrl;
namespace plat {
class Dc;
struct PrintInfo;
}

class GridPrinter {
public:
    explicit GridPrinter(CKtGridCtrl& grid) : m_grid(grid) {}
    virtual ~GridPrinter() = default;
    GridPrinter(const GridPrinter&) = delete;
    GridPrinter& operator=(const GridPrinter&) = delete;

    // Asks for the printer and prints every page.
    void Print();
    // Counts the pages of the body rows at the printer's page.
    virtual void OnBeginPrinting(plat::Dc* dc, plat::PrintInfo* info);
    virtual void OnPrint(plat::Dc* dc, plat::PrintInfo* info);
    virtual void OnEndPrinting(plat::Dc* dc, plat::PrintInfo* info) {}
    virtual void PrintColumnHeadings(plat::Dc* dc, plat::PrintInfo* info);
    virtual void PrintHeader(plat::Dc* dc, plat::PrintInfo* info);
    virtual void PrintFooter(plat::Dc* dc, plat::PrintInfo* info);
    // The text at the right end of the title line.
    virtual std::string GetTitleTipText() { return {}; }

protected:
    CKtGridCtrl& m_grid;
};
