#pragma once
// Where the parts of the game window stand (800 x 600 logical pixels, the origin at the top
// left): the play area and the notices on it, the counters, the lives and the strength bottle
// in the niches of the panel below the field, the buttons of the title strip and of the
// panel, and how the window's own sprites stack against the level's. One table, so that a
// change of the panel's art is matched here and nowhere else.

namespace gamelayout {

// A top-left corner on the game window.
struct Spot {
    int x = 0, y = 0;
};

// --- The play area ----------------------------------------------------------------------
constexpr int kWindowWidth = 800;  // the game window's logical width
constexpr int kPlayTop = 20;       // the play area begins below the title strip
constexpr int kPlayBottom = 500;   // and ends where the bottom panel begins
// The notices stand centred on the play area's middle column: the level and pause notices
// on its middle (or below the lowest floor), the demo's at its top, the mute key's answer
// between the two.
constexpr int kNoticeX = 400;
constexpr int kNoticeY = 262;
constexpr int kDemoNoticeY = 58;
constexpr int kSoundNoticeY = 96;

// --- The HUD of the bottom panel --------------------------------------------------------
constexpr Spot kScore{672, 525};  // the score counter's first digit
constexpr int kScoreDigits = 6;   // no game reaches a million points
constexpr Spot kLevel{672, 557};  // the level counter's first digit
constexpr int kLevelDigits = 2;
constexpr int kDigitSpacing = 19;         // from one digit of a counter to the next
constexpr Spot kLives{294, 510};          // the first of the figures that count the lives
constexpr Spot kStrengthBottle{12, 502};  // the top of the strength bottle, 98 above the bottom
constexpr Spot kGameOver{360, 250};       // the "GAME OVER" line over the field
// The skill's name: its left end right of the level's two digits, centred on the middle line
// of their niche.
constexpr int kSkillX = 728;
constexpr int kLevelNicheMiddleY = 570;
// The centres of the captions of the lives (under the figures) and of the counters (left of
// their digits), and how wide each may be.
constexpr Spot kLivesCaption{383, 588};
constexpr int kLivesCaptionWidth = 180;
constexpr Spot kScoreCaption{628, 538};
constexpr Spot kLevelCaption{628, 570};
constexpr int kCounterCaptionWidth = 70;
// The key legend on the plate between the lives and the counters: four rows of key caps and
// words from this corner, the words no further right than kKeyLegendRight.
constexpr Spot kKeyLegend{506, 518};
constexpr int kKeyLegendRow = 16;
constexpr int kKeyLegendRight = 578;

// --- The buttons ------------------------------------------------------------------------
// Close, down and help sit side by side at the right end of the title strip, this far apart
// and from the window's edge; the new-game button at the strip's left end.
constexpr int kTitleButtonGap = 2;
constexpr Spot kNewGameTop{9, 3};
// The panel's two rows.
constexpr Spot kNewGameBottom{59, 506};
constexpr Spot kScores{176, 506};
constexpr Spot kBlank{59, 547};
constexpr Spot kOptions{110, 547};
constexpr Spot kMoreGames{192, 547};

// --- Depths -----------------------------------------------------------------------------
// A larger depth is farther back. The level's own sprites stand from 200 per floor down to
// the nearest floor's band (world/Depths.h); the window's own are behind all of them or in
// front of all of them.
constexpr double kBackgroundDepth = 1000;  // the background picture, behind every floor
constexpr double kHudDepth = 0;            // the panel's counters, lives, skill and bottle foot
constexpr double kLiquidDepth = 5;         // the strength liquid, in front of the bottle's top
constexpr double kBottleTopDepth = 10;     // the bottle's upper part, behind the liquid
// A notice over the play area: the veil that dims it, the plate, the lines' drop shadow and
// the lines (the GAME OVER line and its shadow stand with them).
constexpr double kDimDepth = -100;
constexpr double kPlateDepth = -110;
constexpr double kNoticeShadowDepth = -120;
constexpr double kNoticeTextDepth = -130;

}  // namespace gamelayout
