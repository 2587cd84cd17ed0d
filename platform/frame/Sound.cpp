#include "platform/frame/Sound.h"

#include <QFileInfo>

#include <cstdio>

#include "platform/frame/SoundDevice.h"
#include "platform/system/Library.h"

namespace plat {

namespace {

// The audio output's library, beside this one, loaded with the first sound and kept to the end.
const detail::SoundDeviceEntry* deviceEntry() {
  static const detail::SoundDeviceEntry* entry = []() -> const detail::SoundDeviceEntry* {
    std::string why;
    auto* fn = loadFunctionBeside<detail::SoundDeviceEntryFn>(reinterpret_cast<const void*>(&deviceEntry),
                                                             "libplat_sound.so", "orvexSoundDevice", &why);
    if (!fn) {
      std::fprintf(stderr, "The audio output's library could not be loaded: %s\n", why.c_str());
      return nullptr;
    }
    const detail::SoundDeviceEntry* found = fn();
    if (!found || found->version != detail::kSoundDeviceVersion) {
      std::fprintf(stderr, "The audio output's library does not fit this program.\n");
      return nullptr;
    }
    return found;
  }();
  return entry;
}

std::unique_ptr<SoundSink>& current() {
  static std::unique_ptr<SoundSink> sink;
  return sink;
}

}  // namespace

bool RecordingSoundSink::play(const std::string& file, bool loop, bool wait) {
  calls_.push_back(Call{Call::Kind::Play, file, loop, 0});
  playing_ = loop || !wait;
  return true;
}

void RecordingSoundSink::stop() {
  calls_.push_back(Call{Call::Kind::Stop, {}, false, 0});
  playing_ = false;
}

void RecordingSoundSink::beep(std::uint32_t type) { calls_.push_back(Call{Call::Kind::Beep, {}, false, type}); }

bool hasAudioDevice() {
  const detail::SoundDeviceEntry* entry = deviceEntry();
  return entry && entry->hasOutput();
}

void setSoundSink(std::unique_ptr<SoundSink> sink) { current() = std::move(sink); }

SoundSink& soundSink() {
  auto& s = current();
  if (!s) {
    if (hasAudioDevice()) {
      s.reset(deviceEntry()->make());
    } else {
      s = std::make_unique<RecordingSoundSink>();
    }
  }
  return *s;
}

bool playSound(const std::string& file, std::uint32_t flags) {
  SoundSink& sink = soundSink();
  if (file.empty()) {
    sink.stop();
    return true;
  }
  if ((flags & SND_NOSTOP) && sink.isPlaying()) return false;
  const QFileInfo info(QString::fromStdString(file));
  if (!info.isFile() || !info.isReadable()) {
    if (!(flags & SND_NODEFAULT)) sink.beep(0);
    return false;
  }
  const bool async = flags & SND_ASYNC;
  return sink.play(info.absoluteFilePath().toStdString(), async && (flags & SND_LOOP), !async);
}

void stopSound() { soundSink().stop(); }

bool messageBeep(std::uint32_t type) {
  soundSink().beep(type);
  return true;
}

}  // namespace plat
