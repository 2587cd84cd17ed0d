// The user-right test against the rights of the login.
#pragma once

inline constexpr unsigned kUserRightEvery = 0x1000;

// True when the rights record grants every right or lists this one.
bool HasUserRight(int right);
