#include "formula/functions/SystemFunctionTable.h"

#include "formula/engine/ExpCalcContext.h"
#include "formula/engine/Expression.h"
#include "formula/engine/MapVariabile.h"
#include "formula/engine/NodeElement.h"
#include "formula/engine/FunExpresion.h"
#include "formula/engine/Operators.h"
#include "formula/functions/ControlFunctions.h"
#include "formula/functions/DrawFunctions.h"
#include "formula/functions/FunctionHelp.h"
#include "formula/functions/LogicFunctions.h"
#include "formula/functions/MarketFunctions.h"
#include "formula/functions/PriceFunctions.h"
#include "formula/functions/RangeFunctions.h"
#include "formula/functions/ReferenceFunctions.h"
#include "formula/functions/StatisticsFunctions.h"
#include "formula/functions/StyleKeywords.h"

#include <iterator>

namespace formula {

namespace {

// Names that parse but are not computed by this engine.
DoubleValue* StubZero(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int* kind)
{
    result->value = 0.0;
    result->handle = 0;
    *kind = -1;
    return result;
}

DoubleValue* StubNoValue(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int*)
{
    result->value = kNoValue;
    result->handle = 0;
    return result;
}

// The marker of a series, with no series stored.
DoubleValue* StubSeriesMarker(DoubleValue* result, CExpression*, FunctionParam*, ExpCalcContext*, int*)
{
    result->value = kSeriesMarker;
    result->handle = 0;
    return result;
}

struct FunctionRow {
    uint16_t id;
    const char* name;
    int16_t params;
    FunctionImpl impl;
};

// In creation order, which is not the order of the ids.
const FunctionRow kRows[] = {
    {219, "NETVALUE", 0, FunNetValue}, // price and time
    {203, "ADVANCE", 0, StubZero}, // zero
    {204, "AMOUNT", 0, FunAmount}, // price and time
    {204, "成交额", 0, FunAmount}, // price and time
    {205, "ASKPRICE", 1, FunAskPrice}, // logic and maths
    {206, "ASKVOL", 1, FunAskVol}, // logic and maths
    {207, "BIDPRICE", 1, FunBidPrice}, // logic and maths
    {208, "BIDVOL", 1, FunBidVol}, // logic and maths
    {209, "BUYVOL", 0, FunBuyVol}, // logic and maths
    {210, "CLOSE", 0, FunClose}, // price and time
    {210, "C", 0, FunClose}, // price and time
    {210, "收盘价", 0, FunClose}, // price and time
    {211, "DECLINE", 0, StubZero}, // zero
    {212, "EXTDATA", 1, StubZero}, // zero
    {213, "HIGH", 0, FunHigh}, // price and time
    {213, "H", 0, FunHigh}, // price and time
    {213, "最高价", 0, FunHigh}, // price and time
    {214, "ISBUYORDER", 0, StubZero}, // zero
    {215, "LOW", 0, FunLow}, // price and time
    {215, "L", 0, FunLow}, // price and time
    {215, "最低价", 0, FunLow}, // price and time
    {216, "OPEN", 0, FunOpen}, // price and time
    {216, "O", 0, FunOpen}, // price and time
    {216, "开盘价", 0, FunOpen}, // price and time
    {217, "SELLVOL", 0, FunSellVol}, // logic and maths
    {218, "VOL", 0, FunVolume}, // price and time
    {218, "V", 0, FunVolume}, // price and time
    {218, "成交量", 0, FunVolume}, // price and time
    {224, "DATE", 0, FunDate}, // price and time
    {225, "DAY", 0, FunDay}, // price and time
    {226, "HOUR", 0, FunHour}, // price and time
    {227, "MINUTE", 0, FunMinute}, // price and time
    {228, "MONTH", 0, FunMonth}, // price and time
    {229, "TIME", 0, FunTime}, // price and time
    {230, "WEEKDAY", 0, FunWeekday}, // price and time
    {231, "YEAR", 0, FunYear}, // price and time
    {235, "BACKSET", 2, FunBackSet}, // reference
    {236, "BARSCOUNT", 1, FunBarsCount}, // reference
    {237, "BARSLAST", 1, FunBarsLast}, // reference
    {238, "BARSSINCE", 1, FunBarsSince}, // reference
    {239, "COUNT", 2, FunCount}, // reference
    {240, "DMA", 2, FunDma}, // reference
    {241, "EMA", 2, FunEma}, // reference
    {242, "HHV", 2, FunHhv}, // reference
    {243, "HHVBARS", 2, FunHhvBars}, // reference
    {244, "LLV", 2, FunLlv}, // reference
    {245, "LLVBARS", 2, FunLlvBars}, // reference
    {246, "MA", 2, FunMa}, // reference
    {247, "REF", 2, FunRef}, // reference
    {248, "SMA", 3, FunSma}, // reference
    {249, "SUM", 2, FunSum}, // reference
    {250, "SUMBARS", 2, FunSumBars}, // reference
    {256, "IF", 3, FunIf}, // logic and maths
    {257, "ISDOWN", 0, FunIsDown}, // logic and maths
    {258, "ISEQUAL", 0, FunIsEqual}, // logic and maths
    {259, "ISUP", 0, FunIsUp}, // logic and maths
    {267, "ABS", 1, FunAbs}, // logic and maths
    {268, "CROSS", 2, FunCross}, // logic and maths
    {269, "MAX", 2, FunMax}, // logic and maths
    {270, "MIN", 2, FunMin}, // logic and maths
    {271, "MOD", 2, FunMod}, // logic and maths
    {272, "NOT", 1, FunNot}, // logic and maths
    {273, "REVERSE", 1, FunReverse}, // logic and maths
    {274, "SGN", 1, FunSgn}, // logic and maths
    {278, "ACOS", 1, StubZero}, // zero
    {279, "ASIN", 1, StubZero}, // zero
    {280, "ATAN", 1, StubZero}, // zero
    {281, "COS", 1, StubZero}, // zero
    {282, "EXP", 1, StubZero}, // zero
    {283, "LN", 1, FunLn}, // logic and maths
    {284, "LOG", 1, FunLog}, // logic and maths
    {285, "POW", 2, FunPow}, // logic and maths
    {286, "SIN", 1, StubZero}, // zero
    {287, "SQRT", 1, StubZero}, // zero
    {288, "TAN", 1, StubZero}, // zero
    {294, "AVEDEV", 2, FunAveDev}, // statistics
    {295, "DEVSQ", 2, FunDevSq}, // statistics
    {296, "FORCAST", 2, FunForcast}, // statistics
    {297, "SLOPE", 2, FunSlope}, // statistics
    {298, "STD", 2, FunStd}, // statistics
    {299, "STDP", 2, FunStdP}, // statistics
    {300, "VAR", 2, FunVar}, // statistics
    {301, "VARP", 2, FunVarP}, // statistics
    {305, "COST", 1, StubZero}, // zero
    {306, "PEAK", 3, StubZero}, // zero
    {307, "PEAKBARS", 3, FunPeakBars}, // range and block
    {308, "SAR", 3, FunSar}, // range and block
    {309, "SARTURN", 3, StubZero}, // zero
    {310, "TROUGH", 3, StubZero}, // zero
    {311, "TROUGHBARS", 3, StubZero}, // zero
    {312, "WINNER", 1, FunWinner}, // market data
    {313, "ZIG", 2, StubZero}, // zero
    {316, "INDEXA", 0, FunIndexA}, // market data
    {317, "INDEXADV", 0, StubZero}, // zero
    {318, "INDEXC", 0, FunIndexC}, // market data
    {319, "INDEXDEC", 0, StubZero}, // zero
    {320, "INDEXH", 0, FunIndexH}, // market data
    {321, "INDEXL", 0, FunIndexL}, // market data
    {322, "INDEXO", 0, FunIndexO}, // market data
    {323, "INDEXV", 0, FunIndexV}, // market data
    {327, "CAPITAL", 0, FunCapital}, // market data
    {328, "VOLUNIT", 0, StubZero}, // zero
    {329, "DYNAINFO", 1, FunDynaInfo}, // market data
    {330, "FINANCE", 1, FunFinance}, // market data
    {331, "PROFFIN", 2, FunProfFin}, // market data
    {334, "PROFFINON", 1, FunProfFinOn}, // market data
    {338, "FOR", 3, StubZero}, // zero
    {339, "CONTINUE", 0, FunContinue}, // control and text
    {340, "BREAK", 0, FunBreak}, // control and text
    {341, "OPERATOR", 3, FunOperator}, // control and text
    {345, "WHILE", 1, FunWhile}, // control and text
    {342, "STROUT", 1, FunStrOut}, // control and text
    {343, "DATETOSTR", 2, FunDateToStr}, // control and text
    {344, "BLOCKCALC", 2, FunBlockCalc}, // range and block
    {358, "STICK", 0, FunKeyword<kStyleStick, kKindUnchanged>}, // style
    {359, "COLORSTICK", 0, FunKeyword<kStyleColorStick, kKindUnchanged>}, // style
    {360, "VOLSTICK", 0, FunKeyword<kStyleVolStick, kKindUnchanged>}, // style
    {361, "LINESTICK", 0, FunKeyword<kStyleLineStick, kKindUnchanged>}, // style
    {362, "CROSSDOT", 0, FunKeyword<kStyleCrossDot, kKindUnchanged>}, // style
    {363, "CIRCLEDOT", 0, FunKeyword<kStyleCircleDot, kKindUnchanged>}, // style
    {364, "POINTDOT", 0, FunKeyword<kStylePointDot, kKindUnchanged>}, // style
    {365, "DRAW3D", 0, FunKeyword<kStyleDraw3D, kKindUnchanged>}, // style
    {366, "LINEDRAW3D", 0, FunKeyword<kStyleDraw3D, kKindUnchanged>}, // style
    {367, "NOTDRAWLINE", 0, FunKeyword<kStyleNotDrawLine, kKindUnchanged>}, // style
    {368, "NOTDRAWTEXT", 0, FunKeyword<kStyleNotDrawText, kKindUnchanged>}, // style
    {369, "NOTDRAWLINETEXT", 0, FunKeyword<kStyleNotDrawLineText, kKindUnchanged>}, // style
    {370, "NOTDRAW", 0, FunKeyword<kStyleNotDraw, kKindUnchanged>}, // style
    {371, "NOTTABLE", 0, FunKeyword<kStyleNotTable, kKindUnchanged>}, // style
    {372, "NOTMAXMIN", 0, FunKeyword<kStyleNotMaxMin, kKindUnchanged>}, // style
    {373, "COLORRED", 0, FunKeyword<kColorRed, kKindColour>}, // style
    {374, "COLORGREEN", 0, FunKeyword<kColorGreen, kKindColour>}, // style
    {375, "COLORBLUE", 0, FunKeyword<kColorBlue, kKindColour>}, // style
    {376, "COLORBLACK", 0, FunKeyword<kColorBlack, kKindColour>}, // style
    {377, "COLORWHITE", 0, FunKeyword<kColorWhite, kKindUnchanged>}, // style
    {378, "COLORGRAY", 0, FunKeyword<kColorGray, kKindColour>}, // style
    {379, "COLORYELLOW", 0, FunKeyword<kColorYellow, kKindColour>}, // style
    {380, "COLORCYAN", 0, FunKeyword<kColorCyan, kKindColour>}, // style
    {381, "COLORMAGENTA", 0, FunKeyword<kColorMagenta, kKindColour>}, // style
    {382, "COLORBROWN", 0, FunKeyword<kColorBrown, kKindColour>}, // style
    {383, "RGB", 3, FunRgb}, // style
    {384, "SOLID", 0, FunKeyword<kPenSolid, kKindLineStyle>}, // style
    {385, "DASH", 0, FunKeyword<kPenDash, kKindLineStyle>}, // style
    {386, "DOT", 0, FunKeyword<kPenDot, kKindLineStyle>}, // style
    {387, "DASHDOT", 0, FunKeyword<kPenDashDot, kKindLineStyle>}, // style
    {388, "DASHDOTDOT", 0, FunKeyword<kPenDashDotDot, kKindLineStyle>}, // style
    {394, "DRAWICON", 3, FunDrawIcon}, // drawing
    {395, "DRAWLINE", 5, FunDrawLine}, // drawing
    {396, "DRAWTEXT", 3, FunDrawText}, // drawing
    {397, "POLYLINE", 2, FunPolyline}, // drawing
    {398, "STICKLINE", 5, FunStickLine}, // drawing
    {399, "DRAWNUMBER", 3, FunDrawNumber}, // drawing
    {400, "TDDRAWNUMBER", 2, FunTdDrawNumber}, // drawing
    {401, "TDLINE", 4, FunTdLine}, // drawing
    {0xFFFF, "QIANGDU", 3, FunQiangDu}, // range and block
    {0xFFFF, "ZHANGDIEFUDU", 2, FunZhangDieFuDu}, // range and block
    {0xFFFF, "HUANSHOULV", 2, FunHuanShouLv}, // range and block
    {0xFFFF, "LIANGBIFUDU", 2, FunLiangBiFuDu}, // range and block
    {0xFFFF, "ZHENGDANGFUDU", 2, FunZhengDangFuDu}, // range and block
    {0xFFFF, "BETWEENSHICHANGBILI", 0, FunBetweenShiChangBiLi}, // range and block
    {0xFFFF, "BETWEENOPEN", 0, FunBetweenOpen}, // range and block
    {0xFFFF, "BETWEENCLOSE", 0, FunBetweenClose}, // range and block
    {0xFFFF, "BETWEENHIGH", 0, FunBetweenHigh}, // range and block
    {0xFFFF, "BETWEENLOW", 0, FunBetweenLow}, // range and block
    {0xFFFF, "BETWEENVOL", 0, FunBetweenVol}, // range and block
    {0xFFFF, "BETWEENAMOUNT", 0, FunBetweenAmount}, // range and block
    {0xFFFF, "CENTERPRICE", 0, FunCenterPrice}, // range and block
    {0xFFFF, "BETWEENBEGINDATE", 0, FunBetweenBeginDate}, // range and block
    {0xFFFF, "BETWEENENDDATE", 0, FunBetweenEndDate}, // range and block
    {0xFFFF, "BK_ZHANGDIEFUDU", 0, FunBkZhangDieFuDu}, // range and block
    {0xFFFF, "BK_Q_ZHANGDIEFUDU", 0, FunBkQZhangDieFuDu}, // range and block
    {0xFFFF, "BK_VOL", 0, FunBkVol}, // range and block
    {0xFFFF, "BK_AMOUNT", 0, FunBkAmount}, // range and block
    {0xFFFF, "BK_DEAL", 0, FunBkDeal}, // range and block
    {0xFFFF, "BK_HUANSHOULV", 0, FunBkHuanShouLv}, // range and block
    {0xFFFF, "BK_SHIYING", 0, FunBkShiYing}, // range and block
    {0xFFFF, "BK_LINGZHANG", 0, FunBkLingZhang}, // range and block
    {0xFFFF, "BK_LINGDIE", 0, FunBkLingDie}, // range and block
    {0xFFFF, "BK_NUM", 0, FunBkNum}, // range and block
    {0xFFFF, "HLTCH", 4, StubNoValue}, // no value
    {0xFFFF, "HLTHBQ", 4, StubNoValue}, // no value
    {0xFFFF, "BUYSELL", 4, StubNoValue}, // no value
    {0xFFFF, "DLLINPUT", 1, StubSeriesMarker}, // series marker
    {0xFFFF, "FILTER", 2, FunFilter}, // control and text
    {0xFFFF, "DRAWSL", 5, StubSeriesMarker}, // series marker
    {0xFFFF, "PARTLINE", 2, StubNoValue}, // no value
    {0xFFFF, "REFX", 2, FunRefX}, // control and text
    {0xFFFF, "CM", 6, StubSeriesMarker}, // series marker
    {0xFFFF, "ANGLELINE", 4, StubSeriesMarker}, // series marker
    {0xFFFF, "PKLINE", 4, StubSeriesMarker}, // series marker
    {0xFFFF, "PLAYSOUND", 3, StubSeriesMarker}, // series marker
};
static_assert(std::size(kRows) == kSystemFunctionCount);

const CategoryName kCategoryNames[] = {
    {0, "所有"}, {1, "行情"}, {4, "时间"}, {5, "引用"}, {6, "逻辑"}, {7, "数学"}, {8, "算术\t"},
    {9, "统计"}, {11, "指标"}, {12, "大盘"}, {13, "常用"}, {14, "字符串"}, {17, "绘图"},
    {19, "系统参数"}, {20, "修饰/线性"}, {21, "控制语句\t"}, {23, "程式交易"}, {25, "常量"},
    {26, "其他"},
};

} // namespace

void BuildSystemFunctions(CMapVariabile*& functions)
{
    if (!functions)
        return;
    SetHelpTextReader(ReadFunctionHelp);
    // The prices and the window functions over them give one series for the same arguments, so
    // a chain computes each such call once.
    for (FunctionImpl repeatable : {FunOpen, FunHigh, FunLow, FunClose, FunVolume, FunAmount, FunHhv, FunLlv, FunMa,
                                    FunStd, FunAveDev, FunEma, FunSma, FunRef})
        MarkRepeatable(repeatable);
    // These read nothing but their bars either (CAPITAL and FINANCE the finance record loaded
    // with them), so a formula of them alone may run on any thread.
    for (FunctionImpl alone :
         {FunCross, FunIf, FunMax, FunMin, FunAbs, FunNot, FunSum, FunCount, FunBarsLast, FunCapital, FunFinance})
        MarkBarsAlone(alone);
    // A line that is REF of a price by a number is read by the chains from the price itself.
    MarkShift(FunRef);
    for (FunctionImpl lender : {FunOpen, FunHigh, FunLow, FunClose, FunVolume, FunAmount, FunNetValue})
        MarkFieldLender(lender);
    // HHV's and LLV's streams find the first bar with a value when they open.
    MarkOpensWhole(FunHhv);
    MarkOpensWhole(FunLlv);
    for (const FunctionRow& row : kRows) {
        auto* function = new CFunExpresion(row.id, row.name, row.params, row.impl, -1);
        // The recursive averages, REF, HHV and LLV also hand their series to operator chains a
        // block at a time.
        if (row.impl == FunEma)
            function->SetStream(StreamEma);
        else if (row.impl == FunSma)
            function->SetStream(StreamSma);
        else if (row.impl == FunRef)
            function->SetStream(StreamRef);
        else if (row.impl == FunHhv)
            function->SetStream(StreamHhv);
        else if (row.impl == FunLlv)
            function->SetStream(StreamLlv);
        // MAX, MIN, ABS and IF are nodes of the chains they stand in.
        if (row.impl == FunMax)
            function->SetElementFunction(ElementFunction::Max);
        else if (row.impl == FunMin)
            function->SetElementFunction(ElementFunction::Min);
        else if (row.impl == FunAbs)
            function->SetElementFunction(ElementFunction::Abs);
        else if (row.impl == FunIf)
            function->SetElementFunction(ElementFunction::Choose);
        functions->Add(row.name, function);
    }
}

const CategoryName* CategoryNames(int& count)
{
    count = int(std::size(kCategoryNames));
    return kCategoryNames;
}

std::string CategoryNameOf(int category)
{
    for (const CategoryName& c : kCategoryNames)
        if (c.number == category)
            return c.name;
    return {};
}

} // namespace formula
