// The state file's lines for the upgrade check: the published list the store installed, the
// update worker's starts, and the text of the message box the check shows.
#pragma once

#include <string>

// "upgradelist=1" once Setting/clientversion.ini is installed (else 0), "upgradeworker=<n>" the
// times the check started the update worker, "boxtext=" the caption and texts of the active window
// when it is not the main one (a message box: caption|text|buttons), else empty.
void DescribeUpgradeState(std::string& out);
