// The input dialog that asks for one text: empty and already used texts are refused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The prompt's edit (the dialog is CDlgPublicInput).
inline constexpr int kAskInputTextEdit = 10246;

// The entered text, empty when cancelled. A text equal (letter case counts) to an entry of
// `taken` is refused, as is an empty one; editStyle adds ES_* styles to the edit.
std::string AskInputText(const std::string& caption, const std::string& prompt, const std::string& text,
                         const std::vector<std::string>* taken, std::uint32_t editStyle = 0);
