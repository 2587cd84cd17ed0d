#include <QApplication>
#include <QAudioDevice>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

#include <memory>

#include "platform/frame/SoundDevice.h"
#include "platform/ui/App.h"

namespace plat {

namespace {

// WAV files through the audio output; the beep through the desktop.
class DeviceSoundSink : public SoundSink {
 public:
  bool play(const std::string& file, bool loop, bool wait) override {
    if (!effect_) effect_ = std::make_unique<QSoundEffect>();
    effect_->stop();
    effect_->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    effect_->setLoopCount(loop ? QSoundEffect::Infinite : 1);
    effect_->play();
    if (wait && !loop) {
      // Synchronous: until it has played (or a minute passed).
      LocalLoop local;
      QTimer guard;
      guard.setSingleShot(true);
      QObject::connect(&guard, &QTimer::timeout, [&] { local.exit(1); });
      QObject::connect(effect_.get(), &QSoundEffect::playingChanged, &guard, [&] {
        if (!effect_->isPlaying() && effect_->status() != QSoundEffect::Loading) local.exit(0);
      });
      guard.start(60000);
      local.exec();
    }
    return effect_->status() != QSoundEffect::Error;
  }
  void stop() override {
    if (effect_) effect_->stop();
  }
  bool isPlaying() const override { return effect_ && effect_->isPlaying(); }
  void beep(std::uint32_t) override { QApplication::beep(); }

 private:
  std::unique_ptr<QSoundEffect> effect_;
};

bool hasOutput() { return !QMediaDevices::audioOutputs().isEmpty(); }
SoundSink* makeSink() { return new DeviceSoundSink(); }

constexpr detail::SoundDeviceEntry kEntry{detail::kSoundDeviceVersion, &hasOutput, &makeSink};

}  // namespace

}  // namespace plat

extern "C" __attribute__((visibility("default"))) const plat::detail::SoundDeviceEntry* orvexSoundDevice() {
  return &plat::kEntry;
}
