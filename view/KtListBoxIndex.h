// The owner-drawn list of information titles that the tab strip shows in list mode: a private
// copy of each entry's record, the information colours and font, a double-click that tells the
// tab strip's owner which entry was chosen.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "common/InfoIndexFile.h"
#include "host/Messages.h"
#include "platform/controls/ListBox.h"
#include "platform/controls/OwnerDraw.h"

class CKtListBoxIndex : public plat::ListBox {
public:
    // The tab strip creates the list with this id, as a visible child with both scroll bars.
    static constexpr std::uint32_t kControlId = 1001;
    static constexpr std::uint32_t kStyle = plat::WS_CHILD | plat::WS_VISIBLE | plat::WS_VSCROLL |
                                            plat::WS_HSCROLL | plat::LBS_OWNERDRAWFIXED |
                                            plat::LBS_NOINTEGRALHEIGHT;
    // lParam of the double-click message: -1 and the tab strip.
    using ChangeTabInfo = std::pair<int, plat::Window*>;

    CKtListBoxIndex() = default;
    ~CKtListBoxIndex() override;

    bool Create(std::uint32_t style, const plat::Rect& rect, plat::Window& parent, std::uint32_t id);
    // Appends a row holding a copy of the whole record; the row index.
    int AddItem(const InfoIndex& record);
    // Empties the rows and frees every copy.
    void RemoveAll();
    const InfoIndex* GetRecord(int row) const;
    int GetRecordCount() const { return static_cast<int>(m_ayInfo.size()); }

protected:
    bool onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result) override;
    bool onEraseBkgnd(plat::Dc& dc) override;
    void onLButtonDblClk(std::uint32_t flags, plat::Point p) override;
    void onKeyDown(std::uint32_t vk, std::uint32_t repeat, std::uint32_t flags) override;
    bool preTranslateMessage(plat::Msg& msg) override;

private:
    void MeasureItem(plat::MeasureItemStruct& mis);
    void DrawItem(const plat::DrawItemStruct& dis);
    bool SwallowsKey(std::uint32_t vk) const;

    std::vector<std::unique_ptr<InfoIndex>> m_ayInfo;
};
