// The close prompt (10370): asked before the main window closes when the profile wants it;
// sets whether closing minimises to the notification area or exits, and can switch itself off.
#pragma once

#include "controls/OstBaseDialog.h"

class CDlgCloseNote : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10370;
    static constexpr std::uint32_t kMinimiseId = 26218;
    static constexpr std::uint32_t kExitId = 26219;
    static constexpr std::uint32_t kNoMoreId = 10131;
    // The prompt switch in the application profile: "1" asks on close, "0" or none does not.
    static constexpr const char* kSection = "关闭程序提示设置";
    static constexpr const char* kKey = "Note";

    explicit CDlgCloseNote(plat::Window* parent = nullptr);
    ~CDlgCloseNote() override;

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void describeModal(plat::ModalRequest& req) const override;
};
