// The futures calculator's varieties with their rates, and the user's profit and loss settings,
// kept in Setting/FuturesCalc.ini.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

inline constexpr const char* kFuturesCalcFile = "FuturesCalc.ini";

// The rates of one kind of contract.
struct CFSItem {
    std::string name;          // the key in the file; unique in the list
    float marginRate = 0;      // percent of the contract value
    float fee = 0;             // per mille of the turnover (feeKind 0) or yuan per hand (1)
    float t0Fee = 0;           // kept as read, used in no computation
    float unitsPerHand = 0;
    std::uint8_t feeKind = 0;
    std::uint8_t t0FeeKind = 0;
};

class CFuturesCalcConfig {
public:
    // Setting/FuturesCalc.ini, loaded at once.
    CFuturesCalcConfig();
    // The file at path (tests).
    explicit CFuturesCalcConfig(std::string path);
    // Saves (whatever changed) and frees the varieties.
    ~CFuturesCalcConfig();
    CFuturesCalcConfig(const CFuturesCalcConfig&) = delete;
    CFuturesCalcConfig& operator=(const CFuturesCalcConfig&) = delete;

    void Load();
    // Rewrites the file whole, atomically, varieties in list order; false when it could not be
    // written (the old file then stays).
    bool Save() const;

    int GetCount() const { return int(m_items.size()); }
    CFSItem* GetItem(int index) const;
    CFSItem* FindItem(const std::string& name) const;
    bool HasName(const std::string& name) const { return FindItem(name) != nullptr; }
    // The new index; -1 for a null item.
    int AddItem(std::unique_ptr<CFSItem> item);
    void RemoveItem(int index);
    void RemoveAll() { m_items.clear(); }

    float GetMinProfit() const { return m_fMinProfit; }
    float GetMaxLoss() const { return m_fMaxLoss; }
    int GetType() const { return m_nType; }
    int GetMarket() const { return m_nMarket; }
    int GetT0() const { return m_nT0; }
    void SetMinProfit(float v) { m_fMinProfit = v; }
    void SetMaxLoss(float v) { m_fMaxLoss = v; }
    void SetType(int v) { m_nType = v; }
    void SetT0(int v) { m_nT0 = v; }
    const std::string& GetPath() const { return m_strPath; }

private:
    std::string m_strPath;
    std::vector<std::unique_ptr<CFSItem>> m_items;
    float m_fMinProfit = 0;  // percent of the open price
    float m_fMaxLoss = 0;    // percent of the open price
    int m_nType = 0;         // 0 long, 1 short
    int m_nMarket = 0;       // the variety selected when the list is filled
    int m_nT0 = 0;
};
