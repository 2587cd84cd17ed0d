// The page's information action: the address of an instrument's text from F10.cfg, shown in
// the information page.
#include "view/ViewCutPage.h"
#include "view/core/PageKeyActions.h"

#include "common/FolderBuilder.h"
#include "common/UrlText.h"
#include "common/settings/IniFile.h"
#include "common/instruments/BourseRegistry.h"
#include "common/instruments/StockUserInfo.h"
#include "host/CommandIds.h"
#include "info/ViewInfo.h"
#include "platform/base/Text.h"
#include "host/PageKinds.h"
#include "view/PageFrame.h"
#include "view/core/PageOpenServices.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>

namespace {

constexpr int kInfoAddressFolder = 4;
constexpr const char* kInfoAddressFile = "F10.cfg";
constexpr std::size_t kInfoCodeChars = 6;

struct InfoAddressFile {
    std::string path;
    std::string Read(const char* section, const std::string& key) const
    {
        return IniReadString(section, key, {}, path);
    }
};

// A host name or address with an optional port; anything else could change where the
// address goes (a user part, a path, a second host).
bool InfoHostIsPlain(const std::string& host)
{
    return std::all_of(host.begin(), host.end(), [](unsigned char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '-' || c == ':';
    });
}

std::string InfoFirstKey(int market)
{
    const int category = market & 0xF000;
    const int exchange = market & 0x0F00;
    const int cls = market & 0xFFF0;
    if (category == 0x8000) return "外汇";
    if (category == 0x4000) return "期货";
    if (exchange == 0x100 || (exchange == 0x200 && cls != 0x5210)) return "国际指数";
    if (exchange == 0x900 || exchange == 0xC00 || exchange == 0x600 || exchange == 0xA00) return "黄金";
    return "外盘";
}

// The second element: a literal file name or the value of a key of [parth2].
std::string InfoSecond(const InfoAddressFile& file, const std::string& first, int market, const std::string& code)
{
    const int exchange = market & 0x0F00;
    const int group = market & 0xFF00;
    const int cls = market & 0xFFF0;
    auto key = [&](const char* name) { return file.Read("parth2", name); };
    if (first == "WH") {
        if (group == 0x8400) return "gjhl.txt";
        if (group == 0x8700) return "rmb.txt";
        if (group == 0x8800) return "zanwu.txt";
        if (group == 0x8100) return key("直盘");
        if (group == 0x8200) return key("交叉盘");
        return "WH.txt";
    }
    if (first == "QH") {
        if (exchange == 0x100) return key("大连市场");
        if (exchange == 0x200) return key("上海市场");
        if (exchange == 0x300) return key("郑州市场");
        if (cls == 0x4510) return key("股指期货");
        return key("国债期货");
    }
    if (first == "ZS") return code + ".txt";
    if (first == "HJ") {
        if (exchange == 0x900) return key("上海黄金");
        if (exchange == 0xC00) return key("国际黄金");
        if (exchange == 0x600) return key(cls == 0x5610 ? "建行" : cls == 0x5620 ? "农行" : "纸黄金");
        return key("天通银");
    }
    switch (exchange) {
    case 0x200: return key("伦敦金属交易所");
    case 0x300:
        if (cls == 0x5310 || cls == 0x5320) return key("国际欧美债");
        if (cls == 0x5350) return key("芝加哥CBOE");
        if (cls == 0x5360) return key("芝加哥CME");
        if (cls == 0x5380) return key("上海能源");
        return key("芝加哥商品期货交易所");
    case 0x400: return key("纽约商业交易所");
    case 0x500: return key("纽约商品交易所");
    case 0x800: return key("纽约期货交易所");
    case 0x700: return key("伦敦洲际交易所");
    case 0xE00: return key("新加坡SGX");
    default: break;
    }
    if (cls == 0x5DD0 || cls == 0x5DE0) return key("东京TOCOM");
    return key("香港HKEx");
}

bool InfoIsOneOf(const std::string& text, std::initializer_list<std::string_view> list)
{
    return std::find(list.begin(), list.end(), text) != list.end();
}

std::string InfoFuturesFile(const std::string& code)
{
    const std::size_t head = code.size() == 5 ? 1 : 2;
    const bool first = code.size() >= head + 2 && code.compare(head, 2, "00") == 0;
    return code.substr(0, head) + (first ? "1.txt" : "2.txt");
}

std::string InfoThird(const std::string& first, const std::string& second, const std::string& code)
{
    if (first == "QH") return InfoFuturesFile(code);
    if (first == "HJ") {
        if (second == "PGOLD") {
            if (InfoIsOneOf(code, {"ZAUUSD", "ZAUCNY", "ZAGUSD", "ZAPUSD", "ZAPCNY", "ZAGCNY", "ZPDUSD", "ZPDCNY"}))
                return "ZHJ.txt";
            if (InfoIsOneOf(code, {"IUSJPY", "IGBPUS", "IUSHKD", "IUSCHF", "IUSSGD", "IUSSEK", "IUSNOK", "IUSCAD",
                                      "IAUDUS", "IEURUS", "INZDUS"}))
                return "WH.txt";
            if (InfoIsOneOf(code, {"IEUR", "IGBP", "IAUD", "ICAD", "ICHF", "INZD", "ISGD", "IJPY", "INOK", "ISEK"}))
                return "ZHWH.txt";
            if (InfoIsOneOf(code, {"CNYWT", "CNYBR", "USWT", "USBR", "CNYGAS", "USGAS"})) return "NY.txt";
            return {};
        }
        if (second == "SGE" || second == "WGJS") {
            std::string plain = code;
            plain.erase(std::remove(plain.begin(), plain.end(), '+'), plain.end());
            return plain + ".txt";
        }
        if (second == "JHGOLD") return "JHGJS.txt";
        if (second == "NHGOLD") return "NHGJS.txt";
        return "TJ.txt";
    }
    if (first == "WP") {
        if (InfoIsOneOf(second, {"CBOT", "COMEX", "HKEX", "ICE", "NYBOT", "NYMEX", "SGX", "TOCOM"}))
            return code.substr(0, 2) + ".txt";
        if (second == "LME") return code + ".txt";
        return second + ".txt";
    }
    if (first == "WH") {
        if (second == "XNHB") return second + ".txt";
        if (second == "ZP") return code + ".txt";
        if (second == "JXP") return "WH.txt";
    }
    return {};
}

// A path element as the server always got it: its GBK bytes, percent-encoded.
std::string InfoPathElement(const std::string& element) { return UrlEncodeComponent(plat::toGbk(element)); }

} // namespace

namespace {

// The instrument the information address is built for: the frame's active page's, or the
// centre's of a page with a left view.
StockUserInfo* InfoAddressStock(PageFrame* frame)
{
    CViewCutPage* active = frame ? frame->GetActivePage() : nullptr;
    if (!active) return nullptr;
    StockUserInfo* stock = active->GetCurrentStock(0);
    if (auto* left = dynamic_cast<CViewCutPage*>(active->Composite().Left()); left && left->Composite().OwnerCenter())
        stock = left->Composite().OwnerCenter()->GetCurrentStock(0);
    return stock;
}

} // namespace

std::string PageKeyActions::BuildInfoAddress()
{
    StockUserInfo* stock = InfoAddressStock(m_page.GetPageFrame());
    if (!stock) return {};
    const int market = stock->key.market;
    const std::string code(stock->key.code, strnlen(stock->key.code, std::min(kInfoCodeChars, sizeof stock->key.code)));

    const InfoAddressFile file{GetUserDataPath(kInfoAddressFolder) + kInfoAddressFile};
    const std::string host = file.Read("IP", "ip");
    if (!InfoHostIsPlain(host)) return {};
    std::string address = "http://" + host;
    const std::string first = file.Read("parth1", InfoFirstKey(market));
    if (first.empty()) return address;
    address += "/" + InfoPathElement(first);
    const std::string second = InfoSecond(file, first, market, code);
    if (second.empty()) return address;
    address += "/" + InfoPathElement(second);
    const std::string third = InfoThird(first, second, code);
    if (!third.empty()) address += "/" + InfoPathElement(third);
    return address;
}

int PageKeyActions::OnKeyStockInfo(plat::Window* target)
{
    Log(10, {});
    const std::string address = BuildInfoAddress();
    if (address.empty()) return kKeyHandled;
    PageFrame* info = GetPageOpenServices().OpenPageFrame(kPageTypeInfo, true);
    if (!info) return kKeyHandled;
    CViewInfo* view = dynamic_cast<CViewInfo*>(static_cast<plat::Window*>(info->GetActivePage()));
    if (!view)
        for (plat::Window* child : info->AsWindow()->children())
            if ((view = dynamic_cast<CViewInfo*>(child))) break;
    if (!view) return kKeyHandled;
    StockUserInfo* stock = InfoAddressStock(m_page.GetPageFrame());
    if (stock && IndexCodeCarriedByAShare(stock->key))
        view->ShowNoInfo();
    else
        view->LoadText(address);
    // The page then names the instrument it shows (its profile links and the state read it).
    if (stock) view->SetPageCode(view->GetFirstInt(), view->GetPageKind(), stock->key);
    return kKeyHandled;
}
