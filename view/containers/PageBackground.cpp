#include "view/containers/PageBackground.h"

#include "common/settings/PublicData.h"

namespace {
constexpr int kDialogBackgroundColour = 57;
constexpr plat::Color kDialogBackgroundDefault = plat::rgb(240, 240, 240);
} // namespace

void FillDialogBackground(plat::Dc& dc, const plat::Rect& rc)
{
    plat::Color colour = kDialogBackgroundDefault;
    if (CPublicData* data = GetPublicData())
        if (const ColorProperty* c = data->GetColorProperty(kDialogBackgroundColour)) colour = c->crColor;
    dc.fillSolidRect(rc, colour);
}
