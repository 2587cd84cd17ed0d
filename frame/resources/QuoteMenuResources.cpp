#include "frame/resources/QuoteMenuResources.h"

#include "host/CommandIds.h"

namespace {


// A market pop-up holds its placeholder alone: the fill clears the pop-up first.
plat::MenuTemplateItem marketPopup(const char* text, std::uint32_t placeholder)
{
    return plat::menuPopup(text, {plat::menuItem(placeholder, text)});
}

} // namespace

plat::MenuTemplateItem QuoteMenuPopup()
{
    using plat::menuItem;
    using plat::menuPopup;
    // The entry texts are the ones the rebuild removes for a category without exchanges; no
    // separators, which a removal would leave standing side by side.
    return menuPopup(
        "报价(&Q)",
        {menuPopup("沪深股市", {menuItem(kCmdShSzQuotes, "沪深报价"), marketPopup("沪深分类", kCmdShSzClasses)}),
         menuPopup("沪深排名", {menuItem(kCmdShSzRanking, "无")}),
         menuPopup("香港股市", {menuItem(kCmdHkQuotes, "港股报价"), marketPopup("港股分类", kCmdHkClasses)}),
         menuPopup("港股综合排名", {menuItem(kCmdHkRanking, "无")}),
         menuPopup("国内期货", {menuItem(kCmdFuturesQuotes, "期货报价"), marketPopup("期货分类", kCmdFuturesClassMenu),
                                marketPopup("黄金分类", kCmdGoldClasses)}),
         menuItem(kCmdIndexFuturesQuotes, "股指期货"),
         menuPopup("国际市场", {menuItem(kCmdForeignQuotes, "外盘报价"), marketPopup("外盘分类", kCmdForeignClasses),
                                marketPopup("外期分类", kCmdOverseasFuturesClasses)}),
         menuPopup("外汇市场", {menuItem(kCmdForexQuotes, "外汇报价"), marketPopup("外汇分类", kCmdForexClasses)})});
}
