#pragma once
// Carries out the move chosen at a decision point, tick by tick: the intents a player would
// press and let go of for it (a step is a tap, a climb a held key repeated about every other
// tick, a dig or fill held until the work is done), and for a plan the key moves one after
// another, each begun where the last one left the hero standing. The commands it gives are
// the game's whole input while a world is searched.

#include <vector>

#include "tools/solver/Move.h"
#include "world/TickCommand.h"

namespace solver {

class SearchWorld;

class MoveRunner {
  public:
    // Whether a key move is under way (none: the world stands at a decision point, or
    // between two key moves of a plan).
    bool moving() const { return move_ >= 0; }
    // Begins `move` (a key move, or kMoveCount + i for plans[i]) at a decision point.
    void begin(const SearchWorld& world, int move, const std::vector<Plan>& plans);
    // Before a tick: counts the plan's time and, where its last key move has ended (the hero
    // at a decision point), begins its next one or ends the plan.
    void continuePlan(const SearchWorld& world);
    // The player's command for the coming tick (what was let go of after the last tick, and
    // what is pressed now).
    TickCommand command();
    // After a tick: lets go of what the move is done with and ends it at the next decision
    // point. False when the move has run so long that the world must be stuck.
    bool after(const SearchWorld& world);
    // Ends the move under way without a word (the level is won).
    void stop() { move_ = -1; }
    // What the hero has been told since the last command and will act on in the next tick.
    const TickCommand& pending() const { return next_; }
    // Holes dug open by the moves so far.
    int holesDug() const { return holes_; }
    void setHolesDug(int holes) { holes_ = holes; }

  private:
    // The next key move of the plan under way, or -1 when it is over.
    int nextPlanMove(const SearchWorld& world);
    // Starts key move `move`, with the hero facing the way he stands now.
    void startKeyMove(const SearchWorld& world, int move);
    void press(uint8_t intent, bool down);

    TickCommand next_;  // the command being gathered for the coming tick
    uint8_t held_ = 0;  // the intents held down
    int move_ = -1;     // the key move under way, -1 at a decision point
    int moveTick_ = 0;  // ticks since it began
    bool released_ = false;
    int side_ = 1;  // the side the hero faced when the move began
    int holes_ = 0;
    Plan plan_;                // the plan under way (kind 0: none)
    int planTicks_ = 0;        // ticks since it began
    int planWaited_ = 0;       // ticks spent waiting at the trap
    int planDigs_ = 0;         // dig moves made at the trap
    int planOtherDigs_ = 0;    // and at the fort's second hole
    bool planFilled_ = false;  // the trap has been filled: the plan is over
};

}  // namespace solver
