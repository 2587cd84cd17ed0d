// The factory tables of the settings object: named colours, fonts and system options, in the
// order in which LoadSettings creates them.
#include "common/settings/PublicDataTables.h"

namespace settings_tables {

// id, key, red, green, blue, system colour index (-1: use red/green/blue), pen style, pen
// width, listed.
const ColorRow kColorRows[kColorRowCount] = {
    {2, "Jarrow菜单文本", 255, 255, 0, -1, -1, 0, kNone},  // menu text
    {3, "Jarrow菜单标题文本", 0, 255, 255, -1, -1, 0, kNone},  // menu title text
    {4, "背景", 0, 0, 0, -1, -1, 0, kYes},  // background
    {5, "固定文本", 229, 229, 229, -1, -1, 0, kYes},  // fixed text
    {6, "名称文本", 255, 255, 0, -1, -1, 0, kYes},  // name text
    {7, "代码文本", 255, 255, 0, -1, -1, 0, kYes},  // code text
    {8, "图元内顶部标题文本", 255, 132, 7, -1, -1, 0, kNone},  // chart object top title
    {9, "上涨", 255, 60, 60, -1, -1, 0, kYes},  // rising price
    {10, "下跌", 0, 230, 0, -1, -1, 0, kYes},  // falling price
    {11, "平盘", 255, 255, 255, -1, -1, 0, kYes},  // unchanged price
    {12, "总手;手数", 196, 196, 0, -1, -1, 0, kLogin},  // total volume
    {13, "现手;总手;总持", 196, 196, 0, -1, -1, 0, kYes},  // last volume, total volume, open interest
    {14, "成交额", 196, 196, 0, -1, -1, 0, kNone},  // turnover
    {15, "日期/时间", 255, 255, 255, -1, -1, 0, kLogin},  // date/time
    {16, "买卖差值", 255, 84, 255, -1, -1, 0, kNone},  // bid-ask difference
    {17, "横线", 128, 0, 0, -1, -1, 0, kYes},  // horizontal lines
    {18, "竖线", 128, 0, 0, -1, -1, 0, kYes},  // vertical lines
    {19, "分时图，网格横线", 128, 0, 0, -1, 0, 1, kYes},  // intraday grid, horizontal
    {20, "分时图，网格竖线", 128, 0, 0, -1, -1, 0, kYes},  // intraday grid, vertical
    {21, "图形边框线", 128, 0, 0, -1, 0, 0, kYes},  // chart frame
    {22, "图形坐标刻度线", 128, 0, 0, -1, 0, 0, kYes},  // chart scale ticks
    {23, "日线横坐标文本", 168, 0, 0, -1, -1, 0, kYes},  // daily chart x-axis text
    {24, "日线纵坐标文本", 168, 0, 0, -1, -1, 0, kYes},  // daily chart y-axis text
    {25, "成交量纵坐标文本", 204, 204, 0, -1, -1, 0, kYes},  // volume y-axis text
    {26, "量比纵坐标文本", 204, 204, 0, -1, -1, 0, kNone},  // volume-ratio y-axis text
    {27, "买卖力道纵坐标文本", 204, 204, 0, -1, -1, 0, kNone},  // buy/sell force y-axis text
    {28, "ＡＤＬ纵坐标文本", 204, 204, 0, -1, -1, 0, kNone},  // ADL y-axis text
    {29, "多空纵坐标文本", 204, 204, 0, -1, -1, 0, kNone},  // long/short y-axis text
    {30, "分时图, 价格线", 255, 255, 255, -1, -1, 0, kYes},  // intraday price line
    {31, "分时图, 中间横线", 128, 0, 0, -1, 0, 2, kYes},  // intraday middle line
    {32, "均线", 255, 255, 84, -1, -1, 0, kYes},  // average line
    {33, "成交量跌", 0, 255, 255, -1, -1, 0, kYes},  // volume bar, falling
    {34, "成交量涨", 255, 255, 84, -1, -1, 0, kYes},  // volume bar, rising
    {35, "量比指标", 255, 255, 255, -1, -1, 0, kYes},  // volume-ratio line
    {36, "ＡＤＬ指标线", 255, 255, 255, -1, -1, 0, kNone},  // ADL line
    {37, "多空指标线", 255, 255, 255, -1, -1, 0, kNone},  // long/short line
    {38, "买卖力道之买量", 255, 255, 255, -1, -1, 0, kNone},  // buy/sell force: buy volume
    {39, "买卖力道之卖量", 255, 255, 84, -1, -1, 0, kNone},  // buy/sell force: sell volume
    {40, "日线顶部横线", 168, 0, 0, -1, -1, 0, kNone},  // daily chart top line
    {41, "上涨线(阳线)", 255, 60, 60, -1, -1, 0, kYes},  // rising candle outline
    {42, "下跌线(阴线)", 0, 255, 230, -1, -1, 0, kYes},  // falling candle outline
    {43, "上涨填充(阳线)", 0, 0, 0, -1, -1, 0, kYes},  // rising candle fill
    {44, "下跌填充(阴线)", 0, 255, 230, -1, -1, 0, kYes},  // falling candle fill
    {46, "图形标题", 0, 192, 192, -1, -1, 0, kNone},  // chart title
    {47, "图形背景", 0, 192, 0, -1, -1, 0, kNone},  // chart background
    {48, "Tab背景", 0, 0, 0, -1, -1, 0, kNone},  // tab background
    {49, "Tab文本", 229, 229, 229, -1, -1, 0, kNone},  // tab text
    {50, "Tab击活背景", 0, 0, 0, -1, -1, 0, kNone},  // active tab background
    {51, "Tab击活文本", 255, 60, 60, -1, -1, 0, kNone},  // active tab text
    {52, "Tab边框", 128, 0, 0, -1, -1, 0, kNone},  // tab border
    {53, "Tab左右滚动条", 128, 0, 0, -1, -1, 0, kNone},  // tab scroll arrows
    {54, "移动标记背景", 10, 36, 106, -1, -1, 0, kNone},  // moving mark background
    {55, "移动光标线", 128, 128, 128, -1, 0, 1, kYes},  // moving cursor line
    {56, "参数修改背景", 192, 192, 192, -1, -1, 0, kNone},  // parameter edit background
    {57, "对话框背景", 0, 0, 0, 15, -1, 0, kNone},  // dialog background
    {58, "对话框前景", 0, 0, 0, 18, -1, 0, kNone},  // dialog text
    {59, "对话框静态文本背景", 0, 0, 0, 15, -1, 0, kNone},  // dialog static background
    {60, "对话框静态文本前景", 0, 0, 0, 18, -1, 0, kNone},  // dialog static text
    {61, "编辑框背景", 255, 255, 255, -1, -1, 0, kNone},  // edit box background
    {62, "编辑框前景", 0, 0, 0, 18, -1, 0, kNone},  // edit box text
    {63, "列表框背景", 255, 255, 255, -1, -1, 0, kNone},  // list box background
    {64, "列表框前景", 0, 0, 0, 18, -1, 0, kNone},  // list box text
    {65, "滚动条背景", 0, 0, 0, -1, -1, 0, kNone},  // scroll bar background
    {66, "滚动条前景", 128, 0, 0, -1, -1, 0, kYes},  // scroll bar foreground
    {67, "按钮背景", 255, 255, 255, -1, -1, 0, kNone},  // button background
    {68, "按钮前景", 0, 0, 0, 18, -1, 0, kNone},  // button text
    {69, "列表树背景", 255, 255, 255, -1, -1, 0, kNone},  // tree background
    {70, "列表树前景", 0, 0, 0, 18, -1, 0, kNone},  // tree text
    {71, "列表控件背景", 255, 255, 255, -1, -1, 0, kNone},  // list control background
    {72, "列表控件前景", 0, 0, 0, 18, -1, 0, kNone},  // list control text
    {73, "Tab菜单背景", 0, 0, 255, -1, -1, 0, kNone},  // tab menu background
    {74, "Tab菜单前景", 255, 255, 255, -1, -1, 0, kNone},  // tab menu text
    {75, "状态条文本", 0, 0, 0, -1, -1, 0, kLogin},  // status bar text
    {76, "进 度 条", 255, 128, 0, -1, -1, 0, kNone},  // progress bar
    {77, "跑马灯文本", 255, 84, 255, -1, -1, 0, kNone},  // ticker text
    {78, "报表横线", 128, 0, 0, -1, 0, 1, kYes},  // report horizontal lines
    {79, "报表竖线", 128, 0, 0, -1, -1, 0, kNone},  // report vertical lines
    {80, "成本分布", 32, 32, 32, -1, -1, 0, kNone},  // cost distribution
    {81, "火焰山", 255, 0, 0, -1, -1, 0, kNone},  // flame mountain
    {82, "活跃度", 0, 0, 255, -1, -1, 0, kNone},  // activity
    {83, "资讯背景颜色", 0, 0, 0, -1, -1, 0, kYes},  // news background
    {84, "资讯前景颜色", 212, 212, 127, -1, -1, 0, kYes},  // news text
    {85, "资讯标题背景颜色", 0, 128, 0, -1, -1, 0, kNone},  // news title background
    {86, "资讯标题前景颜色", 0, 255, 0, -1, -1, 0, kNone},  // news title text
    {87, "日线图，网格横线", 168, 0, 0, -1, 2, 0, kYes},  // daily grid, horizontal
    {88, "日线图，网格竖线", 168, 0, 0, -1, 2, 0, kYes},  // daily grid, vertical
    {89, "加亮背景颜色", 0, 0, 0, -1, 2, 0, kLogin},  // highlight background
    {90, "加亮前景颜色", 255, 255, 0, -1, -1, 0, kLogin},  // highlight text
    {91, "主标题线条", 192, 192, 192, -1, -1, 0, kNone},  // main title bar lines
    {92, "主标题文本填充", 212, 208, 200, -1, -1, 0, kNone},  // main title bar fill
    {93, "主标题条主文本", 255, 0, 0, -1, -1, 0, kNone},  // main title bar main text
    {94, "主标题条副文本", 0, 0, 255, -1, -1, 0, kNone},  // main title bar secondary text
    {95, "报表降序加亮", 0, 0, 0, -1, -1, 0, kLogin},  // report descending-sort highlight
    {96, "报表升序加亮", 0, 0, 0, -1, -1, 0, kLogin},  // report ascending-sort highlight
    {97, "指标线1", 255, 255, 255, -1, 0, 1, kYes},  // indicator line 1
    {98, "指标线2", 234, 234, 0, -1, 0, 1, kYes},  // indicator line 2
    {99, "指标线3", 174, 0, 174, -1, 0, 1, kYes},  // indicator line 3
    {100, "指标线4", 0, 255, 255, -1, 0, 1, kYes},  // indicator line 4
    {101, "指标线5", 0, 0, 255, -1, 0, 1, kYes},  // indicator line 5
    {102, "指标线6", 0, 255, 0, -1, 0, 1, kYes},  // indicator line 6
    {103, "指标线7", 128, 128, 128, -1, 0, 1, kYes},  // indicator line 7
    {104, "指标线8", 128, 128, 0, -1, 0, 1, kYes},  // indicator line 8
    {105, "指标线9", 128, 0, 0, -1, 0, 1, kYes},  // indicator line 9
    {106, "指标线10", 0, 128, 128, -1, 0, 1, kYes},  // indicator line 10
    {107, "指标线11", 0, 0, 128, -1, 0, 1, kYes},  // indicator line 11
    {108, "指标线12", 0, 128, 0, -1, 0, 1, kYes},  // indicator line 12
    {109, "指标线13", 0, 0, 255, -1, 0, 1, kNone},  // indicator line 13
    {110, "指标线14", 123, 123, 192, -1, 0, 1, kNone},  // indicator line 14
    {111, "指标线15", 102, 102, 102, -1, 0, 1, kNone},  // indicator line 15
    {112, "指标线16", 255, 0, 0, -1, 0, 1, kNone},  // indicator line 16
    {113, "指标线17", 255, 173, 91, -1, 0, 1, kNone},  // indicator line 17
    {114, "指标线18", 50, 205, 50, -1, 0, 1, kNone},  // indicator line 18
    {115, "指标线19", 60, 179, 113, -1, 0, 1, kNone},  // indicator line 19
    {116, "指标线20", 255, 255, 0, -1, 0, 1, kNone},  // indicator line 20
    {117, "指标线21", 0, 255, 0, -1, 0, 1, kNone},  // indicator line 21
    {118, "指标线22", 104, 131, 139, -1, 0, 1, kNone},  // indicator line 22
    {119, "指标线23", 255, 255, 255, -1, 0, 1, kNone},  // indicator line 23
    {120, "状态条背景", 0, 0, 0, 15, -1, 0, kNone},  // status bar background
    {121, "tip提示标题背景", 0, 0, 0, 24, -1, 0, kYes},  // tip title background
    {122, "tip提示标题前景", 0, 0, 0, 23, -1, 0, kYes},  // tip title text
    {123, "tip提示文本背景", 0, 0, 0, 24, -1, 0, kYes},  // tip text background
    {124, "tip提示文本前景", 0, 0, 0, 23, -1, 0, kYes},  // tip text
    {125, "报表表头文本", 229, 229, 229, -1, -1, 0, kYes},  // report header text
    {126, "报表固定文本", 229, 229, 229, -1, -1, 0, kYes},  // report fixed text
    {127, "报表动态文本", 229, 229, 229, -1, -1, 0, kNone},  // report dynamic text
    {128, "报表标题条文本", 255, 255, 0, -1, -1, 0, kNone},  // report title bar text
    {129, "港股买盘标题背景", 192, 0, 0, -1, -1, 0, kNone},  // HK bid queue title background
    {130, "港股卖盘标题背景", 128, 128, 255, -1, -1, 0, kNone},  // HK ask queue title background
    {131, "港股相关证券标题背景", 128, 128, 225, -1, -1, 0, kNone},  // HK related securities title background
    {132, "港股相关证券标题前景", 0, 0, 225, -1, -1, 0, kNone},  // HK related securities title text
    {133, "可翻页箭头色", 255, 0, 0, -1, -1, 0, kNone},  // page arrow, enabled
    {134, "不可翻页箭头色", 118, 118, 118, -1, -1, 0, kNone},  // page arrow, disabled
    {135, "拆分边框色", 128, 0, 0, -1, 0, 1, kYes},  // split frame
    {136, "经纪名色一", 0, 0, 0, -1, -1, 0, kNone},  // broker name colour 1
    {137, "经纪名色二", 0, 0, 255, -1, -1, 0, kNone},  // broker name colour 2
    {138, "经纪名色三", 255, 0, 0, -1, -1, 0, kNone},  // broker name colour 3
    {139, "报表动态提示背景颜色", 0, 0, 0, -1, -1, 0, kYes},  // report dynamic tip background
    {140, "报表动态提示前景颜色", 255, 255, 0, -1, -1, 0, kYes},  // report dynamic tip text
    {141, "右小图分笔图字段", 229, 229, 229, -1, -1, 0, kLogin},  // right small chart, tick-list fields
    {142, "成交量横坐标文本", 229, 229, 229, -1, -1, 0, kYes},  // volume x-axis text
    {143, "日线周期高亮", 255, 132, 7, -1, -1, 0, kLogin},  // daily chart period highlight
    {144, "多窗高亮", 68, 68, 68, -1, -1, 0, kYes},  // multi-window highlight
    {145, "历史分时背景", 68, 68, 68, -1, -1, 0, kLogin},  // history intraday background
    {146, "历史分时分割线", 68, 68, 68, -1, -1, 0, kLogin},  // history intraday separator
    {147, "页签边框", 68, 68, 68, -1, -1, 0, kLogin},  // page tab border
    {148, "页签栏目背景", 120, 120, 120, -1, -1, 0, kLogin},  // page tab background
    {149, "页签栏目选中背景", 0, 0, 255, -1, -1, 0, kLogin},  // page tab selected background
    {150, "页签栏目字体颜色", 68, 68, 68, -1, -1, 0, kLogin},  // page tab text
    {151, "日线图，时间间隔线", 255, 255, 255, -1, 2, 0, kYes},  // daily chart time-interval lines
    {152, "背景间隔", 54, 57, 59, -1, -1, 0, kYes},  // background interval
    {153, "个股报价表头背景左", 54, 57, 59, -1, -1, 0, kLogin},  // quote header background, left
    {154, "个股报价表头背景右", 54, 57, 59, -1, -1, 0, kLogin},  // quote header background, right
    {155, "个股报价选中背景", 54, 57, 59, -1, -1, 0, kLogin},  // quote selected background
    {156, "个股报价表头字体颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote header text
    {157, "个股报价商品字体颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote instrument text
    {158, "个股报价商品代码颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote code text
    {159, "个股报价分割线颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote separator lines
    {160, "个股报价闪烁涨颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote flash, rising
    {161, "个股报价闪烁跌颜色", 54, 57, 59, -1, -1, 0, kLogin},  // quote flash, falling
    {162, "最新价线", 128, 128, 128, -1, 0, 1, kLogin},  // last-price line
    {163, "最新价背景块颜色", 128, 128, 128, -1, -1, 0, kLogin},  // last-price label background
    {164, "最新价字体颜色", 128, 128, 128, -1, -1, 0, kLogin},  // last-price label text
    {165, "右小图闪烁平价颜色", 54, 57, 59, -1, -1, 0, kLogin},  // right pane flash, unchanged
    {166, "详细小窗文本颜色", 54, 57, 59, -1, -1, 0, kLogin},  // detail window text
    {167, "右小图秒数颜色", 54, 57, 59, -1, -1, 0, kLogin},  // right pane seconds text
    {168, "详细小窗边框颜色", 0, 0, 0, -1, -1, 0, kLogin},  // detail window border
};

// id, key, face, height, bold, listed.
const FontRow kFontRows[kFontRowCount] = {
    {2000, "Jarrow菜单体文本", "楷体_GB2312", 14, true, false},  // menu body text
    {2002, "Jarrow菜单标题文本", "楷体_GB2312", 35, true, false},  // menu title text
    {2001, "指数条", "宋体", 12, true, true},  // index bar
    {2003, "固定文本", "宋体", 16, true, true},  // fixed text
    {2004, "名称标题文本", "宋体", 16, true, true},  // name title text
    {2005, "报表字段文本", "宋体", 16, true, true},  // report field text
    {2006, "报表固定文本", "宋体", 16, true, true},  // report fixed text
    {2007, "报表动态文本", "System", 16, true, true},  // report dynamic text
    {2008, "Tab标签文本", "宋体", 12, false, true},  // tab label text
    {-1, "F10资讯Tab标签文本", "宋体", 16, false, false},  // F10 info tab label text
    {2009, "资讯浏览", "宋体", 14, false, true},  // info browsing
    {2010, "横向坐标", "Arial", 12, false, true},  // horizontal axis
    {2011, "纵向坐标", "Arial", 12, false, true},  // vertical axis
    {2012, "放大倍数", "Arial", 12, false, false},  // zoom factor
    {2013, "图元顶部标题", "Arial", 12, false, true},  // chart object top title
    {2014, "图元内文本", "Arial", 12, false, true},  // chart object text
    {0, "图形内标题文本(小)", "Arial", 9, false, false},  // chart inner title text (small)
    {2015, "浮动小窗口文本", "Arial", 14, false, false},  // floating window text
    {2016, "打印标题文本", "宋体", 14, false, true},  // print title
    {2017, "打印页脚文本", "宋体", 12, false, true},  // print footer
    {2018, "报表动态提示文本", "Arial", 14, false, true},  // report dynamic tip text
    {2019, "报价代码字体", "system", 16, true, true},  // quote code
    {2020, "标题代码字体", "system", 16, true, true},  // title code
    {0, "", "宋体", 16, true, false},
    {0, "", "宋体", 14, false, false},
    {2021, "TIP提示标题字体", "Arial", 12, true, true},  // tip title
    {2022, "TIP提示文本字体", "Arial", 12, false, true},  // tip text
    {2023, "右边小图表格字体", "System", 14, true, true},  // right small chart table
    {2024, "表格大字报价字体", "Courier New", 19, true, false},  // large quote digits in tables
    {2025, "成本分布云文本", "System", 16, true, true},  // cost distribution text
    {2026, "港股龙虎榜字体", "System", 16, true, true},  // HK top-list
    {2027, "港股买卖盘字体", "System", 16, true, true},  // HK bid/ask queue
    {2028, "页面Tab标签文本", "宋体", 12, false, true},  // page tab label
    {2029, "报价页面Tab标签文本", "宋体", 12, false, true},  // quote page tab label
    {2030, "右边小图数字字体", "system", 12, false, true},  // right small chart digits
    {2031, "悬浮窗股票名", "Arial", 16, false, true},  // floating window: instrument name
    {2032, "悬浮窗最新价", "Arial", 24, false, true},  // floating window: last price
    {2033, "悬浮窗其他按钮", "Arial", 12, false, true},  // floating window: other buttons
    {2034, "详细小窗字段", "宋体", 12, false, true},  // detail window: field names
    {2035, "详细小窗数据", "Arial", 12, false, true},  // detail window: data
    {2036, "个股行情表头字体", "Arial", 12, false, true},  // instrument quote: header
    {2037, "个股行情商品报价字体", "Arial", 12, false, true},  // instrument quote: quotes
    {2038, "个股行情商品代码字体", "Arial", 10, false, true},  // instrument quote: codes
    {2039, "个股行情商品最新价字体", "Arial", 12, false, true},  // instrument quote: last price
    {2040, "个股行情商品数据字体", "Arial", 12, false, true},  // instrument quote: data
    {2041, "右小图秒数字体", "宋体", 12, false, true},  // right small chart seconds
};

// id, name, kind, key, default text.
const OptionRow kOptionRows[kOptionRowCount] = {
    {4000, "分时图, 横坐标", 1, 0x8, "1"},  // intraday chart: x-axis
    {4001, "分时图, 纵坐标", 1, 0x10, "0"},  // intraday chart: y-axis
    {4002, "分时图，渐变色", 1, 0x80000000, "1"},  // intraday chart: gradient colours
    {4003, "日线图, 最大最小值加亮显示", 1, 0x1, "0"},  // daily chart: highlight highest and lowest
    {4004, "日线图, 横坐标", 1, 0x2, "1"},  // daily chart: x-axis
    {4005, "日线图, 纵坐标", 1, 0x4, "1"},  // daily chart: y-axis
    {4006, "日线图, 从右边开始缩放", 1, 0x20, "1"},  // daily chart: zoom from the right
    {4007, "日线图, 纵向从底部开始缩放", 1, 0x40, "1"},  // daily chart: vertical zoom from the bottom
    {4008, "分时图, 纵坐标右边显示", 1, 0x800, "0"},  // intraday chart: y-axis on the right
    {4009, "日线图, 曲线任意拖放", 1, 0x1000, ""},  // daily chart: curves can be dragged freely
    {4010, "日线图, 不同股票图形叠加", 1, 0x2000, ""},  // daily chart: overlay of other instruments
    {4011, "日线图, 可删除副图", 1, 0x4000, ""},  // daily chart: sub-charts can be deleted
    {4012, "日线图, 纵向年月日星期显示", 1, 0x8000, ""},  // daily chart: year/month/day/weekday shown vertically
    {4013, "日线图, 当前点需要数据提示", 1, 0x10000, ""},  // daily chart: data tip at the current point
    {4014, "日线图, 显示除权详细文本", 1, 0x20000, ""},  // daily chart: detailed ex-rights text
    {4015, "日线图, 自动除权", 1, 0x40000, ""},  // daily chart: automatic ex-rights adjustment
    {4016, "日线图, 向后除权", 1, 0x80000, ""},  // daily chart: backward ex-rights adjustment
    {4017, "日线图, 纵坐标右边显示", 1, 0x100000, "0"},  // daily chart: y-axis on the right
    {4018, "行情报价, 有行情更新时高亮显示", 1, 0x4000000, "1"},  // quotes: highlight on update
    {4020, "自动换页时间", 2, 0x6635, "1"},  // automatic page-turn time
    {4021, "涨速比较时间", 2, 0x6636, ""},  // rise-speed comparison time
    {4022, "公告新闻保存", 2, 0x6637, ""},  // keep announcements and news
    {4023, "买入交易费率", 2, 0x6638, ""},  // buy commission rate
    {4024, "卖出交易费率", 2, 0x6639, ""},  // sell commission rate
    {4025, "多日线天数", 2, 0x663A, "10"},  // days of multi-day chart
    {4026, "主力大单门限", 2, 0x6641, "500"},  // big-order threshold
    {4027, "登陆获取最快站点", 2, 0x6642, "2"},  // find fastest server at login
    {4028, "K线右边边界宽度", 2, 0x6643, "24"},  // K-line right margin width
    {4029, "预警时间间隔", 2, 0x663B, ""},  // alarm interval
    {4030, "多分钟线5分钟数", 2, 0x663C, "120"},  // count of 5-minute bars in multi-minute chart
    {4031, "日线资料存储", 2, 0x663D, ""},  // daily data storage
    {4032, "分笔成交存储", 2, 0x663E, ""},  // tick storage
    {4033, "默认主图", 2, 0x664A, "K线"},  // default main chart
    {4034, "多图组合", 2, 0x664B, "2*2"},  // multi-chart layout
    {4035, "报价分析表格线", 2, 0x664C, "4,无表格线"},  // grid lines of quote analysis
    {4036, "报表分析表格线", 2, 0x664D, "4,无表格线"},  // grid lines of report analysis
    {4037, "财务分析系列表格线", 2, 0x664E, "1,横向表格线"},  // grid lines of financial analysis
    {4038, "未完成的收益测试", 2, 0x664F, ""},  // unfinished profit test
    {4039, "多分时组合", 2, 0x6650, "10"},  // multi-intraday layout
    {4040, "中价计算方法", 2, 0x6651, ""},  // mid-price method
    {4041, "计算条件选股, 交易系统时权息校正", 2, 0x665F, ""},  // ex-rights correction in screening and trading systems
    {4042, "权息校正时调整成交量成交额", 2, 0x6660, ""},  // adjust volume and turnover in ex-rights correction
    {4043, "自动从本地盘读取数据", 2, 0x6661, "1"},  // read data from local disk automatically
    {4044, "开机自动启动预警", 2, 0x6662, "1"},  // start alarms at start-up
    {4045, "关闭系统时候显示提示", 2, 0x6663, "1"},  // prompt when closing
    {4046, "系统登录连接后自动更新:系统板块/除权数据/财务数据", 2, 0x6664, "1"},  // update blocks, ex-rights and finance data after login
    {4047, "K线总是保留前一缩放状态", 2, 0x6669, "0"},  // K-line keeps the previous zoom
    {4048, "快速隐藏时候显示提示", 2, 0x6665, "1"},  // prompt when hiding quickly
    {4049, "快速隐藏热键", 2, 0x6674, "131194"},  // quick-hide hot key
    {4050, "窗口风格", 2, 0x6652, "1, 单窗口风格"},  // window style
    {4051, "TIP提示文本显示最大行数", 2, 0x663F, "10"},  // tip text: maximum lines
    {4052, "TIP提示自动激活等待时间", 2, 0x6640, "800"},  // tip: activation delay
    {4053, "状态栏使用Windows标准风格", 2, 0x6666, "0"},  // standard status bar style
    {4054, "多分时组图中，不使用多图组合", 2, 0x6667, "1"},  // multi-intraday view without multi-chart layout
    {4055, "最小化到任务栏通知区域，不退出程序", 2, 0x666A, "1"},  // minimise to the notification area instead of exiting
    {4056, "退出程序", 2, 0x666B, "0"},  // exit the program
    {4057, "波段高低价比较范围", 2, 0x6644, "25"},  // range for swing high/low comparison
};

} // namespace settings_tables
