#include "app/CommandLineInfo.h"

#include "platform/base/Text.h"

void CCommandLineInfo::ParseCommandLine(const std::vector<std::string>& args)
{
    bool print = false, printTo = false;
    for (const std::string& arg : args) {
        const bool isSwitch = !arg.empty() && (arg[0] == '-' || arg[0] == '/');
        if (!isSwitch) {
            if (m_strFileName.empty()) m_strFileName = arg;
            continue;
        }
        const std::string name = arg.substr(1);
        if (plat::equalsNoCase(name, "Embedding") || plat::equalsNoCase(name, "Automation")) {
            m_bShowSplash = false;
            m_nShellCommand = FileNothing;
        } else if (plat::equalsNoCase(name, "Register") || plat::equalsNoCase(name, "Regserver")) {
            m_nShellCommand = AppRegister;
        } else if (plat::equalsNoCase(name, "Unregister") ||
                   plat::equalsNoCase(name, "Unregserver")) {
            m_nShellCommand = AppUnregister;
        } else if (plat::equalsNoCase(name, "p")) {
            print = true;
        } else if (plat::equalsNoCase(name, "pt")) {
            printTo = true;
        }
    }
    if (m_nShellCommand != FileNew) return;
    if (m_strFileName.empty()) return;
    m_nShellCommand = printTo ? FilePrintTo : print ? FilePrint : FileOpen;
}
