// The tab strip of the multi-view info page: 快讯, 财经日历 and 悬浮看盘 (page codes 4096, 8192,
// 0x4000).
#pragma once

#include "view/views/TabMini.h"

class CTabMutiInfo : public CTabMini {
public:
    static constexpr std::uint32_t kStyleWord = 0x20020000;
    static constexpr const char* kStripName = "多视图资讯";
    static constexpr NewsPaneTab kTabs[3] = {{"快讯", 4096}, {"财经日历", 8192}, {"悬浮看盘", 0x4000}};

    CTabMutiInfo();
    explicit CTabMutiInfo(std::uint32_t style) : CTabMini(style) {}

    void AttachPage(plat::Window* owner, int keep) override;
    void OnTabSelected(int index) override;
    static std::string GetTabText(std::uint32_t code);
};
