// Writes one settings line (the ';'-separated form of the template files) into the user's file.
#pragma once

#include <string>

// The file kinds: 1 ColorTempl.cfg, 2 FontTempl.cfg, 8 BasicParamSet.cfg, 0x80 the external
// programs' file, any other TableColGroup.cfg. A value whose first field is 1 goes into the
// kind's file under the section named by the profile's "system" entry of that file; 8 goes
// under "系统通用设置" of BasicParamSet.cfg. 0 when nothing was written.
int WriteSettingValue(const std::string& key, const std::string& value, int fileKind);
