#include "formula/system/SystemFormulaSet.h"

#include "formula/engine/Expression.h"
#include "formula/engine/GbkText.h"
#include "formula/engine/NumericValue.h"
#include "platform/base/Text.h"

#include <iterator>

namespace formula {

namespace {

constexpr uint8_t T = kSystemKindTech;
constexpr uint8_t S = kSystemKindCondition;
constexpr uint8_t X = kSystemKindTrading;
constexpr uint8_t K = kSystemKindColourK;
constexpr uint32_t Main = kPlaceMainChart;
constexpr uint32_t Sub = kPlaceSubChart;

// A moving-average group of the 均线组 menu: one average of the close per period.
SystemFormula AverageGroup(const char* name, const char* description, const std::vector<double>& periods)
{
    SystemFormula f{T, "均线型", name, description, Main, false, {}, {},
                    "一组收盘价的简单移动平均线。\r\n用法：短期均线上穿长期均线为买入信号，下穿为卖出信号；"
                    "均线多头排列表示上升趋势。"};
    static const char* const kParamNames[] = {"P1", "P2", "P3", "P4", "P5", "P6"};
    for (size_t i = 0; i < periods.size() && i < std::size(kParamNames); ++i) {
        f.params.push_back({kParamNames[i], periods[i], 1, 500});
        f.text += std::string(i ? "\r\n" : "") + "MA" + std::to_string(i + 1) + ":MA(CLOSE," + kParamNames[i] + ");";
    }
    return f;
}

std::vector<SystemFormula> BuildSet()
{
    std::vector<SystemFormula> set = {
        // ---- technical indicators over the K-line ----
        {T, "均线型", "MA", "均线", Main, true,
         {{"M1", 5, 1, 500}, {"M2", 10, 1, 500}, {"M3", 20, 1, 500}, {"M4", 30, 1, 500}, {"M5", 60, 1, 500}},
         "MA1:MA(CLOSE,M1);\r\nMA2:MA(CLOSE,M2);\r\nMA3:MA(CLOSE,M3);\r\nMA4:MA(CLOSE,M4);\r\nMA5:MA(CLOSE,M5);",
         "收盘价的简单移动平均线：MA = N日收盘价之和 / N。\r\n用法：股价在均线之上为多头，之下为空头；"
         "短期均线上穿长期均线（金叉）买入，下穿（死叉）卖出。"},
        {T, "均线型", "EXPMA", "指数平均线", Main, true,
         {{"M1", 12, 1, 500}, {"M2", 50, 1, 500}},
         "EXP1:EMA(CLOSE,M1);\r\nEXP2:EMA(CLOSE,M2);",
         "收盘价的指数移动平均：EMA = (2×C + (N−1)×前一日EMA) / (N+1)。\r\n用法：短线上穿长线买入，下穿卖出；"
         "比简单均线更快反映价格变化。"},
        {T, "均线型", "BBI", "多空指标", Main, false,
         {{"M1", 3, 1, 100}, {"M2", 6, 1, 100}, {"M3", 12, 1, 100}, {"M4", 24, 1, 100}},
         "BBI:(MA(CLOSE,M1)+MA(CLOSE,M2)+MA(CLOSE,M3)+MA(CLOSE,M4))/4;",
         "四条不同周期均线的平均值。\r\n用法：股价在BBI之上为多头市场，之下为空头市场；股价上穿BBI买入，下穿卖出。"},
        {T, "路径型", "BOLL", "布林线", Main, true,
         {{"N", 20, 5, 300}, {"P", 2, 1, 10}},
         "BOLL:MA(CLOSE,N);\r\nUB:BOLL+P*STD(CLOSE,N);\r\nLB:BOLL-P*STD(CLOSE,N);",
         "中轨为N日均线，上下轨为中轨加减P倍N日标准差。\r\n用法：股价触及上轨为超买，触及下轨为超卖；"
         "通道收窄预示变盘。"},
        {T, "停损型", "SAR", "抛物转向", Main, false,
         {{"N", 10, 1, 100}, {"STEP", 2, 1, 100}, {"MAXP", 20, 1, 100}},
         "SAR1:SAR(N,STEP,MAXP),CIRCLEDOT;",
         "抛物线停损点：以N日高低点起算，加速因子从STEP%起，每创新高（低）增加STEP%，最大MAXP%。\r\n"
         "用法：股价上穿SAR买入，下穿SAR卖出，SAR同时是持仓的停损位。"},
        // ---- technical indicators in a pane of their own ----
        {T, "成交量型", "VOL", "成交量", Sub, true,
         {{"M1", 5, 1, 500}, {"M2", 10, 1, 500}},
         "VOLUME:VOL,VOLSTICK;\r\nMAVOL1:MA(VOLUME,M1);\r\nMAVOL2:MA(VOLUME,M2);",
         "成交量柱及其M1、M2日平均。\r\n用法：价升量增为健康上涨，价升量减需警惕；"
         "成交量上穿均量表示放量。"},
        {T, "趋势型", "MACD", "平滑异同平均", Sub, true,
         {{"SHORT", 12, 2, 200}, {"LONG", 26, 2, 250}, {"MID", 9, 2, 200}},
         "DIF:EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:EMA(DIF,MID);\r\nMACD:(DIF-DEA)*2,COLORSTICK;",
         "DIF为快慢两条指数平均之差，DEA为DIF的指数平均，MACD柱为两者之差的2倍。\r\n"
         "用法：DIF上穿DEA（金叉）买入，下穿（死叉）卖出；柱线由绿转红为转强。"},
        {T, "超买超卖型", "KDJ", "随机指标", Sub, true,
         {{"N", 9, 1, 100}, {"M1", 3, 2, 100}, {"M2", 3, 2, 100}},
         "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\nK:SMA(RSV,M1,1);\r\nD:SMA(K,M2,1);\r\nJ:3*K-2*D;",
         "RSV为收盘价在N日高低区间中的位置，K为RSV的平滑，D为K的平滑，J=3K−2D。\r\n"
         "用法：K、D在80以上为超买，20以下为超卖；K上穿D买入，下穿卖出。"},
        {T, "超买超卖型", "RSI", "相对强弱指标", Sub, true,
         {{"N1", 6, 2, 120}, {"N2", 12, 2, 250}, {"N3", 24, 2, 500}},
         "LC:=REF(CLOSE,1);\r\n"
         "RSI1:SMA(MAX(CLOSE-LC,0),N1,1)/SMA(ABS(CLOSE-LC),N1,1)*100;\r\n"
         "RSI2:SMA(MAX(CLOSE-LC,0),N2,1)/SMA(ABS(CLOSE-LC),N2,1)*100;\r\n"
         "RSI3:SMA(MAX(CLOSE-LC,0),N3,1)/SMA(ABS(CLOSE-LC),N3,1)*100;",
         "N日内上涨幅度的平滑与涨跌幅度的平滑之比。\r\n用法：80以上超买，20以下超卖；短期RSI上穿长期RSI买入。"},
        {T, "超买超卖型", "WR", "威廉指标", Sub, false,
         {{"N", 10, 2, 100}, {"N1", 6, 2, 100}},
         "WR1:100*(HHV(HIGH,N)-CLOSE)/(HHV(HIGH,N)-LLV(LOW,N));\r\n"
         "WR2:100*(HHV(HIGH,N1)-CLOSE)/(HHV(HIGH,N1)-LLV(LOW,N1));",
         "收盘价距N日最高价的距离占N日高低区间的百分比。\r\n用法：WR在80以上为超卖，20以下为超买。"},
        {T, "超买超卖型", "CCI", "商品路径指标", Sub, false,
         {{"N", 14, 2, 100}},
         "TYP:=(HIGH+LOW+CLOSE)/3;\r\nCCI:(TYP-MA(TYP,N))/(0.015*AVEDEV(TYP,N));",
         "典型价与其N日均值之差除以0.015倍平均绝对偏差。\r\n用法：CCI上穿100买入，下穿−100卖出。"},
        {T, "趋势型", "DMI", "趋向指标", Sub, true,
         {{"N", 14, 2, 90}, {"MM", 6, 1, 60}},
         "MTR:=SUM(MAX(MAX(HIGH-LOW,ABS(HIGH-REF(CLOSE,1))),ABS(REF(CLOSE,1)-LOW)),N);\r\n"
         "HD:=HIGH-REF(HIGH,1);\r\nLD:=REF(LOW,1)-LOW;\r\n"
         "DMP:=SUM(IF(HD>0 AND HD>LD,HD,0),N);\r\nDMM:=SUM(IF(LD>0 AND LD>HD,LD,0),N);\r\n"
         "PDI:DMP*100/MTR;\r\nMDI:DMM*100/MTR;\r\n"
         "ADX:MA(ABS(MDI-PDI)/(MDI+PDI)*100,MM);\r\nADXR:(ADX+REF(ADX,MM))/2;",
         "PDI、MDI为N日上升、下降动向占真实波幅的百分比，ADX为两者差值比率的平均，ADXR为ADX的平均。\r\n"
         "用法：PDI上穿MDI买入，下穿卖出；ADX走高表示趋势加强。"},
        {T, "超买超卖型", "BIAS", "乖离率", Sub, false,
         {{"N1", 6, 1, 300}, {"N2", 12, 1, 300}, {"N3", 24, 1, 300}},
         "BIAS1:(CLOSE-MA(CLOSE,N1))/MA(CLOSE,N1)*100;\r\n"
         "BIAS2:(CLOSE-MA(CLOSE,N2))/MA(CLOSE,N2)*100;\r\n"
         "BIAS3:(CLOSE-MA(CLOSE,N3))/MA(CLOSE,N3)*100;",
         "收盘价偏离N日均线的百分比。\r\n用法：正乖离过大有回落要求，负乖离过大有反弹要求。"},
        {T, "超买超卖型", "ROC", "变动率指标", Sub, false,
         {{"N", 12, 2, 120}, {"M", 6, 2, 60}},
         "ROC:100*(CLOSE-REF(CLOSE,N))/REF(CLOSE,N);\r\nMAROC:MA(ROC,M);",
         "收盘价与N日前收盘价之差的百分比及其M日平均。\r\n用法：ROC上穿MAROC买入，下穿卖出。"},
        {T, "成交量型", "OBV", "累积能量线", Sub, false,
         {{"M", 30, 2, 100}},
         "VA:=IF(CLOSE>REF(CLOSE,1),VOL,IF(CLOSE<REF(CLOSE,1),-VOL,0));\r\nOBV:SUM(VA,0);\r\nMAOBV:MA(OBV,M);",
         "上涨日加上成交量、下跌日减去成交量的累计值。\r\n用法：OBV与股价同步上升确认涨势；股价新高而OBV未新高为背离。"},
        {T, "趋势型", "TRIX", "三重指数平均", Sub, false,
         {{"N", 12, 3, 100}, {"M", 9, 3, 100}},
         "MTR:=EMA(EMA(EMA(CLOSE,N),N),N);\r\nTRIX:(MTR-REF(MTR,1))/REF(MTR,1)*100;\r\nMATRIX:MA(TRIX,M);",
         "收盘价三重指数平均的变化率及其M日平均。\r\n用法：TRIX上穿MATRIX买入，下穿卖出。"},
        {T, "趋势型", "DMA", "平均差", Sub, false,
         {{"N1", 10, 2, 60}, {"N2", 50, 2, 250}, {"M", 10, 2, 100}},
         "DIF:MA(CLOSE,N1)-MA(CLOSE,N2);\r\nDIFMA:MA(DIF,M);",
         "短期均线与长期均线之差及其M日平均。\r\n用法：DIF上穿DIFMA买入，下穿卖出。"},
        {T, "能量型", "VR", "成交量变异率", Sub, false,
         {{"N", 26, 5, 300}, {"M", 6, 1, 100}},
         "TH:=SUM(IF(CLOSE>REF(CLOSE,1),VOL,0),N);\r\nTL:=SUM(IF(CLOSE<REF(CLOSE,1),VOL,0),N);\r\n"
         "TQ:=SUM(IF(CLOSE=REF(CLOSE,1),VOL,0),N);\r\nVR:100*(TH*2+TQ)/(TL*2+TQ);\r\nMAVR:MA(VR,M);",
         "N日内上涨日成交量与下跌日成交量之比（平盘日各计一半）。\r\n用法：VR在40至70为低价区，350以上需警惕。"},
        {T, "能量型", "ARBR", "人气意愿指标", Sub, false,
         {{"N", 26, 2, 300}},
         "AR:SUM(HIGH-OPEN,N)/SUM(OPEN-LOW,N)*100;\r\n"
         "BR:SUM(MAX(0,HIGH-REF(CLOSE,1)),N)/SUM(MAX(0,REF(CLOSE,1)-LOW),N)*100;",
         "AR为N日内最高价与开盘价之差和开盘价与最低价之差的比，BR以前日收盘价为基准。\r\n"
         "用法：AR、BR同步上升为涨势，BR低于AR且低于100时可逢低买入。"},
        {T, "能量型", "CR", "带状能量线", Sub, false,
         {{"N", 26, 5, 300}, {"M1", 10, 1, 100}, {"M2", 20, 1, 100}, {"M3", 40, 1, 100}},
         "MID:=REF(HIGH+LOW,1)/2;\r\nCR:SUM(MAX(0,HIGH-MID),N)/SUM(MAX(0,MID-LOW),N)*100;\r\n"
         "MA1:REF(MA(CR,M1),M1/2.5+1);\r\nMA2:REF(MA(CR,M2),M2/2.5+1);\r\nMA3:REF(MA(CR,M3),M3/2.5+1);",
         "以前日中间价为基准的N日多空力量之比，及其前移的平均线。\r\n用法：CR低于40为买入时机，高于300需警惕回落。"},
        {T, "能量型", "PSY", "心理线", Sub, false,
         {{"N", 12, 2, 100}, {"M", 6, 2, 100}},
         "PSY:COUNT(CLOSE>REF(CLOSE,1),N)/N*100;\r\nPSYMA:MA(PSY,M);",
         "N日内上涨天数的百分比及其M日平均。\r\n用法：PSY高于75为超买，低于25为超卖。"},
        {T, "超买超卖型", "MTM", "动量线", Sub, false,
         {{"N", 12, 2, 120}, {"M", 6, 2, 60}},
         "MTM:CLOSE-REF(CLOSE,N);\r\nMTMMA:MA(MTM,M);",
         "收盘价与N日前收盘价之差及其M日平均。\r\n用法：MTM上穿零轴或MTMMA买入，下穿卖出。"},
        {T, "路径型", "ASI", "振动升降指标", Sub, false,
         {{"M", 6, 1, 100}},
         "LC:=REF(CLOSE,1);\r\nAA:=ABS(HIGH-LC);\r\nBB:=ABS(LOW-LC);\r\nCC:=ABS(HIGH-REF(LOW,1));\r\n"
         "DD:=ABS(LC-REF(OPEN,1));\r\n"
         "R:=IF(AA>BB AND AA>CC,AA+BB/2+DD/4,IF(BB>CC AND BB>AA,BB+AA/2+DD/4,CC+DD/4));\r\n"
         "XX:=CLOSE-LC+(CLOSE-OPEN)/2+LC-REF(OPEN,1);\r\nSI:=16*XX/R*MAX(AA,BB);\r\n"
         "ASI:SUM(SI,0);\r\nASIT:MA(ASI,M);",
         "以开高低收的相互关系衡量的累积振动升降值及其M日平均。\r\n用法：ASI先于股价创新高（低）可预示突破。"},
        {T, "成交量型", "EMV", "简易波动指标", Sub, false,
         {{"N", 14, 2, 90}, {"M", 9, 2, 60}},
         "VOLUME:=MA(VOL,N)/VOL;\r\nMID:=100*(HIGH+LOW-REF(HIGH+LOW,1))/(HIGH+LOW);\r\n"
         "EMV:MA(MID*VOLUME*(HIGH-LOW)/MA(HIGH-LOW,N),N);\r\nMAEMV:MA(EMV,M);",
         "以价格中点的变化、振幅与成交量衡量的价格波动难易及其M日平均。\r\n用法：EMV上穿零轴买入，下穿卖出。"},
        // ---- the formulas pages build by name ----
        {T, "其它", "OPI", "持仓量", Sub, false, {},
         "OPI:NETVALUE,COLORYELLOW;",
         "期货合约的持仓量。\r\n用法：持仓量随价格上升而增加表示新资金入场。"},
        {T, "其它", "净值", "基金净值", Main, false, {},
         "净值:NETVALUE;",
         "基金的单位净值，随K线显示。"},
        {T, "其它", "TLFX", "套利分析", Sub, false, {},
         "计算结果:CLOSE;",
         "套利分析的两个合约之差或比值；由套利分析对话框改写，不需要修改。"},
        // ---- screening conditions ----
        {S, "指标条件", "MACDJC", "MACD金叉", Main, false,
         {{"SHORT", 12, 2, 200}, {"LONG", 26, 2, 250}, {"MID", 9, 2, 200}},
         "DIF:=EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:=EMA(DIF,MID);\r\nCROSS(DIF,DEA);",
         "选出当日MACD的DIF上穿DEA（金叉）的股票。"},
        {S, "指标条件", "KDJJC", "KDJ金叉", Main, false,
         {{"N", 9, 1, 100}, {"M1", 3, 2, 100}, {"M2", 3, 2, 100}},
         "RSV:=(CLOSE-LLV(LOW,N))/(HHV(HIGH,N)-LLV(LOW,N))*100;\r\nK:=SMA(RSV,M1,1);\r\nD:=SMA(K,M2,1);\r\nCROSS(K,D);",
         "选出当日KDJ的K线上穿D线（金叉）的股票。"},
        {S, "价格条件", "ABOVEMA", "股价站上均线", Main, false,
         {{"N", 20, 2, 250}},
         "CLOSE>MA(CLOSE,N);",
         "选出收盘价在N日均线之上的股票（默认20日）。"},
        {S, "量价条件", "VOLBRK", "放量突破", Main, false,
         {{"N", 5, 2, 60}, {"M", 2, 1, 10}},
         "VOL>M*REF(MA(VOL,N),1) AND CLOSE>REF(HHV(HIGH,N),1);",
         "选出成交量超过前N日均量M倍且收盘价突破前N日最高价的股票。"},
        {S, "价格条件", "NEWHIGH", "创新高", Main, false,
         {{"N", 60, 2, 500}},
         "HIGH>=HHV(HIGH,N);",
         "选出当日最高价创N日新高的股票（默认60日）。"},
        // ---- trading systems ----
        {X, "均线系统", "MASYS", "均线交叉系统", Main, false,
         {{"SHORT", 5, 1, 120}, {"LONG", 20, 2, 250}},
         "ENTERLONG:CROSS(MA(CLOSE,SHORT),MA(CLOSE,LONG));\r\nEXITLONG:CROSS(MA(CLOSE,LONG),MA(CLOSE,SHORT));",
         "短期均线上穿长期均线买入，下穿卖出。"},
        {X, "指标系统", "MACDSYS", "MACD交易系统", Main, false,
         {{"SHORT", 12, 2, 200}, {"LONG", 26, 2, 250}, {"MID", 9, 2, 200}},
         "DIF:=EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:=EMA(DIF,MID);\r\n"
         "ENTERLONG:CROSS(DIF,DEA);\r\nEXITLONG:CROSS(DEA,DIF);",
         "DIF上穿DEA买入，下穿卖出。"},
        {X, "突破系统", "BRKSYS", "通道突破系统", Main, false,
         {{"N", 20, 2, 250}, {"M", 10, 2, 250}},
         "ENTERLONG:CLOSE>REF(HHV(HIGH,N),1);\r\nEXITLONG:CLOSE<REF(LLV(LOW,M),1);",
         "收盘价突破前N日最高价买入，跌破前M日最低价卖出。"},
        // ---- colour K-lines ----
        {K, "趋势K线", "KMACD", "MACD多头K线", Main, false,
         {{"SHORT", 12, 2, 200}, {"LONG", 26, 2, 250}, {"MID", 9, 2, 200}},
         "DIF:=EMA(CLOSE,SHORT)-EMA(CLOSE,LONG);\r\nDEA:=EMA(DIF,MID);\r\nDIF>DEA;",
         "MACD的DIF在DEA之上的K线以彩色显示。"},
        {K, "趋势K线", "KMAUP", "均线之上K线", Main, false,
         {{"N", 20, 2, 250}},
         "CLOSE>MA(CLOSE,N);",
         "收盘价在N日均线之上的K线以彩色显示。"},
    };
    // The groups of the 均线组 menu, after MA itself.
    const std::vector<std::vector<double>> groups = {
        {5, 10, 20}, {5, 10, 30, 60}, {10, 20, 60, 120}, {5, 13, 34, 55}, {20, 60, 120, 250},
        {5, 10, 20, 30, 60, 120}, {3, 5, 8, 13, 21}, {30, 60, 120, 250}, {7, 14, 28, 56}};
    static const char* const kGroupNames[] = {"MA1", "MA2", "MA3", "MA4", "MA5", "MA6", "MA7", "MA8", "MA9"};
    static const char* const kGroupTexts[] = {"均线组1", "均线组2", "均线组3", "均线组4", "均线组5",
                                             "均线组6", "均线组7", "均线组8", "均线组9"};
    for (size_t i = 0; i < groups.size(); ++i)
        set.push_back(AverageGroup(kGroupNames[i], kGroupTexts[i], groups[i]));
    return set;
}

} // namespace

const std::vector<SystemFormula>& SystemFormulaSet()
{
    static const std::vector<SystemFormula> set = BuildSet();
    return set;
}

const SystemFormula* FindSystemFormula(const std::string& name, uint8_t kind)
{
    for (const SystemFormula& f : SystemFormulaSet())
        if (f.kind == kind && plat::equalsNoCase(name, f.name))
            return &f;
    return nullptr;
}

std::string SystemTreeName(uint8_t kind)
{
    switch (kind) {
    case kSystemKindTech: return "技术指标";
    case kSystemKindCondition: return "条件选股";
    case kSystemKindTrading: return "交易系统";
    case kSystemKindColourK: return "五彩Ｋ线";
    default: return {};
    }
}

std::unique_ptr<CExpression> MakeSystemFormula(const SystemFormula& shipped)
{
    auto formula = std::make_unique<CExpression>();
    formula->SetName(shipped.name);
    formula->SetKind(shipped.kind);
    formula->SetDescription(shipped.description);
    formula->SetNotes(shipped.notes);
    // Texts are stored as the code page's bytes; a record never compiled keeps the source so.
    formula->SetSourceBytes(ToGbk(shipped.text) + std::string(2, '\0'));
    formula->ClearStyle(kPlaceMainChart | kPlaceSubChart);
    formula->SetStyle(shipped.place);
    if (shipped.common)
        formula->SetStyle(1);
    for (const SystemFormulaParam& p : shipped.params) {
        auto* value = new CNumericValue(p.value);
        value->SetMin(p.min);
        value->SetMax(p.max);
        value->SetStep(1);
        formula->AddParam(p.name, value);
    }
    return formula;
}

} // namespace formula
