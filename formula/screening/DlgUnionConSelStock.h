// The combined-condition editor "条件组合": names a combined condition and builds its groups and
// conditions; condition screening keeps what it returns among its formulas.
#pragma once

#include "controls/OstBaseDialog.h"
#include "formula/data/UnionSelCondition.h"
#include "formula/screening/UnionTree.h"

#include <cstdint>
#include <memory>

namespace formula {

inline constexpr uint32_t kDlgUnionConSelStockId = 385;
inline constexpr int kIdUnionConName = 1321;
inline constexpr int kIdUnionConTree = 1802;
inline constexpr int kIdUnionConAll = 1301;
inline constexpr int kIdUnionConAny = 1302;
inline constexpr int kIdUnionConModify = 1073;
inline constexpr int kIdUnionConAdd = 1069;
inline constexpr int kIdUnionConDelete = 1016;
inline constexpr int kIdUnionConFirstDay = 1019;
inline constexpr int kIdUnionConLastDay = 1020;
inline constexpr int kIdUnionConNewPeriod = 1797;
inline constexpr int kIdUnionConResetPeriod = 1798;
inline constexpr int kIdUnionConMarker = 7014;
inline constexpr int kIdUnionConToggle = 1156;

class CDlgUnionConSelStock : public COstBaseDialog {
public:
    explicit CDlgUnionConSelStock(plat::Window* parent);
    ~CDlgUnionConSelStock() override;

    // Before the run: the condition to edit, or with isNew a fresh one the dialog makes. The
    // dialog works on a copy, which replaces the given condition only on OK, so a cancelled run
    // leaves it as it was.
    void SetUnion(UnionSelCondition* condition, bool isNew);
    // After OK with the new-condition flag: the condition made, for the caller to keep.
    std::unique_ptr<UnionSelCondition> TakeNewUnion() { return std::move(m_made); }
    // The copy the dialog edits.
    UnionSelCondition& Edited() { return m_edit; }
    CUnionTree& ConditionTree() { return m_tree; }

protected:
    bool onInitDialog() override;
    void onOK() override;
    bool onCommand(uint32_t id, uint32_t code, plat::WindowId from) override;
    bool onNotify(plat::WParam w, plat::NotifyHeader* header, plat::LParam* result) override;

private:
    void OnAdd();
    void OnDelete();
    void OnJoin(uint8_t join);
    void OnSelectionChanged();
    void Collapse();

    UnionSelCondition* m_pUnion = nullptr;
    bool m_bNewCondition = false;
    UnionSelCondition m_edit;
    std::unique_ptr<UnionSelCondition> m_made;
    CUnionTree m_tree;
};

} // namespace formula
