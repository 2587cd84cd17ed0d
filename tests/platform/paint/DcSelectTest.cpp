// Scoped selections give the previous pen, brush, font and text colour back on leaving.
#include <QImage>
#include <gtest/gtest.h>

#include "platform/paint/DcSelect.h"

namespace dcselecttest_local {

using namespace plat;

TEST(DcSelect, EverySelectionComesBack)
{
    QImage image(20, 20, QImage::Format_RGB32);
    Dc dc(image);
    const Pen pen = dc.pen();
    const Brush brush = dc.brush();
    const LogFont font = dc.font().logFont();
    dc.setTextColor(rgb(1, 2, 3));
    {
        PenSelect p(dc, Pen(PS_DOT, 1, rgb(9, 9, 9)));
        BrushSelect b(dc, Brush(rgb(8, 8, 8)));
        LogFont lf;
        lf.height = -20;
        lf.faceName = "Arial";
        const Font big(lf);
        FontSelect f(dc, &big);
        FontSelect none(dc, nullptr);  // selects nothing
        TextColorSelect t(dc, rgb(200, 0, 0));
        EXPECT_EQ(dc.pen().style(), PS_DOT);
        EXPECT_EQ(dc.font().logFont().height, -20);
        EXPECT_EQ(dc.textColor(), rgb(200, 0, 0));
        {
            TextColorSelect inner(dc, rgb(0, 200, 0));
            EXPECT_EQ(dc.textColor(), rgb(0, 200, 0));
        }
        EXPECT_EQ(dc.textColor(), rgb(200, 0, 0));
    }
    EXPECT_EQ(dc.pen(), pen);
    EXPECT_EQ(dc.brush().color(), brush.color());
    EXPECT_EQ(dc.font().logFont(), font);
    EXPECT_EQ(dc.textColor(), rgb(1, 2, 3));
}

} // namespace dcselecttest_local
