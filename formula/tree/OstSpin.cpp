#include "formula/tree/OstSpin.h"

#include "formula/tree/OstNumEdit.h"
#include "platform/controls/ControlConstants.h"

namespace formula {

void COstSpin::Step(int n)
{
    auto* box = dynamic_cast<COstNumEdit*>(buddy());
    if (!box)
        return;
    const double v = box->GetValue();
    const double d = n * m_step;
    // Landing on zero exactly, not on a rounding remainder of the sum.
    box->SetValue(v == -d ? 0.0 : v + d);
}

bool COstSpin::onReflect(plat::MsgId msg, plat::WParam w, plat::LParam l, plat::LParam* result)
{
    if (msg != plat::WM_NOTIFY || !l)
        return false;
    auto* header = reinterpret_cast<plat::NotifyHeader*>(l);
    if (header->code != plat::UDN_DELTAPOS || header->from != id())
        return false;
    Step(reinterpret_cast<plat::NmUpDown*>(header)->iDelta);
    *result = 0;
    return true;
}

} // namespace formula
