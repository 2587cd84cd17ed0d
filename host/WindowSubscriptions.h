// The one registry of the answer subscriptions that windows keep beside their class.
#pragma once

#include "host/AnswerBus.h"

namespace host {

// Never destroyed: a window that goes during the program's exit, after other statics, still
// drops its own subscription here.
AnswerSubscriptions& WindowSubscriptions();

}  // namespace host
