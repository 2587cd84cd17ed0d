// The two small modal prompts of the formula library: how to import a formula whose name is
// taken, and the entry of a formula password, a password confirmation or a name.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

namespace formula {

class CExpression;

inline constexpr uint32_t kDlgImportPromptId = 7002;
inline constexpr int kIdImportOverwrite = 7008;
inline constexpr int kIdImportRename = 7009;
inline constexpr int kIdImportBack = 7010;
// The import choice bits of the import flags (the low three bits).
inline constexpr uint16_t kImportChoiceMask = 7;

class CInportPromptDlg : public COstBaseDialog {
public:
    // flags: the import/export dialog's import flags word, whose low three bits OK replaces.
    CInportPromptDlg(plat::Window* parent, uint16_t* flags);
    int Choice() const { return m_choice; }
    // Stores the choice's bit; false (the dialog stays) for a choice outside 0 to 2.
    bool StoreChoice(int choice);

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    int m_choice = 1;
    uint16_t* m_flags = nullptr;
};

inline constexpr uint32_t kDlgInputPasswordId = 143;
inline constexpr int kIdInputEntry = 1000;
inline constexpr int kIdInputPrompt = 1002;
inline constexpr uint8_t kInputName = 1;
inline constexpr uint8_t kInputPassword = 0;

class CInputPassPwD : public COstBaseDialog {
public:
    CInputPassPwD(plat::Window* parent, const std::string& caption, const std::string& prompt, uint8_t mode);
    // A repeated entry must equal this text (password mode).
    void SetConfirmation(const std::string& text) { m_confirm = text; }
    // The formula whose password the entry must pass (password mode without confirmation).
    void SetFormula(const CExpression* formula) { m_formula = formula; }
    void SetEntry(const std::string& text) { m_entry = text; }
    const std::string& Entry() const { return m_entry; }
    // The message that refuses an entry; empty when it passes.
    std::string Refusal(const std::string& entry) const;

protected:
    bool onInitDialog() override;
    void onOK() override;

private:
    std::string m_entry;
    std::string m_caption;
    std::string m_prompt;
    uint8_t m_mode = kInputPassword;
    std::string m_confirm;
    const CExpression* m_formula = nullptr;
};

} // namespace formula
