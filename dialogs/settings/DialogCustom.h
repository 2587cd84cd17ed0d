// "行情自定义": which market stands behind each of the title bar's first market buttons
// (section "行情2" of TopTitleButton.cfg) and which markets its drop-down lists ("更多行情").
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/base/Profile.h"
#include "platform/controls/ListBox.h"

#include <cstdint>
#include <string>
#include <vector>

class CDialogCustom : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10343;
    static constexpr int kFirstButtonId = 10070;
    static constexpr int kLastButtonId = 10074;
    static constexpr int kMenuListId = 10158;
    static constexpr int kAddId = 10009;
    static constexpr int kDeleteId = 1218;
    static constexpr int kMaxMenuRows = 25;

    explicit CDialogCustom(plat::Window* parent = nullptr);

    plat::ListBox m_listMenu;
    std::vector<std::string> m_ayMenuEntries;    // "更多行情" without its closing entry
    std::vector<std::string> m_ayButtonEntries;  // the whole "行情2"
    int m_nButton = -1;

    static std::string FilePath();
    void SetButtonCaption(int index, const std::string& caption);
    void OnAdd();
    void OnButton(int index);
    void OnDelete();
    // Rewrites "更多行情": the menu entries as keys 1..m, then the closing "自定义" entry.
    void SaveMoreMenu(plat::profile::Document& file) const;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    // The market chooser: false unless it ended with IDOK and named a usable market.
    bool ChooseMarket(std::string& name, std::uint16_t& market);
};
