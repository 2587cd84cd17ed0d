// The link commands of the hypertext dialog's pages: the address forms, the three FilterMenu.cfg
// menus they open and the placing of indicators on the current chart.
#pragma once

#include <string>

class CSelfMenuManager;

// The pop-up link command words and numbers.
inline constexpr const char* kLinkToolBarWord = "工具条";
inline constexpr const char* kLinkInfoTreeWord = "左边资讯树";
inline constexpr const char* kLinkRightPattern = "请联系在线服务人员开通免费体验，或拨打联系电话：%s。";
inline constexpr const char* kLinkRightPhone = "（全国免费热线：）";
inline constexpr const char* kTopTitleButtonFile = "TopTitleButton.cfg";

// True when the lower-cased text begins with "http://" or "www.".
bool IsWebAddress(const std::string& text);
// Two hexadecimal digits a byte (other characters count as 0), the bytes read as GBK; a last
// odd digit is dropped.
std::string HexDecodeText(const std::string& text);
// The message of a missing right.
std::string MissingRightText();
// "＆" → "&", "？" → "?", "|" → "/", then the account placeholders.
std::string CleanLinkAddress(const std::string& text);

// Kind 1: the name is a list of indicator combinations (";" between panes, "," within one);
// kind 2: an indicator's name. Placed on the current chart page, or on a new chart frame of the
// current instrument; 1 when something was sent.
int DropFormulaOnPage(int kind, const std::string& name);
