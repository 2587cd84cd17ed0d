#include "dialogs/tools/StockRangeList.h"

#include "host/Messages.h"
#include "common/ValueFormat.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/KtBourseInfo.h"
#include "common/instruments/MarketClass.h"
#include "host/WorkspaceFrames.h"
#include "platform/ui/Messages.h"

void StockRangeList::Clear()
{
    m_view.clear();
    m_owned.clear();
}

void StockRangeList::Append(const std::string& name, int id)
{
    auto entry = std::make_unique<formula::StockArea>();
    entry->name = name;
    entry->id = id;
    m_view.push_back(entry.get());
    m_owned.push_back(std::move(entry));
}

void StockRangeList::AppendCopies(const std::vector<formula::StockArea*>& entries)
{
    for (const formula::StockArea* e : entries)
        if (e) Append(e->name, e->id);
}

std::string StockRangeList::Names() const
{
    std::string text;
    for (const formula::StockArea* e : m_view) text += (text.empty() ? "" : ",") + e->name;
    return text;
}

void StockRangeList::NameMarketEntries()
{
    for (formula::StockArea* e : m_view) {
        if (e->id == -1) continue;
        std::string name;
        GetExchangeName(name, std::uint16_t(e->id));
        if (name.empty()) GetExchangeName(name, std::uint16_t(MarketClassOf(e->id)));
        if (name.empty()) name = RangeNameOfWord(std::uint16_t(e->id));
        // A market no exchange name covers: its table's name.
        if (name.empty())
            if (const CKtBourseInfo* table = FindBourseOfMarket(e->id)) name = table->record().name;
        e->name = name;
    }
}

void ShowStockRangeChooser(plat::Window* dialog)
{
    constexpr plat::WParam kRangeChooser = 2;
    WorkspaceSendToFrame(plat::registerMessage(kMsgCompileData), kRangeChooser, reinterpret_cast<plat::LParam>(dialog));
}
