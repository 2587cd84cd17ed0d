// The combined request of a linked-unit code selection, which tests may take instead of the wire.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

// With an observer set the packed request goes to it and is not sent; an empty one sends again.
void SetLinkedRequestObserverForTests(std::function<void(const std::vector<std::uint8_t>&)> observer);
