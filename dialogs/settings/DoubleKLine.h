// "双K线对比": the current instrument and a second one picked by the user, compared on the
// page of view type 30058 in the caller's period, with the panes of the stored combination
// "双K线对比". The object lives for one command and has no window.
#pragma once

#include <vector>

struct StockUserInfo;

class CDoubleKLine {
public:
    CDoubleKLine() = default;
    virtual ~CDoubleKLine() = default;

    // Copies a code list that is given and not empty.
    void SetCodeList(const std::vector<StockUserInfo*>* codes);
    void Run();
    void TakeCurrentInstrument();
    void PickSecondInstrument();

    int m_nPeriod = 6;
    std::vector<StockUserInfo*> m_ayCodes;
    StockUserInfo* m_pStock1 = nullptr;
    StockUserInfo* m_pStock2 = nullptr;
};

// Registers "CDoubleKLine" (command 30078) in the dialog opener table: the period and code list
// come from the active page.
void RegisterDoubleKLineOpener();
