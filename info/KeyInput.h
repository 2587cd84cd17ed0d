// The program-wide typed input: what the user typed on a view and the code the keyboard lookup
// picked. UI thread only.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <string>

// The typed text (digits or a code) and its length.
const std::string& GetKeyInputBuffer();
int GetKeyInputLength();
void SetKeyInputBuffer(const std::string& text);
// The code of the instrument the keyboard lookup picked (empty code text: none).
const CodeInfo& GetKeyInputCode();
void SetKeyInputCode(const CodeInfo& code);
// Empties both.
void ClearKeyInput();
