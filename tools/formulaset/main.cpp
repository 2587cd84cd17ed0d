// formulaset <program folder>: puts the shipped formulas into the folder's formula files.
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
    std::printf("formulaset: %d files written, %d formulas added, %d updated, %d files left unreadable\n",
                result.filesWritten, result.formulasAdded, result.formulasUpdated, result.filesRefused);
    return 0;
}
