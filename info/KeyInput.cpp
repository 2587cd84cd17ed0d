#include "info/KeyInput.h"

namespace {
std::string g_keyInputText;
CodeInfo g_keyInputCode;
} // namespace

const std::string& GetKeyInputBuffer() { return g_keyInputText; }
int GetKeyInputLength() { return int(g_keyInputText.size()); }
void SetKeyInputBuffer(const std::string& text) { g_keyInputText = text; }
const CodeInfo& GetKeyInputCode() { return g_keyInputCode; }
void SetKeyInputCode(const CodeInfo& code) { g_keyInputCode = code; }

void ClearKeyInput()
{
    g_keyInputText.clear();
    g_keyInputCode = CodeInfo{};
}
