// The read-only hot-key help list "快捷键", one line per "File<n>" key of Setting/ShortCut.ini.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListBox.h"

#include <cstdint>

class CShortcut : public COstBaseDialog {
public:
    static constexpr std::uint32_t kTemplateId = 1245;
    static constexpr std::uint32_t kListId = 10158;
    static constexpr std::uint32_t kOkId = 10070;
    static constexpr std::uint32_t kCancelId = 10064;
    static constexpr int kMaxLines = 49;

    explicit CShortcut(plat::Window* owner = nullptr);
    ~CShortcut() override;

    plat::ListBox& GetList() { return m_list; }

protected:
    bool OnInitDialog() override;
    void OnCancel() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    plat::ListBox m_list;
};
