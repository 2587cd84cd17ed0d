// "添加...": edits one button of a configurable button bar (its function, picture and tip), or
// picks one tab label of the right panel's bottom tabs.
#pragma once

#include "chart/drawing/IndicatorTabs.h"
#include "chart/drawing/LabelObject.h"
#include "controls/OstBaseDialog.h"
#include "platform/controls/ComboBox.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {
class ListView;
}

// The button record the dialog edits in place is the label strip's row.
using FunctionButtonInfo = LabelObject;

// A choosable function is a FunNameAndID: its first word the kind (0 a number the caller reads
// itself, 512 a menu command), its second the function's id.

class CDlgLabelAdd : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10315;
    static constexpr int kPictureLabelId = 1002;
    static constexpr int kPictureId = 10037;
    static constexpr int kBrowseId = 3;
    static constexpr int kFunctionId = 10043;
    static constexpr int kTipLabelId = 10186;
    static constexpr int kTipId = 10038;
    static constexpr int kParam1Id = 10039;
    static constexpr int kParam2Id = 10040;
    static constexpr int kModeAdd = 0;
    static constexpr int kModeModify = 1;
    static constexpr int kModeTabLabel = 2;
    static constexpr std::int32_t kKindCommand = 512;

    CDlgLabelAdd(plat::Window* owner, FunctionButtonInfo* record, int mode);

    // The caller's list of buttons already present (their functions are not offered); may be null.
    plat::ListView* m_pUsedList = nullptr;
    std::vector<std::unique_ptr<FunNameAndID>> m_ayFunctions;
    plat::ComboBox m_comboFunction;

    void BuildFunctionList(int mode);
    const FunNameAndID* FindFunction(std::int32_t kind, std::int32_t id) const;
    bool IsFunctionUsed(const FunNameAndID& function) const;
    void OnBrowse();

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    FunctionButtonInfo* m_pRecord = nullptr;
    int m_nMode = kModeAdd;
};
