// The state file's lines for the data maintenance sheet and the frame's notices.
#pragma once

#include <string>

// "buildrow=<name>|x,y[|checked]" for each row of the 生成数据 page's list while it shows (the
// screen point that toggles it), and "notice=<text>" for each notice pop-up on the screen.
void DescribeDataMaintState(std::string& out);
