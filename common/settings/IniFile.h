// Ini-file helpers: the one way the program reads and writes its settings files by name.
#pragma once

#include <string>
#include <vector>

// An empty file name stands for "no file": every helper then fails as it would with a
// missing file (FALSE, the default, or the output left as the caller set it).

// Reads a value of any length; the default when the key (or the file) is missing.
std::string IniReadString(const std::string& section, const std::string& key,
                          const std::string& defaultText, const std::string& file);

// TRUE when the file exists and the value read is not empty; out holds the value (or the
// default). A missing file leaves out untouched.
bool IniGetString(const std::string& section, const std::string& key, std::string& out,
                  const std::string& file, const std::string& defaultText = "");

// The value when IniGetString gives TRUE, else the default (also for an empty value).
std::string IniGetStringDef(const std::string& section, const std::string& key,
                            const std::string& defaultText, const std::string& file);

// TRUE and the value when the key is present; FALSE with out = 0 when the key is missing;
// FALSE with out untouched when the file is missing. A key holding INT_MIN reads as missing.
bool IniGetInt(const std::string& section, const std::string& key, int& out,
               const std::string& file);

// The value when IniGetInt gives TRUE, else the default.
int IniGetIntDef(const std::string& section, const std::string& key, int defaultValue,
                 const std::string& file);

// Writes the value, creating the file, and its missing folders when it lies in the program
// folder or the user's settings folder. TRUE when written; FALSE for an empty file name, a
// folder that is missing elsewhere or cannot be made, and a write that fails.
bool IniWriteString(const std::string& section, const std::string& key, const std::string& value,
                    const std::string& file);
bool IniWriteInt(const std::string& section, const std::string& key, int value,
                 const std::string& file);

// Key names of a section in file order; a null section lists the section names. TRUE when
// the file exists and is not empty.
bool IniGetKeyNames(const char* section, std::vector<std::string>& out, const std::string& file);

// Values of all keys of a section in file order; a null section lists the section names.
bool IniGetSectionValues(const char* section, std::vector<std::string>& out,
                         const std::string& file);

// Parses ini text held in memory (for example a configuration sent by a server). Section and
// key are compared case-sensitively; section, key, value and out may each be null. With a null
// section, out receives the section names. See the notes in IniFile.cpp for the walk.
bool IniTextGetValue(const char* section, const char* key, std::string* value,
                     std::vector<std::string>* out, const char* text, int length);

// True when a name can be an ini section or key as it stands: not empty, no "[", "]", "=",
// line break or other control character, no blank at either end. The profile functions refuse
// (or trim) such names without a word, so names the user gives are checked with this first.
bool IsValidIniName(const std::string& name);

// Help text of "[name]" in HelpID.cfg; a name missing from the file is appended to it.
// Answers "这是什么?" when there is no text.
std::string GetHelpIdText(const std::string& file, const std::string& bracketedName);
