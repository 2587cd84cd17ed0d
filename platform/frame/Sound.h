// Sounds: a sound file played once or in a loop and stopped, and the beep. Everything goes
// through a sink; tests and machines without an audio device put a recording one in.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat {

// playSound flags (the ones the system's code passes keep their numbers).
inline constexpr std::uint32_t SND_SYNC = 0x0000;
inline constexpr std::uint32_t SND_ASYNC = 0x0001;
inline constexpr std::uint32_t SND_NODEFAULT = 0x0002;
inline constexpr std::uint32_t SND_LOOP = 0x0008;  // with SND_ASYNC
inline constexpr std::uint32_t SND_NOSTOP = 0x0010;
inline constexpr std::uint32_t SND_FILENAME = 0x00020000;

class SoundSink {
 public:
  virtual ~SoundSink() = default;
  // Starts a file (the one playing stops first); wait: returns when it has played.
  virtual bool play(const std::string& file, bool loop, bool wait) = 0;
  virtual void stop() = 0;
  virtual bool isPlaying() const = 0;
  virtual void beep(std::uint32_t type) = 0;
};

// Keeps every call instead of sounding.
class RecordingSoundSink : public SoundSink {
 public:
  struct Call {
    enum class Kind { Play, Stop, Beep };
    Kind kind;
    std::string file;
    bool loop = false;
    std::uint32_t beepType = 0;
  };
  bool play(const std::string& file, bool loop, bool wait) override;
  void stop() override;
  bool isPlaying() const override { return playing_; }
  void beep(std::uint32_t type) override;
  const std::vector<Call>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::vector<Call> calls_;
  bool playing_ = false;
};

// The sink in use; null puts back the device's. The recording sink is the default where the
// machine has no audio output.
void setSoundSink(std::unique_ptr<SoundSink> sink);
SoundSink& soundSink();
bool hasAudioDevice();

// As the original: an empty file stops what plays (true); a file that is missing gives the
// default beep unless SND_NODEFAULT, and false; SND_NOSTOP does not interrupt a sound.
bool playSound(const std::string& file, std::uint32_t flags);
void stopSound();
// The beep of a message-box type (0: the default one).
bool messageBeep(std::uint32_t type = 0);

}  // namespace plat
