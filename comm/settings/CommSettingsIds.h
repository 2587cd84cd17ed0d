// Control ids shared by the library's server and proxy lists.
#pragma once

inline constexpr int kIdcServerList = 11018;
inline constexpr int kIdcAdd = 1071;
inline constexpr int kIdcModify = 1074;
inline constexpr int kIdcDelete = 1002;
inline constexpr int kIdcSetDefault = 11043;
inline constexpr int kIdcName = 1036;
inline constexpr int kIdcAddress = 1068;
inline constexpr int kIdcPort = 1069;
inline constexpr int kIdcPassword = 1016;
inline constexpr int kIdcOperator = 11036;

// The question before deleting list rows.
inline constexpr const char* kDeleteQuestion = "您真的确定删除选中项？";
inline constexpr const char* kDeleteCaption = "提示：";

// The images of the list rows: the current (or in-use) row and every other row.
inline constexpr int kListImageCurrent = 0;
inline constexpr int kListImageNone = -1;
inline constexpr int kListImageSize = 16;
