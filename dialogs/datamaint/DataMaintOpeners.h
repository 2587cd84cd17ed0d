// The openers of the data maintenance dialogs the commands ask for by name.
#pragma once

void RegisterDataMaintOpeners();
