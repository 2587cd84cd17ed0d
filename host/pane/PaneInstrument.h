// What the page shows: its code record, its instrument and their list, the period, the market's
// trading hours and the frame that keeps the instruments.
#pragma once

#include <cstdint>
#include <vector>

struct StockUserInfo;
class CKtBaseMainFrame;
namespace formula {
struct FormulaParamInfo;
}

class PaneInstrument {
public:
    virtual formula::FormulaParamInfo* GetCurrentCode() = 0;
    virtual void SetCurrentCode(const formula::FormulaParamInfo* record) = 0;
    // Makes (or reuses) the pane of the record's kind and makes it current; always 0.
    virtual int CreateViewObjects(const formula::FormulaParamInfo* record, int create, int notifyFrame,
        int extra, int forceIntraday) = 0;
    virtual int GetPeriod() const = 0;
    // Gives the old period word AND 0xFF00.
    virtual int SetPeriod(int period) = 0;
    virtual StockUserInfo* GetCurrentStock(int flag = 0, int ignored = 0) = 0;
    virtual void SetCurrentStock(const StockUserInfo* stock) = 0;
    virtual StockUserInfo* StepCode(StockUserInfo* current, int next) = 0;
    virtual void FreeCodeList() = 0;
    // Created on first use; emptied when the current index is -1.
    virtual std::vector<StockUserInfo*>* GetCodeList() = 0;
    virtual int SetCodeList(
        const formula::FormulaParamInfo* record, std::vector<StockUserInfo*>* source, int index) = 0;
    virtual void OnStockChanged(const StockUserInfo* stock) = 0;
    virtual void SetCurrentBourse(int bourse) = 0;
    // The market class of the instrument an intraday chart shows: the page watches its trading day.
    virtual void SetMarketWord(std::uint16_t market) = 0;
    virtual void SetLinkedStock(const StockUserInfo* stock) = 0;
    virtual CKtBaseMainFrame* GetStockManager() const = 0;
    virtual const void* GetTradingHours(std::uint16_t market, std::uint32_t packedDate) = 0;

protected:
    ~PaneInstrument() = default;
};
