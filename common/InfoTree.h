// Lookups in the information tree file Setting/InfoTree.ini.
#pragma once

#include <string>
#include <vector>

// The sections whose name contains "网上个股资料", in file order; their number.
int GetOnlineInfoSections(std::vector<std::string>& out);

// All key names of those sections (empty section names skipped), in order; their number.
int GetInfoTreeKeys(const std::vector<std::string>& sections, std::vector<std::string>& out);

// TRUE when such sections exist and hold at least one key.
bool HasOnlineStockInfo();
