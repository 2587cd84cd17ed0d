#include "chart/drawing/LineOrderSubmit.h"

namespace lineordersubmit_detail {

LineOrderSubmitHook& HookSlot()
{
    static LineOrderSubmitHook hook;
    return hook;
}

} // namespace lineordersubmit_detail

std::string SubmitOpenOrder(const LineOrderDetails& details)
{
    if (const LineOrderSubmitHook& hook = lineordersubmit_detail::HookSlot())
        return hook(false, details);
    return kOpenOrderFailedText;
}

std::string SubmitCloseOrder(const LineOrderDetails& details)
{
    if (const LineOrderSubmitHook& hook = lineordersubmit_detail::HookSlot())
        return hook(true, details);
    return kCloseOrderFailedText;
}

void SetLineOrderSubmitHookForTests(LineOrderSubmitHook hook) { lineordersubmit_detail::HookSlot() = std::move(hook); }
