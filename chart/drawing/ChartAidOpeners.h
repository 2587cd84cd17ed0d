// The chart aids' dialogs as the commands ask for them by name: the replay panel and the two
// label settings dialogs.
#pragma once

// Registers "CReplayDlg", "CDlgLabelSetting" and "CDlgTechLabelSetting".
void RegisterChartAidOpeners();
