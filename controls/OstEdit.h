// The makers' edit control: the user, password and limit edits of the communication dialogs.
#pragma once

#include "platform/controls/Edit.h"

class COstEdit : public plat::Edit {};
