// "定义键盘": edits one binding's hot key and keyboard-spirit text; a key typed with Ctrl or
// Shift held is captured as its combination.
#pragma once

#include "controls/OstBaseDialog.h"

#include <cstdint>
#include <string>

struct KeyPageInfo;

class CKeySet : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 30852;
    static constexpr std::uint32_t kPageNameId = 10186;
    static constexpr std::uint32_t kHotKeyEditId = 10036;
    static constexpr std::uint32_t kSpiritEditId = 10037;

    explicit CKeySet(plat::Window* owner = nullptr);
    ~CKeySet() override;

    KeyPageInfo* m_pEntry = nullptr;  // not owned
    std::string m_strPageName;
    std::string m_strHotKey;
    std::string m_strSpirit;

    // The text a key message shows in the hot-key edit with the modifiers held: empty when
    // neither Ctrl nor Shift is down or the key has no name.
    static std::string CaptureText(std::uint32_t vk, bool ctrl, bool shift, bool alt);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void describeModal(plat::ModalRequest& req) const override;
};
