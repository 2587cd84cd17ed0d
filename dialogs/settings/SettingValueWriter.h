// Writes one settings line (the ';'-separated form of the template files) into the user's file.
#pragma once

#include <string>

// The file kinds: 1 ColorTempl.cfg, 2 FontTempl.cfg, 8 BasicParamSet.cfg, 0x80 the external
// programs' file, any other TableColGroup.cfg. A line whose first field is 1 goes into the
// kind's file under the section of the profile's current scheme of that file (nothing without
// one); 8 goes under "系统通用设置" of BasicParamSet.cfg, which belongs to no scheme. 0 when
// nothing was written.
int WriteTemplateEntry(const std::string& key, const std::string& line, int kindBits);
