#pragma once
// Shows the player what killed the hero: while he dies, a red burst stands over the monster
// that caught him and follows it until the level starts again. Drawn for the player only.

class GameField;
class Grubler;
class Monster;
class OClip;
class OWindow;

class CatchMark {
  public:
    // A mark of `window`'s play area, hidden until the hero is caught.
    explicit CatchMark(OWindow* window);
    // Takes the mark off the window.
    ~CatchMark();

    CatchMark(const CatchMark&) = delete;
    CatchMark& operator=(const CatchMark&) = delete;

    // Marks the monster of `field` nearest the hero while he is dead, else nothing; true when
    // the screen changed.
    bool follow(const GameField* field, const Grubler* hero);

    // The mark (nullptr until the first catch) and the monster it stands over, if any.
    const OClip* mark() const { return burst; }
    const Monster* marked() const { return catcher; }

  private:
    OWindow* window;
    OClip* burst = nullptr;
    const Monster* catcher = nullptr;
};
