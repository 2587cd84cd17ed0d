#include "chart/painter/ColorGradient.h"

#include "common/settings/PublicData.h"

ColorGradient& GetColorGradient()
{
    static ColorGradient gradient;
    return gradient;
}

int RebuildColorGradient()
{
    ColorGradient& gradient = GetColorGradient();
    int source = 0;
    if (CPublicData* data = GetPublicData()) {
        if (data->HasOptions(kOptGradientSecond, 0))
            source = 1;
        else if (data->HasOptions(kOptGradientThird, 0))
            source = 2;
    }
    gradient.source = source;
    ++gradient.rebuilds;
    return source;
}
