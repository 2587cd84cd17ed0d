// The chart page of one instrument (K-line, intraday, star field, Gann): the chart objects the
// page framework builds, plus one bottom tab strip per view kind.
#pragma once

#include "view/ViewCutPage.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class COstCoolTab;
namespace formula {
struct DragDataInfo;
}

class CViewQuote : public CViewCutPage {
public:
    CViewQuote();
    ~CViewQuote() override;

    // The strip of the current kind, every other strip hidden; null when the kind has none.
    COstCoolTab* GetTabCtrl() override;
    // Hides and disables every strip but keep (null keeps none), with their second strips.
    void HideOtherTabStrips(COstCoolTab* keep);
    // Makes or refreshes the strip of the current kind and shows it when it has tabs.
    COstCoolTab* UpdateTabStrip() override;
    // A confirmed keyboard lookup (kind 4096): F9 with the lookup marker when the record's
    // market kind is the view's, else 4096 so that the frame opens a page of that market.
    int OnLookupResult(int kind, const formula::DragDataInfo* record) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override;
    int onCreate() override;
    // Sends the message to the view window itself.
    virtual plat::LParam SendToContent(plat::MsgId msg, plat::WParam w, plat::LParam l);
    // Hands the quick-info bar of the child frame the view's stock and code record.
    virtual void RefreshInfoBar(int ignored);

    // The strips made so far, by kind (tests and the layout read them).
    COstCoolTab* FindTabStrip(int kind) const;
    std::size_t GetTabStripCount() const { return m_tabs.size(); }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    std::unordered_map<std::uint16_t, std::unique_ptr<COstCoolTab>> m_tabs;
    // The second strips attached to the K-line strips; the strips only link them.
    std::vector<std::unique_ptr<COstCoolTab>> m_subStrips;
    std::int32_t m_nLastCategory = 0;
    COstCoolTab* m_pLastStrip = nullptr;
};

// Registers the quote page view with the class registry (the default template makes it).
void RegisterQuoteViewClass();
