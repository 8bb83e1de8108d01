#pragma once
// Which web addresses the game may hand to the user's browser.

#include <string_view>

namespace platform {

// True only for an http:// or https:// address with something after the scheme, no
// control characters or spaces, and never one that begins with '-' (it would read as an option).
bool isOpenableUrl(std::string_view url);

}  // namespace platform
