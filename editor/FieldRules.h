#pragma once
// The rules a field breaks, each marked at its cell with a sentence for the editor to show
// while the field is drawn: what the level reader refuses (a pole top without a foot, a pole
// foot without a top) and what `leveltool lint` refuses (no hero or two, a monster no trap can
// kill, a star out of reach), and a field with nothing that ends it (no star, no monster that
// can die).

#include <string>
#include <vector>

struct EditedField;

// A broken rule at a cell.
struct RuleMark {
    int floor = 0;  // 0 the bottom floor
    int pos = 0;
    std::string sentence;
};

// Every rule `field` breaks, in the order of its cells. Builds a copy of the field for the
// deeper checks, so no other field may be built while it runs.
std::vector<RuleMark> fieldRuleMarks(const EditedField& field);
