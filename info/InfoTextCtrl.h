// The text viewer of the info page: a read-only rich edit that takes the text answers to its
// page's requests and switches between screen and print colours.
#pragma once

#include "platform/controls/RichEdit.h"

#include <cstdint>
#include <utility>
#include <vector>

class CViewInfo;
struct CommEventRecord;
namespace plat {
class Dc;
struct PrintInfo;
}

// The settings entries the info windows are drawn with.
inline constexpr const char* kInfoBackColourName = "资讯背景颜色";
inline constexpr const char* kInfoTextColourName = "资讯前景颜色";
inline constexpr const char* kInfoFontName = "资讯浏览";

// Clears the viewer when wParam is the same value.
inline constexpr plat::MsgId kMsgInfoTextClear = 0x2B13;

class CInfoTextCtrl : public plat::RichEdit {
public:
    explicit CInfoTextCtrl(CViewInfo* page = nullptr)
        : m_pPage(page)
    {
    }
    bool Create(const plat::Rect& rect, plat::Window& parent, std::uint32_t style, std::uint32_t id);
    // Replaces the whole text and scrolls to the top.
    void SetText(const std::string& text);
    // 1: black text; 0: "F10前景颜色" of "system" (the info text colour by default). The font is
    // always "资讯浏览".
    void SetPrintTextColours(int flag);
    // 1: white; 0: "F10背景颜色" (the info background colour by default).
    void SetPrintBackground(int flag);
    void ApplyScreenColours();
    plat::Color GetTextColour() const { return m_crText; }
    plat::Color GetBackColour() const { return m_crBack; }

    // An answer to the page's request (kind 4, the current serial, the page as owner): 0x502
    // and 0x503 texts go to the page, a 0x502 index answer to its item list, a 0x504 text into
    // the viewer. False when the answer is not for this viewer.
    bool OnCommData(const CommEventRecord* record);

    // Its own menu: 复制 and 全选, at a screen point.
    void ShowContextMenu(int x, int y);
    // Printing as a rich-edit view: the text broken into pages of the printable rectangle
    // (the page count into the print information), one page drawn per call.
    void OnBeginPrinting(plat::Dc& dc, plat::PrintInfo& info);
    void OnPrint(plat::Dc& dc, plat::PrintInfo& info);
    void OnEndPrinting() { m_printPages.clear(); m_printLines.clear(); }
    int GetPrintPageCount() const { return int(m_printPages.size()); }

protected:
    plat::LParam onMessage(plat::MsgId msg, plat::WParam w, plat::LParam l) override;
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    CViewInfo* m_pPage = nullptr;
    plat::Color m_crText = 0;
    plat::Color m_crBack = 0xFFFFFF;
    // The lines of the printout and each page's first and past-last line.
    std::vector<std::string> m_printLines;
    std::vector<std::pair<int, int>> m_printPages;
};
