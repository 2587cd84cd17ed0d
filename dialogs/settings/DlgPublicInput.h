// The one-line prompt for a name or a number: refuses empty texts, names already in use,
// names that can't be ini sections or keys, and non-digits when asked for a number.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>
#include <vector>

class CDlgPublicInput : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10096;
    static constexpr std::uint32_t kPromptId = 10245;
    static constexpr std::uint32_t kEditId = 10246;
    // Option bits are edit styles.
    static constexpr std::uint32_t kDigitsOnly = 0x2000;  // ES_NUMBER
    static constexpr std::uint32_t kPassword = 0x20;      // ES_PASSWORD
    // Not an edit style: a text that goes into no settings file ("=", "[" and "]" pass, as in a
    // link address with a query).
    static constexpr std::uint32_t kAnyText = 0x80000000u;

    explicit CDlgPublicInput(plat::Window* owner = nullptr);
    ~CDlgPublicInput() override;

    // Copies the texts that are not null, runs the prompt and answers the modal result; after
    // IDOK the text member holds what was entered.
    int AskText(const char* caption, const char* prompt, const char* text,
                const std::vector<std::string>* namesInUse, std::uint32_t options);

    std::string m_strCaption;
    std::string m_strPrompt;
    std::string m_strText;
    std::uint32_t m_dwOptions = 0;
    const std::vector<std::string>* m_pNamesInUse = nullptr;

protected:
    bool onInitDialog() override;
    void doDataExchange(plat::DataExchange& dx) override;
    void onOK() override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    // Shows the refusal and puts the focus back into the edit with its text selected.
    void Refuse(const char* message);
};
