// The formula and template tabs of a page's bottom tab strip: filled from the profile, a menu,
// the global formula list and the template file, and what a click on each kind of tab does.
#pragma once

#include "platform/ui/Messages.h"

#include <cstdint>
#include <string>
#include <vector>

class CViewCutPage;
class COstCoolTab;
struct StockUserInfo;
namespace formula {
class CExpression;
}

// Setting/FilterMenu.cfg of the user data.
std::string GetFilterMenuPath();

class FormulaTabStrip {
public:
    explicit FormulaTabStrip(CViewCutPage& page) : m_page(page) {}
    FormulaTabStrip(const FormulaTabStrip&) = delete;
    FormulaTabStrip& operator=(const FormulaTabStrip&) = delete;

    // Tab kinds: what a click on a formula or template tab does.
    static constexpr int kTabStockFormula = -8;
    static constexpr int kTabSaveTemplate = -7;
    static constexpr int kTabTemplate = -6;
    static constexpr int kTabGroupHide = -5;
    static constexpr int kTabGroupShow = -4;
    static constexpr int kTabFormula = -3;
    static constexpr int kTabCommand = -2;
    // The template groups of technical and intraday pages in the template file.
    static constexpr const char* kTechTemplateGroup = "技术-Tab公式分组";
    static constexpr const char* kIntradayTemplateGroup = "分时-Tab公式分组";

    // Appends a tab (selected when asked); 0 without a strip (null: the page's own).
    int AddTab(const std::string& title, std::intptr_t data, int kind, bool select, std::uint32_t style,
        COstCoolTab* strip);
    // Builders: -1 when the menu or list gave nothing, else whether it had items.
    int AddFromMenu(std::uint32_t menuId, COstCoolTab* strip, const StockUserInfo* stock);
    int FillDay(COstCoolTab* strip, int clear, const StockUserInfo* stock);
    int FillMinute(COstCoolTab* strip, int clear, const StockUserInfo* stock);
    // 1 when the group has keys.
    int FillTemplates(const std::string& group, COstCoolTab* strip, int clear, const StockUserInfo* stock);
    int ReloadTemplates(const std::string& group, COstCoolTab* strip, const StockUserInfo* stock);
    // "BCGM_ONCHANGE_ACTIVE_TAB" and "BCGM_ONRBUP_ACTIVE_TAB" of the strip; 0.
    int OnChangeActiveTab(plat::WParam w, plat::LParam l);
    int OnRButtonUp(plat::WParam w, plat::LParam l);
    // Those two messages as the page hears them; false for any other message.
    bool RouteMessage(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result);
    // The template applied last (its tab is selected again when the strip is filled).
    const std::string& LastTemplate() const { return m_lastTemplate; }

private:
    int AddFromList(const std::string& list, COstCoolTab* strip, const StockUserInfo* stock);
    int AddFormulas(const std::vector<formula::CExpression*>& formulas, COstCoolTab* strip);
    int AddStockFormulas(COstCoolTab* strip, const StockUserInfo* stock);
    // 1 technical, 2 intraday, 0 other pages (by the first word of the current code record).
    int Family();
    COstCoolTab* StripOr(COstCoolTab* strip);
    void ApplyTemplate(const std::string& title);
    // The template tabs of the group; finish adds "另存模板" and re-applies the last template.
    int AddTemplates(const std::string& group, COstCoolTab* strip, bool finish);
    void SaveTemplate();

    CViewCutPage& m_page;
    std::string m_lastTemplate;
};
