// The information service's verb answers ("Action=<verb>" and key=value lines): finding keys,
// the payload line, the grade, department and service-column decoders, and the combo-box and
// form helpers that show what they decoded.
#pragma once

#include "info/items/ZiXunInfo.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plat {
class ComboBox;
class Window;
}  // namespace plat

using CQrmGrid = std::vector<std::vector<std::string>>;
// Column -> group of the service columns.
using CZXLongMap = std::map<std::int32_t, std::int32_t>;

enum class InfoVerb { None, RankInfo, Department, ServiceDetail };

// The value of the first line "key=value..." (key without case); 1 when found. A value holding
// "=" ends there.
int FindKeyValue(const std::string& key, std::string& value, const std::vector<std::string>& lines);
// The decimal value of the key, 0 when absent.
int FindKeyNumber(const std::string& key, const std::vector<std::string>& lines);
// Which verb an answer text answers and its payload line: None for fewer than four lines (no
// payload), an errorno below 1 or another verb.
InfoVerb ReadVerbAnswer(const std::string& text, std::string& payload);
// "name=key|value<02>key|value..." into the verb line "Action=name\r\n" and the lists; 1 when a
// value was added.
int ParseVerbPayload(const std::string& payload, std::string& verbLine,
                     std::vector<std::string>& keys, std::vector<std::string>& values);
// Unsigned decimals, -1 for a text that is none; 0 for an empty list.
int ParseNumberList(const std::vector<std::string>& list, std::vector<std::int32_t>& numbers);
int DecodeRankInfoPayload(CZXSrvInfoMap& grades, CQrmGrid& gradeGrid, CQrmGrid& feeGrid,
                          const std::vector<std::string>& keys,
                          const std::vector<std::string>& values);
int DecodeServiceDetailPayload(CZXLongMap& columnGroups, CZXSrvInfoMap& columns,
                               CZXSrvInfoMap& groups, const std::vector<std::string>& keys,
                               const std::vector<std::string>& values);
int DecodeDepartmentPayload(CZXSrvInfoMap& departments, const std::vector<std::string>& keys,
                            const std::vector<std::string>& values, plat::ComboBox* combo,
                            bool gradeOrder);
// The key of the entry with that ordinal; 0 when none has it.
int KeyOfOrdinal(int ordinal, std::int32_t& key, const CZXSrvInfoMap& map);
// The map's names in answer order (grades highest first with gradeOrder, the user's highest
// applicable grade preselected), each with its key as item data.
int FillComboFromMap(const CZXSrvInfoMap& map, plat::ComboBox* combo, int selection,
                     bool gradeOrder);
// A control's text without blanks at its ends; 1 when not empty.
int GetDlgItemTextTrimmed(plat::Window* window, int id, std::string& text);
int GetWindowTextTrimmed(plat::Window* window, std::string& text);
// The item data of the item (the selection for a negative index); 0 when none.
int GetComboItemData(plat::ComboBox* combo, std::int32_t& value, int index);
