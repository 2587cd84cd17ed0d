// The command line as the shell command of start-up reads it: a file to open, or new file,
// and the switches that start the program for embedding or automation.
#pragma once

#include <string>
#include <vector>

class CCommandLineInfo {
public:
    enum ShellCommand { FileNew, FileOpen, FilePrint, FilePrintTo, FileDDE, AppRegister,
                        AppUnregister, FileNothing };

    // The arguments after the program name: the first that is no switch is the file name
    // (open-file); switches "Embedding" and "Automation" ask for no splash and no new file,
    // "Register"/"Regserver" and "Unregister"/"Unregserver" for those commands, "p" and "pt"
    // for printing; without a file the command is new-file.
    void ParseCommandLine(const std::vector<std::string>& args);

    ShellCommand m_nShellCommand = FileNew;
    std::string m_strFileName;
    bool m_bShowSplash = true;
};
