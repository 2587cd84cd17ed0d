// The full-page text main menu: numbered items of menu 26027 level by level, run from the keys.
#pragma once

#include "controls/OstMenu.h"
#include "host/CommandIds.h"
#include "view/core/KtBaseView.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class CDrawList;

// The header of a menu level: "columns;rows;style tags;title".
struct MenuLevelHeader {
    int columns = 0; // 0 or less: derived from the item count
    int rows = 0;
    std::uint32_t style = 0;
    std::string title;
};
// Parses a header; the title stays `previousTitle` when the rows or style token is missing and
// becomes three blanks when only the title is missing.
MenuLevelHeader ParseMenuLevelHeader(const std::string& text, const std::string& previousTitle);
// The list style bits of the tags found anywhere in the token, in any case.
std::uint32_t MenuStyleBits(const std::string& token);

// Runs an item's command text "kind;parameter": asks for an instrument or market where the kind
// wants one and sets the page up; 1 when a page was opened and set up.
int RunMenuCommand(const std::string& command);

class CViewMenuPage : public CKtBaseView {
public:
    CViewMenuPage();
    ~CViewMenuPage() override;

    // Cuts an item's text at its first "?" into the display text and the command text.
    static void SplitItemText(const std::string& text, std::string* display, std::string* command);

    // Own operations.
    virtual int ReservedMenuHook() { return 0; }
    // The page title of the view's child frame becomes "主菜单".
    virtual void SetFrameTitle(CViewMenuPage* view);

    void onInitialUpdate() override;
    void DrawView(plat::Dc* dc) override;
    // The list's keys first, then Enter, Esc and the scrolling keys; non-zero when used.
    int OnViewKey(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    int PassKeyToObjects(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override
    {
        return OnViewKey(ch, repeat, flags);
    }
    int OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnLButtonDown(std::uint32_t flags, int x, int y) override;
    void OnLButtonDblClk(std::uint32_t flags, int x, int y) override { CKtBaseView::OnLButtonDblClk(flags, x, y); }
    std::uint8_t* BuildRequest(StockUserInfo** stock, std::uint8_t serial, int* outLength, int type, int reserved,
        std::vector<std::uint8_t*>* buffers, std::vector<std::uint16_t>* lengths) override;
    // The list's scroll hook: mode 2 sets the scroll sizes, mode 1 lays the objects out again.
    void SetScrollSizes(int mode, int cx, int cy) override { OnScrollSizeHook(plat::Size{cx, cy}, mode); }
    void OnScrollSizeHook(plat::Size size, int mode);

    // Shows the level now attached with the item at `selection` current.
    void BuildLevel(int selection);
    // 1 when it acted, 0 when nothing is selected.
    int ActivateSelection();
    // 1 when it went up a level, 0 at the top.
    int LevelUp();
    // A command of 28464-28489: the default page gets it.
    void OpenMenuCommandFrame(std::uint32_t id);

    CDrawList* GetList() const { return m_pList.get(); }
    const std::string& GetLevelTitle() const { return m_strTitle; }
    const std::vector<unsigned>& GetLevelPath() const { return m_path; }
    const plat::Menu* GetLevelMenu() const { return m_pLevel; }

protected:
    bool onCommand(std::uint32_t id, std::uint32_t code, plat::WindowId from) override;

private:
    COstMenu m_root;
    plat::Menu* m_pLevel = nullptr; // the level shown, a part of the root menu
    std::vector<unsigned> m_path;
    std::string m_strTitle;
    std::unique_ptr<CDrawList> m_pList;
};
