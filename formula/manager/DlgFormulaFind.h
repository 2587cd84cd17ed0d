// The formula find dialog: a keyword searched in the chosen parts of every formula on a worker
// of its own, the matches listed, and the owner asked to select the one the user activates.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/engine/FormulaFinder.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

namespace formula {

class CExpression;

inline constexpr uint32_t kDlgFormulaFindId = 7073;
inline constexpr int kIdFindAnimation = 7061;
inline constexpr int kIdFindKeyword = 7057;
inline constexpr int kIdFindList = 7062;
inline constexpr int kIdFindStatus = 7065;
inline constexpr int kIdFindSearch = 7055;
inline constexpr int kIdFindStop = 7059;
inline constexpr int kIdFindDescription = 1453;
inline constexpr int kIdFindWizard = 1455;
inline constexpr int kIdFindName = 7066;
inline constexpr int kIdFindSource = 1456;
inline constexpr int kIdFindNotes = 1454;
inline constexpr int kIdFindAll = 1457;
inline constexpr uint32_t kIdrFindAnimation = 7075;
inline constexpr const char* kFindNoKeyword = "请输入要查找的关键字，谢谢！";
inline constexpr const char* kFindNoScope = "请选择搜索范围，谢谢！";

// What the worker posts (to the dialog that started it).
inline constexpr plat::MsgId kMsgFindStatus = plat::WM_USER + 301;
inline constexpr plat::MsgId kMsgFindRow = plat::WM_USER + 302;
inline constexpr plat::MsgId kMsgFindDone = plat::WM_USER + 303;

// One match as the list shows it; the formula is looked up by its key when the row is used.
struct FormulaFindRow {
    std::string key;
    std::string name;
    std::string description;
    uint8_t kind = 0;
};

// The tree name of a formula kind ("" for other kinds).
const char* FindPlaceOfKind(int kind);

class CDlgFormulaFind : public COstBaseDialog {
public:
    // The scope boxes in the order of their flags.
    enum Scope { kScopeDescription, kScopeWizard, kScopeName, kScopeSource, kScopeNotes, kScopeAll, kScopes };

    CDlgFormulaFind(uint32_t kindFilter, plat::Window* owner);
    ~CDlgFormulaFind() override;

    // The match options of the scope flags (0 when none is set).
    uint16_t MatchOptions() const;
    void SetScope(Scope scope, bool on) { m_scope[scope] = on ? 1 : 0; }
    bool ScopeSet(Scope scope) const { return m_scope[scope] != 0; }
    // A click on a scope box, as the dialog handles it.
    void ToggleScope(Scope scope);
    // Starts a search with the keyword of the combo box; false when it did not start.
    bool StartSearch();
    void StopSearch() { m_run.store(false); }
    bool Searching() const { return m_searching; }
    // Activation of a row: the owner selects its formula; the dialog moves beside the owner.
    void ActivateRow(int row);
    // The formula of a row, looked up now (null when it is gone).
    CExpression* FormulaOfRow(int row) const;
    size_t RowCount() const { return m_rows.size(); }

protected:
    bool onInitDialog() override;
    void onDestroy() override;
    void onChar(uint32_t ch, uint32_t repeat, uint32_t flags) override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool preTranslateMessage(plat::Msg& msg) override;
    void onOK() override {}
    void onCancel() override;

private:
    void RefreshScopeBoxes();
    void Join();
    void SetSearching(bool on);
    void AddRow(const FormulaFindRow& row);

    std::array<int32_t, kScopes> m_scope{};
    uint32_t m_kindFilter = 0;
    plat::WindowId m_owner = 0;
    uint16_t m_options = 0;
    std::atomic<bool> m_run{false};
    bool m_searching = false;
    std::thread m_worker;
    // Each search's number rides on its messages: a stopped search's late ones are dropped.
    plat::WParam m_search = 0;
    std::vector<FormulaFindRow> m_rows;
};

} // namespace formula
