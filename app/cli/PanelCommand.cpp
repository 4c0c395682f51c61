// `stackrunner-cli autoplay --panel`: a panel of bots of different skill plays every level
// with many seeds, and the table says per level how often each bot won and how it ended: the
// planning bot (the playtest bot), a human-like bot (the same plan acted on 150 to 250 ms
// late, each steer ending off the lane by a normal error) and the straight runner. Per bot:
// the win rate; for the two steering ones also the mean cubes at the finish line and the
// mean multiplier of the won runs and the mean coins of all runs. --tsv writes the table as
// tab-separated values, --plot draws the win rates across the levels as an SVG image.
//
// Each level is played in a child process of its own (fork, as in autoplay: the engine's
// singletons are per process), up to --jobs at a time; a child writes its runs' results as
// fixed-size records into a pipe. A child that fails leaves its level's runs counted as lost
// and the exit code 3.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#if defined(__linux__)
#include <sys/prctl.h>
#endif

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "app/cli/Commands.h"
#include "app/cli/Panel.h"
#include "engine/content/Resources.h"
#include "tools/HeadlessGame.h"
#include "tools/LevelSource.h"
#include "tools/LevelTools.h"
#include "tools/PlaytestBot.h"

namespace {

using stackrunner::tools::BotOptions;
using stackrunner::tools::LevelResult;

constexpr int kExitChildFailed = 3;

// The panel: who plays, and how.
struct Player {
  const char* name;
  BotOptions options;
};

std::vector<Player> Panel(const BotOptions& base) {
  Player plan{"plan", base};
  Player human{"human", base};
  human.options.reactionMin = 0.15f;
  human.options.reactionMax = 0.25f;
  human.options.aimNoise = 0.2f;
  Player straight{"straight", base};
  straight.options.straight = true;
  return {plan, human, straight};
}

// One run, as a child sends it.
struct Run {
  int32_t won = 0;
  int32_t cubesAtFinish = -1;
  int32_t multiplier = 0;
  int32_t coins = 0;
};

// What a bot did on a level over its seeds.
struct Summary {
  int runs = 0;
  int wins = 0;
  double cubes = 0.0;       // mean cubes at the finish of the won runs
  double multiplier = 0.0;  // mean multiplier of the won runs
  double coins = 0.0;       // mean coins of all runs
  double WinRate() const { return runs > 0 ? static_cast<double>(wins) / runs : 0.0; }
};

Summary Summarise(const Run* runs, int count) {
  Summary s;
  s.runs = count;
  for (int i = 0; i < count; ++i) {
    const Run& r = runs[i];
    s.coins += r.coins;
    if (!r.won) continue;
    ++s.wins;
    s.cubes += std::max(r.cubesAtFinish, 0);
    s.multiplier += r.multiplier;
  }
  if (s.wins > 0) {
    s.cubes /= s.wins;
    s.multiplier /= s.wins;
  }
  if (count > 0) s.coins /= count;
  return s;
}

struct LevelRow {
  int level = 0;
  std::string title;
  std::string theme;
  bool failed = false;
  std::vector<Summary> bots;  // in panel order
};

void WriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    p += n;
    size -= static_cast<size_t>(n);
  }
}

bool ReadAll(int fd, void* data, size_t size) {
  char* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

// The runs of one level: every player, seeds 1..seeds each, in that order.
std::vector<Run> PlayLevelRuns(int level, const std::vector<Player>& panel, int seeds) {
  std::vector<Run> runs;
  for (const Player& p : panel)
    for (int seed = 1; seed <= seeds; ++seed) {
      BotOptions o = p.options;
      o.seed = static_cast<uint32_t>(seed);
      const LevelResult r = stackrunner::tools::PlayLevel(level, o);
      runs.push_back({r.won ? 1 : 0, r.cubesAtFinish, r.multiplier, r.coins});
    }
  return runs;
}

// Plays every level, up to `jobs` at once, each in a child process; false when one failed.
bool PlayAll(const std::vector<int>& levels, const std::vector<Player>& panel, int seeds,
             size_t jobs, std::vector<std::vector<Run>>& out) {
  const size_t perLevel = panel.size() * static_cast<size_t>(seeds);
  out.assign(levels.size(), std::vector<Run>(perLevel));
  struct Child {
    pid_t pid;
    int fd;
    size_t index;
  };
  std::vector<Child> running;
  size_t next = 0;
  bool allGood = true;
  const pid_t self = ::getpid();
  while (next < levels.size() || !running.empty()) {
    while (running.size() < jobs && next < levels.size()) {
      int fds[2];
      if (::pipe(fds) != 0) return false;
      std::fflush(stdout);
      const pid_t pid = ::fork();
      if (pid == 0) {
#if defined(__linux__)
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#endif
        if (::getppid() != self) ::_exit(kExitChildFailed);
        ::close(fds[0]);
        const std::vector<Run> runs = PlayLevelRuns(levels[next], panel, seeds);
        WriteAll(fds[1], runs.data(), runs.size() * sizeof(Run));
        ::_exit(0);
      }
      ::close(fds[1]);
      if (pid < 0) {
        ::close(fds[0]);
        return false;
      }
      running.push_back({pid, fds[0], next++});
    }
    // Whichever child ends first: its records wait in its pipe (far less than a pipe holds,
    // so it never blocks writing them) and are read once it has gone.
    int status = 0;
    pid_t ended = -1;
    while ((ended = ::waitpid(-1, &status, 0)) < 0 && errno == EINTR) {
    }
    auto it = std::find_if(running.begin(), running.end(),
                           [&](const Child& c) { return c.pid == ended; });
    if (it == running.end()) return false;  // no child of ours left to wait for
    const Child c = *it;
    running.erase(it);
    const bool read = ::fcntl(c.fd, F_SETFL, O_NONBLOCK) == 0 &&
                      ReadAll(c.fd, out[c.index].data(), perLevel * sizeof(Run));
    ::close(c.fd);
    if (!read || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "autoplay --panel: level %d's process failed\n", levels[c.index]);
      out[c.index].assign(perLevel, Run{});
      allGood = false;
    }
  }
  return allGood;
}

// Titles and themes of the levels, from their sources.
std::map<int, std::pair<std::string, std::string>> Names(const std::string& contentRoot) {
  std::map<int, std::pair<std::string, std::string>> names;
  std::vector<stackrunner::tools::SourceProblem> ignored;
  std::error_code ec;
  for (const auto& e :
       std::filesystem::directory_iterator(stackrunner::tools::LevelsFolder(contentRoot), ec)) {
    std::string text;
    if (e.path().extension() != ".track" ||
        !stackrunner::tools::ReadTextFile(e.path().string(), text))
      continue;
    const auto source = stackrunner::tools::ParseLevelSource(text, e.path().string(), ignored);
    names[source.map] = {source.title, source.theme};
  }
  return names;
}

void PrintTable(const std::vector<LevelRow>& rows, const std::vector<Player>& panel, int seeds) {
  std::printf(
      "panel of %zu bots, %d seed(s) each: plan = the planning bot, human = its plan 150-250 ms "
      "late with a 0.2-lane aiming error, straight = never steers\n",
      panel.size(), seeds);
  std::printf(
      "level  title                   theme     | plan: win cubes     x coins | human: win cubes   "
      "  x coins | straight: win\n");
  for (const LevelRow& r : rows) {
    const Summary& p = r.bots[0];
    const Summary& h = r.bots[1];
    const Summary& s = r.bots[2];
    std::printf(
        "%5d  %-22.22s  %-8.8s  |   %4.0f%% %5.1f %5.1f %5.1f |   %4.0f%% %5.1f %5.1f %5.1f |      "
        "%4.0f%%%s\n",
        r.level, r.title.c_str(), r.theme.c_str(), 100 * p.WinRate(), p.cubes, p.multiplier,
        p.coins, 100 * h.WinRate(), h.cubes, h.multiplier, h.coins, 100 * s.WinRate(),
        r.failed ? "  (its process failed)" : "");
  }
}

bool WriteTsv(const std::string& path, const std::vector<LevelRow>& rows,
              const std::vector<Player>& panel) {
  std::ofstream out(path);
  if (!out) return false;
  out << "level\ttitle\ttheme";
  for (const Player& p : panel)
    for (const char* column : {"win", "cubes", "multiplier", "coins"})
      out << '\t' << p.name << '_' << column;
  out << '\n';
  for (const LevelRow& r : rows) {
    out << r.level << '\t' << r.title << '\t' << r.theme;
    for (const Summary& s : r.bots)
      out << '\t' << s.WinRate() << '\t' << s.cubes << '\t' << s.multiplier << '\t' << s.coins;
    out << '\n';
  }
  return static_cast<bool>(out);
}

// The win rate of each bot across the levels, and the planning bot's multiplier, as an SVG
// line chart with the themes as bands behind it.
bool WritePlot(const std::string& path, const std::vector<LevelRow>& rows,
               const std::vector<Player>& panel, int seeds) {
  std::ofstream out(path);
  if (!out || rows.empty()) return false;
  const double w = 900, h = 420, left = 60, right = 20, top = 40, bottom = 60;
  const double plotW = w - left - right, plotH = h - top - bottom;
  const size_t n = rows.size();
  const auto x = [&](size_t i) { return left + plotW * (n > 1 ? double(i) / double(n - 1) : 0.5); };
  const auto y = [&](double v) { return top + plotH * (1.0 - v); };
  out << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << w << "\" height=\"" << h
      << "\" font-family=\"DejaVu Sans, sans-serif\" font-size=\"12\">\n";
  out << "<rect width=\"100%\" height=\"100%\" fill=\"#ffffff\"/>\n";
  // Theme bands.
  static const char* kBand[] = {"#e8f6fb", "#fbf1e3", "#eef2f8", "#f1ecfa"};
  size_t bandStart = 0;
  int band = 0;
  for (size_t i = 1; i <= n; ++i) {
    if (i < n && rows[i].theme == rows[bandStart].theme) continue;
    const double x0 = x(bandStart) - (bandStart == 0 ? 0 : plotW / double(n - 1) / 2);
    const double x1 = i == n ? x(n - 1) : x(i) - plotW / double(n - 1) / 2;
    out << "<rect x=\"" << x0 << "\" y=\"" << top << "\" width=\"" << x1 - x0 << "\" height=\""
        << plotH << "\" fill=\"" << kBand[band % 4] << "\"/>\n";
    out << "<text x=\"" << (x0 + x1) / 2 << "\" y=\"" << top - 8
        << "\" text-anchor=\"middle\" fill=\"#555\">" << rows[bandStart].theme << "</text>\n";
    bandStart = i;
    ++band;
  }
  for (int g = 0; g <= 4; ++g) {
    const double v = g / 4.0;
    out << "<line x1=\"" << left << "\" x2=\"" << w - right << "\" y1=\"" << y(v) << "\" y2=\""
        << y(v) << "\" stroke=\"#ccc\"/>\n<text x=\"" << left - 6 << "\" y=\"" << y(v) + 4
        << "\" text-anchor=\"end\">" << g * 25 << "%</text>\n";
  }
  for (size_t i = 0; i < n; ++i)
    if (i % 3 == 0 || i + 1 == n)
      out << "<text x=\"" << x(i) << "\" y=\"" << top + plotH + 18 << "\" text-anchor=\"middle\">"
          << rows[i].level << "</text>\n";
  out << "<text x=\"" << left + plotW / 2 << "\" y=\"" << h - 12
      << "\" text-anchor=\"middle\">level (win rate over " << seeds
      << " seeds per bot; dashed: the planning bot's multiplier, x20 at the top)</text>\n";
  static const char* kColour[] = {"#2f6fd6", "#e8453c", "#3dbe5a"};
  const auto polyline = [&](const char* colour, const char* dash, auto value) {
    out << "<polyline fill=\"none\" stroke=\"" << colour << "\" stroke-width=\"2.5\""
        << (dash ? std::string(" stroke-dasharray=\"") + dash + "\"" : std::string())
        << " points=\"";
    for (size_t i = 0; i < n; ++i) out << x(i) << ',' << y(value(rows[i])) << ' ';
    out << "\"/>\n";
  };
  for (size_t b = 0; b < panel.size(); ++b) {
    polyline(kColour[b % 3], nullptr, [&](const LevelRow& r) { return r.bots[b].WinRate(); });
    out << "<rect x=\"" << left + 10 + 150 * b << "\" y=\"" << top + plotH + 30
        << "\" width=\"14\" height=\"4\" fill=\"" << kColour[b % 3] << "\"/><text x=\""
        << left + 30 + 150 * b << "\" y=\"" << top + plotH + 36 << "\">" << panel[b].name
        << " win rate</text>\n";
  }
  polyline("#8e5bd9", "5,4", [](const LevelRow& r) { return r.bots[0].multiplier / 20.0; });
  out << "</svg>\n";
  return static_cast<bool>(out);
}

}  // namespace

int RunPanel(const std::vector<int>& levelsGiven, const BotOptions& base, long jobsGiven, int seeds,
             const std::string& tsv, const std::string& plot) {
  const std::string root =
      base.contentRoot.empty() ? engine::Resources::ContentRoot() : base.contentRoot;
  std::vector<int> levels = levelsGiven;
  if (levels.empty()) levels = stackrunner::tools::ShippedLevels(root);
  if (levels.empty()) {
    std::fprintf(stderr, "autoplay --panel: no maps to play\n");
    return 2;
  }
  const std::vector<Player> panel = Panel(base);
  size_t jobs = jobsGiven > 0 ? static_cast<size_t>(jobsGiven) : UsableCores();
  jobs = std::min(jobs, levels.size());
  std::vector<std::vector<Run>> runs;
  const bool good = PlayAll(levels, panel, seeds, jobs, runs);
  const auto names = Names(root);
  std::vector<LevelRow> rows;
  for (size_t i = 0; i < levels.size(); ++i) {
    LevelRow row;
    row.level = levels[i];
    if (auto it = names.find(levels[i]); it != names.end()) {
      row.title = it->second.first;
      row.theme = it->second.second;
    }
    for (size_t b = 0; b < panel.size(); ++b)
      row.bots.push_back(Summarise(runs[i].data() + b * static_cast<size_t>(seeds), seeds));
    rows.push_back(std::move(row));
  }
  PrintTable(rows, panel, seeds);
  if (!tsv.empty() && !WriteTsv(tsv, rows, panel)) {
    std::fprintf(stderr, "autoplay --panel: cannot write %s\n", tsv.c_str());
    return 2;
  }
  if (!plot.empty() && !WritePlot(plot, rows, panel, seeds)) {
    std::fprintf(stderr, "autoplay --panel: cannot write %s\n", plot.c_str());
    return 2;
  }
  if (!good) return kExitChildFailed;
  // The planning bot must win every level.
  for (const LevelRow& r : rows)
    if (r.bots[0].wins < r.bots[0].runs) return 1;
  return 0;
}
