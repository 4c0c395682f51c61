#pragma once
/// ScreenReport: what the player sees right now, as one line of JSON, for the browser test
/// and for looking at a running game from the browser's console (stackrunnerPage.state()):
///
///   {"frame":812,"gameFrame":790,"time":13.2,"timeScale":1,"scene":"GamePlay",
///    "texts":["LEVEL 1",...],
///    "buttons":[{"name":"BtnChooseCube","path":"Canvas/.../BtnChooseCube","x":72,"y":690,
///                "width":110,"height":94,"moving":false},...],
///    "sliders":[{"name":"SliderMusic","x":..,"y":..,"width":..,"height":..,"value":0.8}],
///    "runner":{"x":0.0,"y":0.5,"z":12.3,"cubes":3,"side":0.4},
///    "sponsor":{"visible":false,"seconds":0,"available":true},
///    "cubeBonus":3,"pointers":1,"music":true,"sound":true,"prefsOpen":true,"online":true}
///
/// frame: frames the page has drawn; gameFrame, time: the game's own frames and seconds of
/// game time (they stand still while a sponsor video has the game in the background);
/// timeScale: 0 while paused or frozen by a tutorial; cubeBonus: the add-cube presses left;
/// texts: the interface texts drawn this frame (in draw order, the invisible ones left out);
/// buttons, sliders: the widgets a press would operate, with their rectangles in CSS pixels
/// of the canvas (origin top-left), "moving" while a tween carries the widget or a parent
/// (a panel's entrance: the rectangle is not yet where it will rest); runner: the runner's
/// world position, the cubes in its stack and "side", how far right of its straight's centre
/// line it is (what steering moves), when there is one; sponsor.available: whether a
/// rewarded video could be shown now; online: the engine's network reachability; music: the
/// background music is playing (not paused).

#include <string>

class WebInput;

namespace stackrunner {
class OverlayRewardedVideo;
}

/// The report of the current engine's frame; `input` maps game pixels to CSS pixels.
std::string ScreenReport(const WebInput& input, const stackrunner::OverlayRewardedVideo& video,
                         long drawnFrames, bool soundStarted, bool prefsOpen);
