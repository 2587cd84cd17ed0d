#include "view/core/MarketPageName.h"

#include "view/core/PageInfo.h"
#include "view/core/PageOpenServices.h"
#include "view/pagefile/KtPageInfoSetting.h"

int EnsureMarketPage(const CodeInfo* code, int pageKind, std::string& name)
{
    const int result = GetMarketPageName(code, pageKind, name);
    if (result != 1) return result;
    PageInfo info;
    info.m_strName = name;
    if (GetPageInfoSetting().IsPageNameUsed(&info) == 0) GetPageOpenServices().OfferNewPage(name);
    return result;
}

int FindMarketPage(const CodeInfo* code, int pageKind, std::string& name)
{
    std::string found;
    if (GetMarketPageName(code, pageKind, found) != 1) return 0;
    PageInfo info;
    info.m_strName = found;
    if (GetPageInfoSetting().IsPageNameUsed(&info) == 0) return 0;
    name = found;
    return 1;
}
