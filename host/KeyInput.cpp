#include "host/KeyInput.h"

#include "common/instruments/StockLookup.h"

#include <cctype>
#include <cstring>

namespace {
std::string g_keyInputText;
CodeInfo g_keyInputCode;
} // namespace

const std::string& GetKeyInputBuffer() { return g_keyInputText; }
int GetKeyInputLength() { return int(g_keyInputText.size()); }
void SetKeyInputBuffer(const std::string& text) { g_keyInputText = text; }
const CodeInfo& GetKeyInputCode() { return g_keyInputCode; }
void SetKeyInputCode(const CodeInfo& code) { g_keyInputCode = code; }

StockUserInfo* FindKeyInputStock()
{
    const std::string text(g_keyInputCode.code, strnlen(g_keyInputCode.code, CodeInfo::kCodeLength));
    if (text.empty()) return nullptr;
    for (char c : text)
        if (!std::isalnum(static_cast<unsigned char>(c))) return nullptr;
    return FindStockByCodeInfo(&g_keyInputCode, false);
}

void ClearKeyInput()
{
    g_keyInputText.clear();
    g_keyInputCode = CodeInfo{};
}
