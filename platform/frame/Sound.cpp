#include "platform/frame/Sound.h"

#include <QApplication>
#include <QAudioDevice>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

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

bool hasAudioDevice() { return !QMediaDevices::audioOutputs().isEmpty(); }

void setSoundSink(std::unique_ptr<SoundSink> sink) { current() = std::move(sink); }

SoundSink& soundSink() {
  auto& s = current();
  if (!s) {
    if (hasAudioDevice()) {
      s = std::make_unique<DeviceSoundSink>();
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
