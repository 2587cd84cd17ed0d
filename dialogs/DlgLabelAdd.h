// "添加...": edits one top label button: its picture (with "浏览"), function, tip and two
// parameters. Picture names are kept as typed; the pages check them when they load them.
#pragma once

#include "chart/drawing/LabelObject.h"
#include "controls/OstBaseDialog.h"

class CDlgLabelAdd : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10315;
    static constexpr int kPictureId = 1001;
    static constexpr int kBrowseId = 1002;
    static constexpr int kFunctionNameId = 1003;
    static constexpr int kFunctionIdId = 1004;
    static constexpr int kFunctionKindId = 1005;
    static constexpr int kTipId = 1006;
    static constexpr int kParam1Id = 1007;
    static constexpr int kParam2Id = 1008;

    // The record is filled on OK; modify shows its values first.
    CDlgLabelAdd(plat::Window* owner, LabelObject* record, bool modify);

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    LabelObject* m_pRecord = nullptr;
    bool m_bModify = false;
};
