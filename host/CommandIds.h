// Command ids of the main menu's range 29794-30294 that the frame's handlers act on.
#pragma once

#include <cstdint>

inline constexpr std::uint32_t kMenuCommandFirst = 29794;
inline constexpr std::uint32_t kMenuCommandLast = 30294;

// Bars and windows.
inline constexpr std::uint32_t kCmdMainToolBar = 29796;
inline constexpr std::uint32_t kCmdDrawToolBar = 29797;
inline constexpr std::uint32_t kCmdTicker = 29798;
inline constexpr std::uint32_t kCmdStatusBar = 29799;
inline constexpr std::uint32_t kCmdCrossCursor = 29801;
inline constexpr std::uint32_t kCmdPageTabs = 29802;
inline constexpr std::uint32_t kCmdAutoPaging = 29803;
inline constexpr std::uint32_t kCmdTypeSwitch = 29806;
inline constexpr std::uint32_t kCmdAlarmSwitch = 29812;
inline constexpr std::uint32_t kCmdAlarmSettings = 29813;
inline constexpr std::uint32_t kCmdNewAlarmSystem = 29903;
inline constexpr std::uint32_t kCmdAlarmList = 29814;
inline constexpr std::uint32_t kCmdCalculator = 29815;
inline constexpr std::uint32_t kCmdDoubleClickFirst = 29820;
inline constexpr std::uint32_t kCmdDoubleClickLast = 29823;
inline constexpr std::uint32_t kCmdUpdateNotes = 29824;
inline constexpr std::uint32_t kCmdMakerSite = 29825;
// Periods: 29844-29853 are codes 1-10, 29907-29910 codes 11-14; 29906, 29911, 29912 have none.
inline constexpr std::uint32_t kCmdPeriodFirst = 29844;
inline constexpr std::uint32_t kCmdPeriodLast = 29853;
inline constexpr std::uint32_t kCmdMultiDayPeriod = 29852;
inline constexpr std::uint32_t kCmdPeriodExtraFirst = 29906;
inline constexpr std::uint32_t kCmdPeriodExtraLast = 29912;
inline constexpr std::uint32_t kCmdTodayIntraday = 29858;
inline constexpr std::uint32_t kCmdMultiStock = 29856;
inline constexpr std::uint32_t kCmdMultiPeriod = 29857;
inline constexpr std::uint32_t kCmdDeleteStockOverlay = 29863;
// 10%分时图坐标: the intraday figure takes it with the request 2 (switch its axis) or with its own
// id (is the fixed axis on?).
inline constexpr std::uint32_t kCmdTenPercentAxis = 29881;
inline constexpr std::intptr_t kTenPercentAxisRequest = 2;
inline constexpr std::uint32_t kCmdDeleteOverlay = 29882;
inline constexpr std::uint32_t kCmdDefineScreen = 29883;
inline constexpr std::uint32_t kCmdReinitialise = 29894;
inline constexpr std::uint32_t kCmdRedownload = 29905;
inline constexpr std::uint32_t kCmdIntervalReport = 29918;
inline constexpr std::uint32_t kCmdExRightsForward = 29925;
inline constexpr std::uint32_t kCmdExRightsBackward = 29926;
inline constexpr std::uint32_t kCmdExRightsAdvanced = 29927;
inline constexpr std::uint32_t kCmdExRightsNone = 29928;
inline constexpr std::uint32_t kCmdExRightsBackwardKey = 29929;
inline constexpr std::uint32_t kCmdShowDownloads = 29930;
inline constexpr std::uint32_t kCmdStockBatch = 29933;
inline constexpr std::uint32_t kCmdMultiDayFirst = 29937;
inline constexpr std::uint32_t kCmdMultiDayLast = 29947;
inline constexpr std::uint32_t kCmdLayout2x2 = 29948;
inline constexpr std::uint32_t kCmdLayout3x3 = 29949;
inline constexpr std::uint32_t kCmdLayout4x4 = 29950;
inline constexpr std::uint32_t kCmdZoomIn = 29975;
inline constexpr std::uint32_t kCmdZoomOut = 29976;
inline constexpr std::uint32_t kCmdMoveLeft = 29977;
inline constexpr std::uint32_t kCmdMoveRight = 29978;
inline constexpr std::uint32_t kCmdPageUp = 29979;
inline constexpr std::uint32_t kCmdPageDown = 29980;
inline constexpr std::uint32_t kCmdPanChart = 29981;
inline constexpr std::uint32_t kCmdInsertLeft = 29982;
inline constexpr std::uint32_t kCmdInsertAbove = 29983;
inline constexpr std::uint32_t kCmdInsertRight = 29984;
inline constexpr std::uint32_t kCmdInsertBelow = 29985;
inline constexpr std::uint32_t kCmdDeleteUnit = 29986;
inline constexpr std::uint32_t kCmdZoomUnit = 29987;
inline constexpr std::uint32_t kCmdBrokerFirst = 29988;
inline constexpr std::uint32_t kCmdBrokerLast = 29990;
inline constexpr std::uint32_t kCmdRightPanel = 29974;
inline constexpr std::uint32_t kCmdFullScreen = 29996;
inline constexpr std::uint32_t kCmdReselectTab = 29999;
inline constexpr std::uint32_t kCmdSystemSettings = 30000;
inline constexpr std::uint32_t kCmdMaximizePane = 30001;
inline constexpr std::uint32_t kCmdSplitColumns = 30002;
inline constexpr std::uint32_t kCmdSplitRows = 30003;
inline constexpr std::uint32_t kCmdConnect = 30004;
inline constexpr std::uint32_t kCmdDisconnect = 30005;
inline constexpr std::uint32_t kCmdBack = 30009;
inline constexpr std::uint32_t kCmdTechAnalysis = 30012;
inline constexpr std::uint32_t kCmdIntraday = 30013;
inline constexpr std::uint32_t kCmdStockInfo = 30014;
inline constexpr std::uint32_t kCmdF9 = 30015;
inline constexpr std::uint32_t kCmdNextFrame = 30017;
inline constexpr std::uint32_t kCmdNothing = 30018;
inline constexpr std::uint32_t kCmdCommOptions = 30022;
inline constexpr std::uint32_t kCmdAutoScrollOff = 30027;
inline constexpr std::uint32_t kCmdShowFields = 30033;
// Items of the text menus: each runs its menu command text (kind;parameter).
inline constexpr std::uint32_t kCmdTextMenuUserBlocks = 29887;
inline constexpr std::uint32_t kCmdTextMenuClassStocks = 29888;
inline constexpr std::uint32_t kCmdTextMenuSystemBlocks = 29889;
inline constexpr std::uint32_t kCmdTextMenuIntraday = 29891;
inline constexpr std::uint32_t kCmdTextMenuBuySellForce = 29892;
inline constexpr std::uint32_t kCmdTextMenuVolumeRatio = 29893;
inline constexpr std::uint32_t kCmdTick = 30038;
inline constexpr std::uint32_t kCmdExport = 30040;
inline constexpr std::uint32_t kCmdRemoveFromBlock = 30044;  // 从板块中删除 of the table's menu
inline constexpr std::uint32_t kCmdHistorySync = 30050;
inline constexpr std::uint32_t kCmdChangePassword = 30057;
inline constexpr std::uint32_t kCmdArbitrage = 30058;
inline constexpr std::uint32_t kCmdCustomScreening = 29865;
inline constexpr std::uint32_t kCmdRestoreDefaults = 30063;
inline constexpr std::uint32_t kCmdIntervalStats = 30065;
inline constexpr std::uint32_t kCmdDeleteIndicators = 30073;
inline constexpr std::uint32_t kCmdDeleteDrawings = 30074;
inline constexpr std::uint32_t kCmdTemplateBlack = 30075;
inline constexpr std::uint32_t kCmdTemplateWhite = 30076;
inline constexpr std::uint32_t kCmdDoubleKLine = 30078;
inline constexpr std::uint32_t kCmdDrawAlarm = 30079;
inline constexpr std::uint32_t kCmdOpenMainWindow = 30081;
inline constexpr std::uint32_t kCmdTrayExit = 30082;
inline constexpr std::uint32_t kCmdMiniWindow = 30083;
inline constexpr std::uint32_t kCmdDrawToolFirst = 30131;
inline constexpr std::uint32_t kCmdDrawToolLast = 30181;
// The drawing tools the two shortcuts send on.
inline constexpr std::uint32_t kCmdDrawToolAlarm = 30157;
inline constexpr std::uint32_t kCmdDrawToolDeleteAll = 30160;

// Dynamic-menu placeholders.
inline constexpr std::uint32_t kCmdFuturesClasses = 30036;
inline constexpr std::uint32_t kCmdMarketList = 30037;
inline constexpr std::uint32_t kCmdRankingItems = 30047;
inline constexpr std::uint32_t kCmdShSzRanking = 30048;
inline constexpr std::uint32_t kCmdHkRanking = 30049;
