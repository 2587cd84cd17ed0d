// The alarm condition editor: name, formula or combined condition, the instruments or block
// watched and what a hit does.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/alarms/AdvancedAlarmData.h"
#include "formula/editor/EditEidolon.h"
#include "formula/manager/ExpTabCtrl.h"
#include "platform/controls/ListView.h"
#include "platform/paint/ImageList.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StockUserInfo;

namespace formula {

class CExpression;

inline constexpr uint32_t kDlgAlarmSetId = 290;
inline constexpr int kIdAlarmSetName = 1089;
inline constexpr int kIdAlarmSetTree = 1080;
inline constexpr int kIdAlarmSetNotes = 7051;
inline constexpr int kIdAlarmSetParamFrame = 1093;
inline constexpr int kIdAlarmSetParams = 1001;
inline constexpr int kIdAlarmSetStocks = 1335;
inline constexpr int kIdAlarmSetAdd = 1014;
inline constexpr int kIdAlarmSetDelete = 1016;
inline constexpr int kIdAlarmSetBlockCheck = 1521;
inline constexpr int kIdAlarmSetBlock = 1405;
inline constexpr int kIdAlarmSetSound = 1496;
inline constexpr int kIdAlarmSetPopup = 1498;
inline constexpr int kIdAlarmSetKeep = 1427;
inline constexpr int kIdAlarmSetAdvanced = 3;
inline constexpr int kAlarmEditCreate = 0;
inline constexpr int kAlarmEditChange = 1;
inline constexpr const char* kAlarmNameTaken = "预警名重复,请从新输入!";
inline constexpr const char* kAlarmStockListed = "已包含股票";
inline constexpr const char* kAlarmBlockFailed = "由于未知的原因,不能得到此板块股票信息,请另选!^_^";
inline constexpr const char* kAlarmNameSuffix = "系统";
// The tree's messages to its owner: a formula, a combined condition.
inline constexpr plat::WParam kAlarmTreeFormula = 0x800000;
inline constexpr plat::WParam kAlarmTreeUnion = 0x8000000;

class CDlgAlarmSet : public COstBaseDialog {
public:
    CDlgAlarmSet(plat::Window* parent, CAdvancedAlarmData* condition, StockUserInfo* first, plat::Window* manager);
    ~CDlgAlarmSet() override;

    int m_nChangeMode = kAlarmEditCreate;

    // Appends an instrument unless its whole code is listed ("已包含股票..."): true when added.
    bool EnterStock(StockUserInfo* stock);
    void DeleteRow();
    // The working list and the block chosen.
    const std::vector<StockUserInfo*>& Stocks() const { return m_ayStock; }
    const std::string& BlockName() const { return m_strBlock; }
    int Kind() const { return m_nKind; }
    plat::ListView& StockList() { return m_list; }
    // What a tree choice does: a formula or a combined condition.
    void SelectFormula(const CExpression* formula);
    void SelectUnion(const UnionSelCondition* condition);
    // The name after the chosen formula or condition, unless the user typed one.
    void ProposeName(const std::string& name);

protected:
    bool onInitDialog() override;
    void onOK() override;
    void onCancel() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void BuildTree();
    void FillList();
    void UpdateOkState();
    void UpdateDeleteButton();
    void EnterBlockMode(bool on);
    void OnBlockCheck();
    bool LoadBlockStocks(const std::string& block);
    void OnBlockChange();
    void OnBlockFocus();
    void ShowNotes();
    void OpenSettings();
    bool OfferKey(plat::Msg& msg);

    CAdvancedAlarmData* m_pCondition;
    plat::Window* m_pManager;
    StockUserInfo* m_pFirst;
    int m_nHighlight = -1;
    int m_nCurrentRow = -1;
    std::unique_ptr<SingleSelCondition> m_pSingle;
    std::unique_ptr<UnionSelCondition> m_pUnion;
    int m_nKind;
    std::string m_proposedName; // the name last proposed after a choice
    std::vector<StockUserInfo*> m_ayStock;
    std::string m_strBlock;
    std::string m_strBlockText;
    CExpTabCtrl m_tree;
    CEditEidolon m_params;
    plat::ListView m_list;
    plat::ImageList m_images;
};

} // namespace formula
