#pragma once
// A gamepad played as the game's keys: the d-pad and the left stick walk and climb, A (or X)
// digs, B fills, Start pauses, Back asks for a new game; in a dialog the d-pad moves the
// focus, A presses and B cancels. Held keys follow what is held on any pad: a key goes up
// only when nothing that pressed it is held any more.

#include <map>
#include <utility>
#include <vector>

namespace platform {

// The buttons of a game controller, named by their place on the usual pad.
enum class PadButton {
    a,
    b,
    x,
    y,
    back,
    guide,
    start,
    leftStick,
    rightStick,
    leftShoulder,
    rightShoulder,
    up,
    down,
    left,
    right
};
// The axes the game listens to.
enum class PadAxis { leftX, leftY };

// One key change the pad causes: the key's code, down or up, and on a key-down the character
// that key types by itself (Enter 13, Escape 27, Tab 9), or 0.
struct PadKey {
    int code = 0;
    bool down = false;
    int ch = 0;
    bool operator==(const PadKey&) const = default;
};

class PadMapper {
  public:
    // How far a stick must lean to press its direction, and how far back to release it.
    static constexpr int kPressAt = 16384, kReleaseAt = 8192;

    // Key changes for a button of pad `pad` pressed or released; `dialog` says whether the
    // window the pad steers is a dialog (at the press: the release matches it).
    std::vector<PadKey> button(int pad, PadButton button, bool down, bool dialog);
    // Key changes for a stick axis of pad `pad` at `value` (-32768 … 32767).
    std::vector<PadKey> axis(int pad, PadAxis axis, int value, bool dialog);
    // Everything pad `pad` still holds goes up: it was unplugged.
    std::vector<PadKey> unplug(int pad);

  private:
    // The key a source presses, 0 for none.
    static int keyFor(int source, bool dialog);
    void press(int pad, int source, bool dialog, std::vector<PadKey>& out);
    void release(int pad, int source, std::vector<PadKey>& out);

    std::map<std::pair<int, int>, int> held_;  // (pad, source) -> the key it holds down
    std::map<int, int> holders_;               // key -> how many sources hold it
};

}  // namespace platform
