// formulaset <program folder>: puts the shipped formulas into the folder's formula files and the
// groups of the shipped screenings into its intelligent screening's groups file.
#include "formula/system/SystemFormulaInstall.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: formulaset <program folder>\n");
        return 2;
    }
    const std::string setting = std::string(argv[1]) + "/Setting/";
    const formula::SystemInstallResult result =
        formula::InstallSystemFormulas(setting + formula::kFormulaFolder, setting + "Quillon.INI");
    formula::InstallScreeningGroups(setting);
    std::printf("formulaset: %d files written, %d formulas added, %d updated, %d files left unreadable\n",
                result.filesWritten, result.formulasAdded, result.formulasUpdated, result.filesRefused);
    return 0;
}
