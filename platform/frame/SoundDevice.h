// Between the sounds and the audio output, which lives in a library of its own
// (libplat_sound.so beside this one) loaded with the first sound: the multimedia module and the
// codec and sound-server libraries under it would cost every start their loading, and most
// sessions never sound.
#pragma once

#include "platform/frame/Sound.h"

namespace plat::detail {

// The sound library's one export, "orvexSoundDevice".
struct SoundDeviceEntry {
  int version;
  bool (*hasOutput)();
  // A sink playing through the audio output; the caller owns it.
  SoundSink* (*make)();
};
inline constexpr int kSoundDeviceVersion = 1;
using SoundDeviceEntryFn = const SoundDeviceEntry*();

}  // namespace plat::detail
