// The swallow-next-character flag: the chart text tool sets it when its edit box opens, so the
// character of the key that opened it does not start the frame's keyboard lookup.
#pragma once

void SetSwallowNextChar(int value);
int GetSwallowNextChar();
