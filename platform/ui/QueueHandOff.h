// Qt hands a queued event to the receiving thread under a lock inside its own libraries, which
// a ThreadSanitizer build doesn't see; without being told, it reports what the event carries
// (the event itself, its payload, a queued functor) as raced. Elsewhere these do nothing.
#pragma once

namespace plat::detail {

// Held by the posting thread from before it makes the event or functor until the post has
// returned: what Qt writes while queueing it is covered too, not only what came before.
class QueueHandOff {
 public:
  QueueHandOff();
  ~QueueHandOff();
  QueueHandOff(const QueueHandOff&) = delete;
  QueueHandOff& operator=(const QueueHandOff&) = delete;
};
// The receiving thread, before it delivers an event: it sees every hand-over that has ended.
void takeOverFromQueue();

}  // namespace plat::detail
