// Qt hands a queued event to the receiving thread under a lock inside its own libraries, which
// a ThreadSanitizer build doesn't see; without being told, it reports what the event carries
// (the event itself, its payload, a queued functor) as raced. Elsewhere these do nothing.
#pragma once

namespace plat::detail {

// The posting thread, right before it queues an event or a functor for another thread.
void handOffToQueue();
// The receiving thread, before it delivers an event.
void takeOverFromQueue();

}  // namespace plat::detail
