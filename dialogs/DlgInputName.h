// The save-template dialog (10310 "保存指标模板"): a template name and its type.
#pragma once

#include "platform/controls/Dialog.h"

#include <string>

struct StockUserInfo;

class CDlgInputName : public plat::Dialog {
public:
    static constexpr std::uint32_t kDialogId = 10310;
    static constexpr int kNameEditId = 1001;
    static constexpr int kOneInstrumentId = 1002;
    // The group's section of the template file; the instrument the template would be kept for.
    CDlgInputName(const std::string& group, const StockUserInfo* stock, plat::Window* parent = nullptr);

    // What OK took: the name, the type (0 general, 1 one instrument) and the second value.
    std::string m_strName;
    int m_nType = 0;
    int m_nSecond = 0;

protected:
    // Refuses an empty name, and an existing one unless the user agrees to overwrite it.
    void onOK() override;

private:
    std::string m_strGroup;
};
