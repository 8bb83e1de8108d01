#pragma once
// Shows the player where the hero can climb: while he stands in the cell of a pole, a gold
// chevron glows beside the pole's end, above his head for a pole that rises from his floor and
// under the floor for one that goes down. The mark is drawn for the player only; the rules of
// climbing know nothing of it.

class GameField;
class Grubler;
class OClip;
class OWindow;

class PoleMark {
  public:
    // A mark of `window`'s play area, hidden until the hero stands at a pole.
    explicit PoleMark(OWindow* window);
    // Takes the marks off the window.
    ~PoleMark();

    PoleMark(const PoleMark&) = delete;
    PoleMark& operator=(const PoleMark&) = delete;

    // Puts the marks where the hero stands now in `field` (none without a hero or a field, or
    // while he is on a pole); true when the screen changed.
    bool follow(const GameField* field, const Grubler* hero);

    // The marks of a pole up and of a pole down (nullptr until first needed).
    const OClip* upMark() const { return marks[0]; }
    const OClip* downMark() const { return marks[1]; }

  private:
    // Shows mark i at (x, y, z), or hides it; true when that changed anything.
    bool place(int i, bool shown, double x, double y, double z);

    OWindow* window;
    OClip* marks[2] = {nullptr, nullptr};
};
