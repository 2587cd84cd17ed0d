#include "dialogs/DlgIndexUserDef.h"

#include "app/mainframe/IndexStrip.h"
#include "common/instruments/StockLookup.h"

void CDlgIndexUserDef::LoadLists(const CIndexStrip& strip)
{
    for (int slot = 0; slot < kSlots; ++slot) {
        m_lists[slot].clear();
        for (int page = 0; page < kIndexPages; ++page) {
            const IndexStripEntry& e = strip.Entry(slot, page);
            if (e.HasInstrument() && int(m_lists[slot].size()) < kListLimit) m_lists[slot].push_back(e.info.key);
        }
    }
}

void CDlgIndexUserDef::ApplyLists(CIndexStrip& strip) const
{
    for (int slot = 0; slot < kSlots; ++slot) {
        const std::vector<CodeInfo>& list = m_lists[slot];
        for (int page = 0; page < kIndexPages; ++page) {
            IndexStripEntry& e = strip.Entry(slot, page);
            e.info.Clear();
            e.quote.fill(0);
            if (page >= int(list.size())) continue;
            if (const StockUserInfo* s = FindStockByCodeInfo(&list[page], false))
                e.info.CopyFrom(s);
            else
                e.info.key = list[page];
        }
    }
}
