#include "chart/painter/TechDrawTestSupport.h"

namespace OrderBarsTest_local {

using namespace techtest;

constexpr plat::Color kYellow = 0x00FFFF;
const plat::Color kColours[6] = {plat::rgb(200, 0, 0),   plat::rgb(0, 0, 200),   plat::rgb(200, 0, 200),
                                 plat::rgb(0, 200, 200), plat::rgb(100, 50, 0), plat::rgb(50, 100, 150)};

class OrderBars : public TechFixture {
protected:
    void SetUp() override
    {
        TechFixture::SetUp();
        painter().SetTextProbe([this](int, int, const std::string& text, plat::Color c) {
            if (text.find('%') != std::string::npos && text.find(' ') == std::string::npos) {
                percents.push_back(text);
                EXPECT_EQ(c, kYellow);
            }
        });
        auxValues.assign(3, formula::DoubleValue(1.0));
        aux.pValues = auxValues.data();
        aux.nCount = 3;
    }
    // Three bare elements over an auxiliary array whose last element carries the record.
    void Draw(const Rec& rec)
    {
        Hang(auxValues, 2, rec);
        SetValues({50, 50, 50});
        TechDrawRequest r = Request(kTechRecords);
        r.pAux = &aux;
        painter().DrawTechnique(r);
    }
    // Another plot width (the figure's layout, image and device context follow).
    void Widen(int w)
    {
        painter().EndDraw();
        LayOut(*figure, 0, {0, 0, 0, 0}, w, kH);
        image = BlackImage(w, kH);
        dc = std::make_unique<plat::Dc>(image);
        painter().BeginDraw(dc.get());
    }
    Rec OrderRecord(std::vector<double> v)
    {
        Rec r{kRecOrderBars};
        r.elements = std::move(v);
        for (plat::Color c : kColours)
            r.colours.push_back(c);
        return r;
    }
    std::vector<formula::DoubleValue> auxValues;
    TechAuxArray aux;
    std::vector<std::string> percents;
};

TEST_F(OrderBars, SharesAndHeightsOfTheThreePairs)
{
    Draw(OrderRecord({300, 100, 50, 50, 350, 150}));
    EXPECT_EQ(percents, (std::vector<std::string>{"75%", "25%", "50%", "50%", "70%", "30%"}));
    // Bars from x 33 (g = 33), pairs 12 apart inside and g apart between.
    EXPECT_EQ(At(104, 1), kColours[4]);       // 350 fills the plot
    EXPECT_EQ(At(104, 60), kColours[4]);
    EXPECT_EQ(At(38, 18), kColours[0]);       // 300: height 83
    EXPECT_EQ(At(38, 16), plat::Color(0));
    EXPECT_EQ(At(70, 50), plat::Color(0));    // the 50 bars have height 0
    EXPECT_EQ(At(82, 50), plat::Color(0));
}

TEST_F(OrderBars, EqualValuesGiveNoHeight)
{
    Draw(OrderRecord({40, 40, 40, 40, 40, 40}));
    EXPECT_FALSE(AnyPixel(image, {30, 0, 125, 80}, [](plat::Color c) { return c != 0 && c != kYellow; }));
    EXPECT_EQ(percents.size(), 6u);
}

TEST_F(OrderBars, WrongElementCountDrawsNothingAndGoesOn)
{
    Draw(OrderRecord({1, 2, 3, 4, 5}));
    EXPECT_TRUE(percents.empty());
    EXPECT_FALSE(AnyLit({0, 0, kW, kH}));
}

TEST_F(OrderBars, ProfileAtTheRightStartsAThirdOfThePlotLeftOfItsEdge)
{
    Widen(600);
    Rec profile{kRecProfile, 1};
    profile.value = 10;
    profile.elements = {10, 5, 0};
    Draw(profile);
    EXPECT_EQ(At(400, 0), kLine);
    EXPECT_EQ(At(599, 0), kLine);
    EXPECT_EQ(At(399, 0), plat::Color(0));
    EXPECT_EQ(At(500, 1), kLine);             // half the value: 100 pixels
    EXPECT_EQ(At(499, 1), plat::Color(0));
    EXPECT_FALSE(AnyLit({0, 3, 600, kH}));    // rows only as far as the elements go
}

TEST_F(OrderBars, RayEndsOnePixelLeftOfTheLastInsideX)
{
    Rec ray{kRecRay};
    ray.value = 0.5; // down by half a pixel per pixel from (20, 50)
    Draw(ray);
    EXPECT_EQ(At(110, 95), kLine);
    EXPECT_EQ(At(116, 98), kLine);
    EXPECT_FALSE(AnyLit({121, 0, kW, kH}));

    image.fill(Qt::black);
    ray.value = 0.0;
    Draw(ray);
    EXPECT_EQ(At(kW - 2, 50), kLine);
}

TEST_F(OrderBars, GradientNeedsThreeElements)
{
    Rec gradient{kRecGradient};
    gradient.elements = {double(plat::rgb(255, 0, 0)), double(plat::rgb(0, 0, 255)), 0};
    Draw(gradient);
    EXPECT_EQ(At(100, 0), plat::rgb(255, 0, 0));
    EXPECT_NE(At(100, kH - 1), At(100, 0));
    image.fill(Qt::black);
    gradient.elements[2] = 5; // no such direction
    Draw(gradient);
    EXPECT_FALSE(AnyLit({0, 0, kW, kH}));
}

} // namespace OrderBarsTest_local
