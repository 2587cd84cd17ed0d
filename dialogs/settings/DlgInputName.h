// "保存指标模板": the name and type of an indicator template, with the templates the page
// already has (the general ones and those of its instrument) to pick a name from.
#pragma once

#include "controls/OstBaseDialog.h"
#include "platform/controls/ListView.h"

#include <cstdint>
#include <string>

struct StockUserInfo;

class CDlgInputName : public COstBaseDialog {
public:
    static constexpr std::uint32_t kDialogId = 10310;
    static constexpr int kNameEditId = 1316;
    static constexpr int kListId = 1318;
    static constexpr int kGeneralId = 10307;
    static constexpr int kStockOnlyId = 10325;
    static constexpr int kTemplateImage = 12;

    // The section of AdvanceFile.cfg; the page's instrument (may be null).
    CDlgInputName(const std::string& section, const StockUserInfo* stock, plat::Window* parent = nullptr);
    ~CDlgInputName() override;

    // A row given the selected and focused state: its name and stored type are shown.
    void OnTemplateSelected(int row);
    plat::ListView& GetList() { return m_list; }

    std::string m_strName;
    std::string m_strSection;
    const StockUserInfo* m_pStock = nullptr;  // not owned
    int m_nType = 0;    // 0 general, 1 this instrument only
    int m_nSecond = 0;  // the flag word handed back for the template's high 16 bits

protected:
    bool OnInitDialog() override;
    void OnOK() override;
    void doDataExchange(plat::DataExchange& dx) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    void describeModal(plat::ModalRequest& req) const override;

private:
    plat::ListView m_list;
};
