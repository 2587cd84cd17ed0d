// A hook through which a test answers the next modal dialog or message box.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/ui/Messages.h"

namespace plat {

// What the dialog code tells the hook about the modal window it is about to run.
struct ModalRequest {
  enum class Kind { Dialog, MessageBox };
  Kind kind = Kind::Dialog;
  WindowId window = 0;     // the dialog, once created (0 for a message box)
  std::string className;   // the dialog's class, when it has one
  std::string caption;
  std::string text;        // a message box's text
  std::uint32_t type = 0;  // a message box's MB_* type
  std::uint32_t templateId = 0;
};

// Answers one modal request: the modal result to end it with.
using ModalAnswer = std::function<int(const ModalRequest&)>;

// Queues an answer for the next modal request (first queued, first used).
void pushModalAnswer(ModalAnswer answer);
// Every modal request is answered by this one until it is cleared (null clears).
void setModalHook(ModalAnswer hook);
void clearModalAnswers();
// For the dialog code: when a test waits with an answer, fills result and returns true; the
// dialog then ends with that result instead of running its loop.
bool takeModalAnswer(const ModalRequest& request, int* result);
// Modal requests seen since the start (tests check that a box was shown).
int modalRequestCount();

}  // namespace plat
