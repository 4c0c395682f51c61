// `stackrunner-cli autoplay`: the playtest bot plays levels headless at full speed and prints
// one line per level: result, cubes at the finish line, multiplier, coins, time. Exit code 0
// when every level played was won.

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "app/cli/Commands.h"
#include "app/cli/PlaytestBot.h"
#include "engine/content/Resources.h"

namespace {

void Usage() {
  std::puts(
      "usage: stackrunner-cli autoplay [LEVEL | FROM-TO ...] [--straight] [--no-buttons]\n"
      "                                [--dt SECONDS] [--verbose] [--trace] [--content DIR]\n"
      "  Plays each level (default: every shipped map) from a fresh launch with the saves of a\n"
      "  player who reached it, and prints per level: result, cubes at the finish line,\n"
      "  multiplier, coins and game time. The bot steers by what it sees ahead; --straight is\n"
      "  the careless bot that only runs straight on; --no-buttons never presses add-cube or\n"
      "  shoot. --verbose shows the bot's plan twice a second, --trace the runner every frame.\n"
      "  Exit code 0 when every level was won.");
}

// A whole positive number filling all of `text`.
bool ParseLevel(std::string_view text, long& out) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), out);
  return error == std::errc() && end == text.data() + text.size() && out >= 1;
}

bool ParseLevels(const std::string& arg, std::vector<int>& out) {
  const size_t dash = arg.find('-');
  const std::string_view text(arg);
  long a = 0;
  long b = 0;
  if (dash == std::string::npos) {
    if (!ParseLevel(text, a)) return false;
    out.push_back(static_cast<int>(a));
    return true;
  }
  if (!ParseLevel(text.substr(0, dash), a) || !ParseLevel(text.substr(dash + 1), b) || b < a)
    return false;
  for (long n = a; n <= b; ++n) out.push_back(static_cast<int>(n));
  return true;
}

}  // namespace

int RunAutoplay(int argc, char** argv) {
  stackrunner::tools::BotOptions options;
  std::vector<int> levels;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--straight") {
      options.straight = true;
    } else if (arg == "--no-buttons") {
      options.useButtons = false;
    } else if (arg == "--verbose") {
      options.verbose = true;
    } else if (arg == "--trace") {
      options.trace = true;
    } else if (arg == "--dt" && i + 1 < argc) {
      options.dt = std::strtof(argv[++i], nullptr);
    } else if (arg == "--content" && i + 1 < argc) {
      options.contentRoot = argv[++i];
    } else if (arg == "-h" || arg == "--help") {
      Usage();
      return 0;
    } else if (!ParseLevels(arg, levels)) {
      std::fprintf(stderr, "autoplay: unknown argument '%s'\n", arg.c_str());
      Usage();
      return 2;
    }
  }
  if (!(options.dt > 0.f && options.dt <= 0.1f)) {
    std::fprintf(stderr, "autoplay: --dt must be in (0, 0.1]\n");
    return 2;
  }
  if (levels.empty())
    levels = stackrunner::tools::ShippedLevels(
        options.contentRoot.empty() ? engine::Resources::ContentRoot() : options.contentRoot);
  if (levels.empty()) {
    std::fprintf(stderr, "autoplay: no maps to play\n");
    return 2;
  }
  std::printf("%s bot, %zu level(s)\n", options.straight ? "straight-only" : "steering",
              levels.size());
  std::printf("level  result    cubes at finish  multiplier  coins  time\n");
  int won = 0;
  for (int level : levels) {
    const stackrunner::tools::LevelResult r = stackrunner::tools::PlayLevel(level, options);
    won += r.won ? 1 : 0;
    const std::string cubes = r.cubesAtFinish >= 0 ? std::to_string(r.cubesAtFinish) : "-";
    std::string multiplier = "-";
    if (r.won) multiplier = std::to_string(r.multiplier).insert(0, 1, 'x');
    std::printf("%5d  %-8s  %15s  %10s  %5d  %5.1f s", level, r.outcome.c_str(), cubes.c_str(),
                multiplier.c_str(), r.coins, r.seconds);
    if (!r.won) std::printf("  (%s at %.0f)", r.note.c_str(), r.distance);
    if (r.cubesAdded + r.ballsShot > 0)
      std::printf("  [%d cube(s) added, %d ball(s)]", r.cubesAdded, r.ballsShot);
    std::printf("\n");
    std::fflush(stdout);
  }
  std::printf("won %d of %zu\n", won, levels.size());
  return won == static_cast<int>(levels.size()) ? 0 : 1;
}
