#pragma once
// The system volume: mutes or unmutes the default output of the sound server
// (PulseAudio, or PipeWire through its PulseAudio interface) with pactl.

#include <memory>
#include <qcoro/qcorotask.h>
#include <vector>

class KabukCalistirici;

class SesSeviyesi {
public:
    virtual ~SesSeviyesi() = default;
    // Throws when the sound server cannot be reached.
    virtual QCoro::Task<> sessizYap(bool sessiz) = 0;

    // The one in use: pactl through the system shell runner unless a test set another.
    static SesSeviyesi& inst();
    // Tests: nullptr returns to the real one.
    static void setInst(std::shared_ptr<SesSeviyesi> s);
};

// pactl set-sink-mute @DEFAULT_SINK@ 1|0, run as a program with its arguments.
class PactlSesSeviyesi : public SesSeviyesi {
public:
    explicit PactlSesSeviyesi(std::shared_ptr<KabukCalistirici> kabuk);
    QCoro::Task<> sessizYap(bool sessiz) override;

private:
    std::shared_ptr<KabukCalistirici> _kabuk;
};

// For tests: records each call (true = muted).
class KayitSesSeviyesi : public SesSeviyesi {
public:
    QCoro::Task<> sessizYap(bool sessiz) override;
    std::vector<bool> cagrilar;
    bool hataVer = false;
};
