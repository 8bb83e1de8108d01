#pragma once
// What the sound of every desktop does alike: the mixer is open only while a device took it,
// closing it gives the device back and forgets the sounds loaded, and the requests of the game
// and of its tick thread are taken one at a time.

#include <mutex>

#include "engine/platform/SoundPort.h"

namespace platform {

class MixerSwitch : public SoundPort {
  public:
    // Open while openDevice took the device; closing gives it back.
    bool openMixer() final;
    bool mixerOpen() final;
    void closeMixer() final;

  protected:
    // Takes the mixing device, with the lock held; false when there is none.
    virtual bool openDevice() = 0;
    // Gives the device back and forgets the sounds loaded, with the lock held.
    virtual void closeDevice() = 0;
    // Whether the mixer is open; read with the lock held.
    bool isOpen() const { return mixerOpen_; }

    // Held by every request; a request may take it again on its own thread.
    std::recursive_mutex soundMutex_;

  private:
    bool mixerOpen_ = false;
};

}  // namespace platform
