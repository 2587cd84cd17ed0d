// The program-wide typed input: what the user typed on a view and the code the keyboard lookup
// picked. UI thread only.
#pragma once

#include "common/instruments/CodeInfo.h"

#include <string>

struct StockUserInfo;

// The typed text (digits or a code) and its length.
const std::string& GetKeyInputBuffer();
int GetKeyInputLength();
void SetKeyInputBuffer(const std::string& text);
// The code of the instrument the keyboard lookup picked (empty code text: none).
const CodeInfo& GetKeyInputCode();
void SetKeyInputCode(const CodeInfo& code);
// The record of that code when it is a plain code (letters and digits) some table lists; null
// otherwise.
StockUserInfo* FindKeyInputStock();
// Empties both.
void ClearKeyInput();
