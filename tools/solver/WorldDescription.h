#pragma once
// Where everything stands in a world of the search, in a few lines of text: the tick and
// score, the hero, every monster and widget, and the holes of every floor. Written at the top
// of the recording of the best world of a field that was not won, to show how far it got.

#include <string>
#include <vector>

namespace solver {

class SearchWorld;

std::vector<std::string> describeWorld(const SearchWorld& world);

}  // namespace solver
