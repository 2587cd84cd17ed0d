#include "view/core/LinkedViewData.h"

#include "chart/objects/KtDrawObj.h"
#include "common/instruments/MarketWord.h"
#include "common/instruments/StockUserInfo.h"

#include <algorithm>
#include <cstring>

CreatedDrawObjInfo::CreatedDrawObjInfo() = default;
CreatedDrawObjInfo::~CreatedDrawObjInfo() = default;

formula::FormulaParamInfo* CreatedDrawObjInfo::GetCodeRecord()
{
    if (!IsIndexMarket(record.market) && stock) {
        record.market = stock->key.market;
        std::memcpy(record.code, stock->key.code, sizeof record.code);
    }
    return &record;
}

LinkedViewData::LinkedViewData() = default;
LinkedViewData::~LinkedViewData() = default;

CreatedDrawObjInfo* LinkedViewData::Find(
    CreatedObjectArray* array, const CKtDrawObj* pane, const formula::FormulaParamInfo* record)
{
    if (!array) return nullptr;
    for (auto& info : *array) {
        if (pane && info->pane == pane) return info.get();
        if (record && std::memcmp(&info->record, record, sizeof *record) == 0) return info.get();
    }
    if (m_linkedRecords && m_linkedRecords != array) return Find(m_linkedRecords, pane, record);
    return nullptr;
}

CreatedDrawObjInfo* LinkedViewData::Remove(CreatedObjectArray* array, const CKtDrawObj* pane,
    std::unique_ptr<CreatedDrawObjInfo>* out, int how)
{
    if (!array) return nullptr;
    const auto it = std::find_if(
        array->begin(), array->end(), [pane](const auto& info) { return info->pane == pane; });
    if (it != array->end()) {
        const std::size_t i = std::size_t(it - array->begin());
        const std::size_t n = array->size();
        const bool removable = how == 2 || (how == 0 && i + 1 < n) || (how == 1 && i > 0);
        if (removable) {
            std::unique_ptr<CreatedDrawObjInfo> removed = std::move(*it);
            array->erase(it);
            CreatedDrawObjInfo* result = how == 2 ? removed.get()
                : how == 0                        ? (*array)[i].get()
                                                  : (*array)[i - 1].get();
            if (out) *out = std::move(removed);
            return result;
        }
    }
    if (m_linkedRecords && m_linkedRecords != array) return Remove(m_linkedRecords, pane, out, how);
    return nullptr;
}

CreatedDrawObjInfo* LinkedViewData::Add(CKtDrawObj* pane, const formula::FormulaParamInfo& record,
    StockUserInfo* stock, std::unique_ptr<CKtDrawObj> owned)
{
    auto info = std::make_unique<CreatedDrawObjInfo>();
    info->pane = owned ? owned.get() : pane;
    info->record = record;
    info->stock = stock;
    info->owned = std::move(owned);
    m_records.push_back(std::move(info));
    return m_records.back().get();
}

std::vector<std::uint8_t>* LinkedViewData::AllocDataBlock(std::size_t size)
{
    m_dataBlock = std::make_unique<std::vector<std::uint8_t>>(size);
    return m_dataBlock.get();
}

void LinkedViewData::LinkTo(LinkedViewData& other)
{
    m_linkedRecords = &other.m_records;
    m_linkedDataBlock = other.m_dataBlock.get();
}
