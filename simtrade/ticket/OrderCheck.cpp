#include "simtrade/ticket/OrderCheck.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>

#include "simtrade/ExchangeData.h"
#include "simtrade/request/DownloadFileCtrl.h"
#include "simtrade/request/ExchangeRequests.h"

#include "platform/base/Text.h"
#include "platform/ui/Messages.h"

namespace order_check_detail {

constexpr double kTiny = 0.000001;

std::string Join(std::initializer_list<std::string> fields)
{
    std::string out;
    for (const std::string& f : fields) {
        if (!out.empty()) out += '|';
        out += f;
    }
    return out;
}

bool AllDigits(const std::string& text)
{
    if (text.empty()) return false;
    for (char c : text)
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

bool IsDigitKey(std::uint32_t vk)
{
    return (vk >= '0' && vk <= '9') || (vk >= plat::VK_NUMPAD0 && vk <= plat::VK_NUMPAD9);
}

bool IsEditingKey(std::uint32_t vk)
{
    return vk == plat::VK_BACK || vk == plat::VK_DELETE || (vk >= plat::VK_LEFT && vk <= plat::VK_DOWN);
}

// The prefix and the Error section's text of a reply value, or the value itself without one.
std::string ReplyFailureText(const char* prefix, int value, const ExchangeData& data)
{
    const std::string text = data.ErrorText(value);
    return prefix + (text.empty() ? std::to_string(value) : text);
}

// A limit with the instrument's decimals; a negative one shows as 0.
std::string LimitText(const char* sign, double value, int decimals)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%.*f", sign, decimals, value < 0 ? 0.0 : value);
    return buf;
}

} // namespace order_check_detail

using namespace order_check_detail;

bool IsPriceText(const std::string& text)
{
    if (text.empty() || text.front() == '.' || text.back() == '.') return false;
    int points = 0;
    for (char c : text) {
        if (c == '.')
            ++points;
        else if (!std::isdigit(static_cast<unsigned char>(c)))
            return false;
    }
    return points <= 1;
}

OrderCheck CheckOrder(const OrderInput& in, const OrderParam& param, const ExchangeData& data)
{
    const CodeItem* item = FindCodeByName(data.instruments, in.instrumentName);
    if (!item) return {"指定交易品种不符合条件！", {}};
    const double p = std::atof(in.price.c_str());
    if (!IsPriceText(in.price) || p < kTiny) return {"指定交易价格不符合条件！", {}};
    if (!IsPriceText(in.stopLoss)) return {"止损价格不符合条件！", {}};
    if (!IsPriceText(in.takeProfit)) return {"止盈价格不符合条件！", {}};
    if (!AllDigits(in.lots) || std::atoll(in.lots.c_str()) == 0) return {"交易手数必须为正整数！", {}};

    const double d = item->stopDistance, s = item->spread;
    const double sl = std::atof(in.stopLoss.c_str()), tp = std::atof(in.takeProfit.c_str());
    const bool checkSl = sl > kTiny, checkTp = tp > kTiny;
    const std::string side = std::to_string(in.side);
    const std::string& account = data.account;
    const std::string& token = data.loginToken;
    if (in.typeText == "市价建仓")
        return {{}, Join({kOrderKindNames[0], item->name, in.lots, in.price, side, account, token})};
    if (in.typeText == "市价平仓") {
        if (std::atoll(in.lots.c_str()) > std::atoll(param.lots.c_str())) return {"平仓手数不符合条件！", {}};
        return {{}, Join({kOrderKindNames[1], item->name, in.lots, in.price, side, param.orderId, account, token})};
    }
    if (in.typeText == "指价建仓") {
        if (item->sellPrice - d < p && p < item->buyPrice + d) return {"指定价格不符合条件！", {}};
        const bool slBad = in.side == 0 ? !(sl < p - d - s) : !(sl > p + d + s);
        const bool tpBad = in.side == 0 ? !(tp > p + d - s) : !(tp < p - d + s);
        if (checkSl && slBad) return {"止损价格不符合条件！", {}};
        if (checkTp && tpBad) return {"止盈价格不符合条件！", {}};
        return {{}, Join({kOrderKindNames[2], item->name, in.lots, in.price, side, in.stopLoss, in.takeProfit, account, token})};
    }
    if (in.typeText == "指价平仓") {
        // The radio shows the closing deal's direction; the limits belong to the position's side.
        const bool buyPosition = param.side == 0;
        const bool slBad = buyPosition ? !(sl < p - d) : !(sl > p + d);
        const bool tpBad = buyPosition ? !(tp > p + d) : !(tp < p - d);
        if (checkSl && slBad) return {"止损价格不符合条件！", {}};
        if (checkTp && tpBad) return {"止盈价格不符合条件！", {}};
        return {{}, Join({kOrderKindNames[3], item->name, in.lots, in.price, side, in.stopLoss, in.takeProfit,
                          param.orderId, account, token})};
    }
    if (in.typeText == "撤销委托单")
        return {{}, Join({kOrderKindNames[4], item->name, in.lots, in.price, side, param.orderId, account, token})};
    return {"订单类型有误，请重新输入！", {}};
}

std::string OrderLogLine(const std::string& payload)
{
    const std::size_t bar = payload.rfind('|');
    return "Request: " + (bar == std::string::npos ? payload : payload.substr(0, bar));
}

std::string OrderSuccessText(const OrderParam& param)
{
    const int kind = param.kind >= 0 && param.kind < 5 ? param.kind : 0;
    if (param.orderId == "0") return std::string("新订单 ") + kOrderKindNames[kind] + "    成功！";
    return "订单" + param.orderId + " " + kOrderKindNames[kind] + "    成功！";
}

std::string OrderFailureText(int value, const ExchangeData& data) { return ReplyFailureText("提交失败:", value, data); }

std::string PasswordFailureText(int value, const ExchangeData& data)
{
    return ReplyFailureText("密码修改失败:", value, data);
}

std::string CheckNewPassword(const std::string& newPassword, const std::string& confirmation)
{
    if (newPassword.empty() || confirmation.empty()) return "请完成两次新密码的输入！";
    if (newPassword != confirmation) return "两次新密码不一致，请重新输入！";
    // Counted in the bytes it is sent as.
    const std::size_t bytes = plat::gbkLength(newPassword);
    if (bytes < 6 || bytes > 16) return "请输入6-16位字母或数字！";
    return {};
}

bool OrderSubmission::Begin()
{
    if (m_loading) return false;
    m_loading = true;
    return true;
}

bool SendOrder(ExchangeData& data, OrderSubmission& submission, const std::string& payload, plat::WindowId resultWindow)
{
    if (!data.requestWindow || !submission.Begin()) return false;
    WriteOrderLog(data, OrderLogLine(payload));
    data.orderResultWindow = resultWindow;
    data.requestWindow->StartRequest(PlaceOrderUrl(data, payload));
    return true;
}

bool SendPasswordChange(ExchangeData& data, const std::string& account, const std::string& oldPassword,
                        const std::string& newPassword, const std::function<bool(const std::string&)>& ask)
{
    if (!data.requestWindow) return false;
    const std::string url = ChangePasswordUrl(data, account, oldPassword, newPassword);
    if (!MaySendPassword(data, url, ask)) return false;
    data.requestWindow->StartRequest(url);
    return true;
}

bool TicketPriceKeyPasses(std::uint32_t vk)
{
    return IsDigitKey(vk) || IsEditingKey(vk) || vk == plat::VK_DECIMAL || vk == plat::VK_OEM_PERIOD;
}

bool NewPasswordKeyPasses(std::uint32_t vk)
{
    return IsDigitKey(vk) || IsEditingKey(vk) || (vk >= 'A' && vk <= 'Z') || vk == plat::VK_TAB;
}

std::string TicketTitle(int kind, const std::string& orderId)
{
    if (kind == 0) return "市价建仓单";
    if (kind == 2) return "指价建仓单";
    return "单号：" + orderId;
}

std::vector<std::string> TicketLabels(int kind)
{
    std::vector<std::string> labels = {"单据类型", "交易品种", "交易手数", "方    向", "价    格"};
    if (kind == 2 || kind == 3) labels.insert(labels.end(), {"止    损", "止    盈"});
    return labels;
}

TicketLimits ComputeTicketLimits(int kind, int side, bool priceEnabled, double p, const CodeItem& item, int decimals)
{
    TicketLimits out;
    if (kind != 2 && kind != 3) return out;
    const double d = item.stopDistance, s = item.spread;
    if (priceEnabled && kind == 2) {
        out.priceBelow = LimitText("< ", item.sellPrice - d, decimals);
        out.priceAbove = LimitText("> ", item.buyPrice + d, decimals);
    }
    if (!(p > 0)) return out;
    // The limit open's limits take the spread in, as its submission checks do.
    const double spread = kind == 2 ? (side == 0 ? -s : s) : 0.0;
    if (side == 0) {
        out.stopLoss = LimitText("< ", p - d + spread, decimals);
        out.takeProfit = LimitText("> ", p + d + spread, decimals);
    } else {
        out.stopLoss = LimitText("> ", p + d + spread, decimals);
        out.takeProfit = LimitText("< ", p - d + spread, decimals);
    }
    return out;
}
