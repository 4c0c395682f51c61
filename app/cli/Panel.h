#pragma once
/// The bot panel of `stackrunner-cli autoplay --panel` (PanelCommand.cpp): the planning bot,
/// a human-like bot and the straight runner play each level with seeds 1..`seeds`; the table
/// of win rates, cubes at the finish, multipliers and coins goes to standard output, and, when
/// named, to a tab-separated file and an SVG plot. Exit code 0 when the planning bot won every
/// run, 1 when not, 2 when a file could not be written, 3 when a level's process failed.

#include <string>
#include <vector>

#include "tools/PlaytestBot.h"

int RunPanel(const std::vector<int>& levels, const stackrunner::tools::BotOptions& base, long jobs,
             int seeds, const std::string& tsv, const std::string& plot);
