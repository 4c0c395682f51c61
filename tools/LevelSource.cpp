// LevelSource: the track-form reader.
//
// The form is line based: '#' starts a comment, blank lines are ignored, indentation is only
// for the reader. A line is a directive (map, title, theme, seed, straight, turn, finish) or an
// item of the last straight, which starts with its distance. Every mistake is reported with its
// line and reading goes on, so one run of the tool lists them all.

#include "tools/LevelSource.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace stackrunner::tools {

namespace {

// One source line that still has words once its comment is cut. `words` is never empty, which is
// what lets the parser read `words[0]` without a check.
struct Line {
  int number = 0;
  std::vector<std::string> words;
  std::string rest;  // the text after the first word (for titles)
};

// Cuts the text into the lines worth reading. Blank and comment-only lines are dropped but still
// counted, so `number` (from 1) matches what an editor shows.
std::vector<Line> SplitLines(const std::string& text) {
  std::vector<Line> lines;
  std::istringstream in(text);
  std::string raw;
  int number = 0;
  while (std::getline(in, raw)) {
    ++number;
    // The cut is at the first '#' wherever it stands, so a title cannot hold one: "title Run #2"
    // leaves "Run".
    if (const size_t hash = raw.find('#'); hash != std::string::npos) raw.erase(hash);
    Line line;
    line.number = number;
    std::istringstream words(raw);
    std::string word;
    while (words >> word) line.words.push_back(word);
    if (line.words.empty()) continue;
    // Only whitespace can stand before the first word, so this search lands on the word itself and
    // not on a later repeat of it.
    const size_t first = raw.find(line.words[0]);
    const size_t after = raw.find_first_not_of(" \t", first + line.words[0].size());
    if (after != std::string::npos) {
      line.rest = raw.substr(after);
      // Trailing blanks go, such as those left before a cut comment, and so does the '\r' that
      // getline keeps from files with Windows line ends.
      while (!line.rest.empty() &&
             (line.rest.back() == ' ' || line.rest.back() == '\t' || line.rest.back() == '\r'))
        line.rest.pop_back();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// No distance, length or count on a track comes near this; bigger numbers are typing
// mistakes, and keeping them out keeps every sum and message of the reader in range.
constexpr float kLargestNumber = 100000.f;

// Takes the word only when all of it is a number: "12abc" stops at 'a' and fails. `out` is
// untouched on failure, so a field keeps the value it had.
bool ParseNumber(const std::string& word, float& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const float v = std::strtof(word.c_str(), &end);
  // The limit is tested as "not within" because strtof also accepts "nan" and "inf": every
  // comparison with NaN is false, so `fabs(v) > kLargestNumber` would let it in.
  if (end == word.c_str() || *end != '\0' || !(std::fabs(v) <= kLargestNumber)) return false;
  out = v;
  return true;
}

// Whole decimal numbers only: "2.5" stops at the '.' and fails. strtol turns an overflow into the
// largest or smallest long, which the range test refuses, so the cast to int below cannot lose
// anything.
bool ParseInt(const std::string& word, int& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  if (end == word.c_str() || *end != '\0' || v < -static_cast<long>(kLargestNumber) ||
      v > static_cast<long>(kLargestNumber))
    return false;
  out = static_cast<int>(v);
  return true;
}

// `out` is already written when the number parses but is no lane, so on false the caller must drop
// what it was filling, as ReadItem's caller does.
bool ParseLane(const std::string& word, int& out) {
  return ParseInt(word, out) && out >= -kLaneReach && out <= kLaneReach;
}

// "A..B" or "all".
bool ParseLaneRange(const std::string& word, int& from, int& to) {
  // The shortcut for the whole road gives the same range as writing out both outer lanes.
  if (word == "all") {
    from = -kLaneReach;
    to = kLaneReach;
    return true;
  }
  // "-1..2" splits at index 2 into "-1" and "2". A single lane has to be written as a range too
  // ("1..1"), and a reversed one such as "2..-1" is refused.
  const size_t dots = word.find("..");
  if (dots == std::string::npos) return false;
  return ParseLane(word.substr(0, dots), from) && ParseLane(word.substr(dots + 2), to) &&
         from <= to;
}

// Reads item lines and collects mistakes. A failed read adds one problem and returns false at
// once, so a bad line gives one message and not a string of them.
class Reader {
 public:
  Reader(const std::string& file, std::vector<SourceProblem>& problems)
      : file_(file), problems_(problems) {}

  void Problem(int line, const std::string& message) {
    problems_.push_back({file_, line, message});
  }

  // Reads the optional "xN" and "every S" words from `words[first..]`.
  bool ReadCountAndStep(const Line& line, size_t first, TrackItem& item) {
    // The two options may come in either order, and a repeated one overrides the earlier. "8 coins
    // 0 x4 every 3" arrives here with `first` at 3, the word "x4".
    for (size_t i = first; i < line.words.size(); ++i) {
      const std::string& w = line.words[i];
      // A bare "x" is too short for this branch and ends as an unexpected word, as does an "every"
      // with nothing after it.
      if (w.size() > 1 && w[0] == 'x') {
        // A count of at least 1 also keeps TrackItem::Extent, which multiplies by count - 1, from
        // going negative.
        if (!ParseInt(w.substr(1), item.count) || item.count < 1) {
          Problem(line.number, "\"" + w + "\": expected a count like x4 (at least 1)");
          return false;
        }
      } else if (w == "every" && i + 1 < line.words.size()) {
        // The `++i` steps onto the spacing, so the message below quotes that word and the loop
        // then moves past both.
        if (!ParseNumber(line.words[++i], item.every) || item.every < 1.f) {
          Problem(line.number,
                  "\"every " + line.words[i] + "\": expected a spacing of at least 1 world unit");
          return false;
        }
      } else {
        Problem(line.number, "unexpected \"" + w + "\"; expected xCOUNT or every SPACING");
        return false;
      }
    }
    return true;
  }

  // Fills `item` from "DISTANCE KEYWORD ARGS...", so arguments start at `w[2]`. Optional words
  // left out keep the item's defaults. On false the item may be half filled and must be dropped.
  bool ReadItem(const Line& line, TrackItem& item) {
    using K = TrackItem::Kind;
    const std::vector<std::string>& w = line.words;
    item.line = line.number;
    // A line starting with '-' is sent here as an item, so "-3 cube 0" gets this message about
    // distances and not "unknown line".
    if (!ParseNumber(w[0], item.at) || item.at < 0.f) {
      Problem(line.number, "\"" + w[0] +
                               "\": a line inside a straight starts with the item's distance "
                               "(0 or more world units)");
      return false;
    }
    if (w.size() < 2) {
      Problem(line.number,
              "a distance without an item; expected one of cube, cubes, cuberow, "
              "coin, coins, gem, magnet, wall, lava, bridge, barrier, speed, "
              "checkpoint");
      return false;
    }
    const std::string& k = w[1];
    auto needLane = [&](size_t index) {
      if (index < w.size() && ParseLane(w[index], item.lane)) return true;
      Problem(line.number, k + ": expected a lane from -2 (left) to 2 (right)" +
                               (index < w.size() ? ", got \"" + w[index] + "\"" : ""));
      return false;
    };
    // `from` is the first index that must not exist: "10 cube 1" has three words, so `noMore(3)`
    // passes. Only the first extra word is named.
    auto noMore = [&](size_t from) {
      if (w.size() <= from) return true;
      Problem(line.number, k + ": unexpected \"" + w[from] + "\"");
      return false;
    };
    if (k == "cube") {
      item.kind = K::Cube;
      return needLane(2) && noMore(3);
    }
    if (k == "cubes" || k == "coins") {
      item.kind = k == "cubes" ? K::Cubes : K::Coins;
      // The default spacing is set before the options are read, so that "every" can override it.
      item.every = k == "cubes" ? 2.f : 1.5f;
      return needLane(2) && ReadCountAndStep(line, 3, item);
    }
    if (k == "coin" || k == "gem" || k == "magnet") {
      item.kind = k == "coin" ? K::Coin : k == "gem" ? K::Gem : K::Magnet;
      return needLane(2) && noMore(3);
    }
    if (k == "cuberow") {
      item.kind = K::CubeRow;
      if (w.size() > 2 && !ParseLaneRange(w[2], item.laneFrom, item.laneTo)) {
        Problem(line.number, "cuberow: expected lanes like -1..2 or all, got \"" + w[2] + "\"");
        return false;
      }
      return noMore(3);
    }
    if (k == "wall") {
      item.kind = K::Wall;
      // The words are the distance, the keyword and one height for each lane, so no lane can be
      // left out.
      if (w.size() != 2 + kLaneCount) {
        Problem(line.number,
                "wall: expected 5 heights, lane -2 to lane 2 (0 for a gap, "
                "a trailing s for stone), e.g. wall 2 2 0 2 3s");
        return false;
      }
      bool any = false;
      for (int lane = 0; lane < kLaneCount; ++lane) {
        // A copy, because the 's' is cut off below while the error message still quotes the word
        // as written.
        std::string h = w[2 + static_cast<size_t>(lane)];
        bool stone = false;
        if (!h.empty() && h.back() == 's') {
          stone = true;
          h.pop_back();
        }
        int height = 0;
        if (!ParseInt(h, height) || height < 0 || height > kMaxWallHeight) {
          Problem(line.number, "wall: \"" + w[2 + static_cast<size_t>(lane)] +
                                   "\" is not a height from 0 to 12");
          return false;
        }
        item.heights[static_cast<size_t>(lane)] = height;
        // "0s" is simply a gap: the stone mark is kept only where there is a column, so `stone`
        // implies a height above 0.
        item.stone[static_cast<size_t>(lane)] = stone && height > 0;
        any = any || height > 0;
      }
      if (!any) {
        Problem(line.number, "wall: every lane is a gap; give at least one height above 0");
        return false;
      }
      return true;
    }
    if (k == "lava" || k == "bridge") {
      item.kind = k == "lava" ? K::Lava : K::Bridge;
      if (w.size() < 3 || !ParseNumber(w[2], item.length) || item.length < 1.f) {
        Problem(line.number, k + ": expected a length of at least 1 world unit");
        return false;
      }
      // Lanes are read for lava alone; after a bridge's length the same word is refused by
      // `noMore(3)`.
      if (item.kind == K::Lava && w.size() > 3) {
        if (!ParseLaneRange(w[3], item.laneFrom, item.laneTo)) {
          Problem(line.number, "lava: expected lanes like -2..0 or all, got \"" + w[3] + "\"");
          return false;
        }
        return noMore(4);
      }
      return noMore(3);
    }
    if (k == "barrier") {
      item.kind = K::Barrier;
      if (w.size() > 2 && (!ParseNumber(w[2], item.period) || item.period < 1.f)) {
        Problem(line.number,
                "barrier: expected seconds per turn (at least 1), got \"" + w[2] + "\"");
        return false;
      }
      return noMore(3);
    }
    if (k == "speed") {
      item.kind = K::Speed;
      if (w.size() < 3 || !ParseInt(w[2], item.speed) || item.speed < 1 || item.speed > 3) {
        Problem(line.number, "speed: expected the zone 1, 2 or 3");
        return false;
      }
      return noMore(3);
    }
    if (k == "checkpoint") {
      item.kind = K::CheckPoint;
      return noMore(2);
    }
    Problem(line.number, "unknown item \"" + k +
                             "\"; expected one of cube, cubes, cuberow, coin, coins, gem, "
                             "magnet, wall, lava, bridge, barrier, speed, checkpoint");
    return false;
  }

 private:
  // A reference, not a copy: the name and the problem list must outlive the Reader.
  const std::string& file_;
  std::vector<SourceProblem>& problems_;
};

}  // namespace

// How far the item reaches past its own distance, used to keep it inside its straight. Four cubes
// every 2 units span 2 * 3 = 6, since there are three spaces between four cubes; a count of 1
// gives 0.
float TrackItem::Extent() const {
  switch (kind) {
    case Kind::Cubes:
    case Kind::Coins:
      return every * static_cast<float>(count - 1);
    case Kind::Lava:
    case Kind::Bridge:
      return length;
    case Kind::Wall:
      return 1.f;
    default:
      return 0.f;
  }
}

std::string SourceProblem::ToString() const {
  std::string text = file;
  if (line > 0) text += std::to_string(line).insert(0, 1, ':');
  return text + ": " + message;
}

// The inverse of the keywords ReadItem accepts, so messages name an item as the designer typed it.
// A new kind needs a case here and a branch there; without the case it shows as "?".
const char* KeywordOf(TrackItem::Kind kind) {
  using K = TrackItem::Kind;
  switch (kind) {
    case K::Cube:
      return "cube";
    case K::Cubes:
      return "cubes";
    case K::CubeRow:
      return "cuberow";
    case K::Coin:
      return "coin";
    case K::Coins:
      return "coins";
    case K::Gem:
      return "gem";
    case K::Magnet:
      return "magnet";
    case K::Wall:
      return "wall";
    case K::Lava:
      return "lava";
    case K::Bridge:
      return "bridge";
    case K::Barrier:
      return "barrier";
    case K::Speed:
      return "speed";
    case K::CheckPoint:
      return "checkpoint";
  }
  return "?";
}

// Reads the lines in one pass, carrying a little state between them: a turn waiting for its
// straight, and whether finish has come. A level is returned even when mistakes were found, with
// the bad items left out, so whether the file was good shows only in what was added to `problems`.
LevelSource ParseLevelSource(const std::string& text, const std::string& file,
                             std::vector<SourceProblem>& problems) {
  LevelSource level;
  level.file = file;
  Reader reader(file, problems);
  bool seedGiven = false;
  // A turn waits here until the next straight takes it as its `turnBefore`. Its line is kept
  // beside it, so a problem noticed further down still points at the turn.
  Turn pendingTurn = Turn::None;
  int pendingTurnLine = 0;
  // 0 means finish has not been seen; real line numbers start at 1, so the number doubles as the
  // flag.
  int finishLine = 0;

  for (const Line& line : SplitLines(text)) {
    const std::string& head = line.words[0];
    if (finishLine != 0) {
      reader.Problem(line.number, "\"" + head + "\" after finish (line " +
                                      std::to_string(finishLine) + "); finish ends the level");
      continue;
    }
    if (head == "map") {
      int n = 0;
      // `level.map` at 0 means not given yet, which is why 0 is refused as a map number. When it
      // is given twice, the first one stays.
      if (line.words.size() != 2 || !ParseInt(line.words[1], n) || n < 1)
        reader.Problem(line.number, "map: expected the map number (1 or more)");
      else if (level.map != 0)
        reader.Problem(line.number, "map given twice");
      else
        level.map = n;
    } else if (head == "title") {
      // Shown under "LEVEL N" on the home screen, in a line that holds this many characters
      // of its font at its size.
      const size_t length =
          static_cast<size_t>(std::count_if(line.rest.begin(), line.rest.end(), [](char c) {
            // Counts characters and not bytes: in UTF-8 each byte after a character's first has
            // the form 10xxxxxx and is skipped. "é" is 0xC3 0xA9, and 0xA9 & 0xC0 is 0x80, so it
            // counts once.
            return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
          }));
      if (length > kMaxTitleLength)
        reader.Problem(line.number, "title: " + std::to_string(length) + " characters; at most " +
                                        std::to_string(kMaxTitleLength) +
                                        " fit under LEVEL N on the home screen");
      level.title = line.rest;
    } else if (head == "theme") {
      // The name becomes a file name under content/themes, so it is a plain word.
      const bool plain =
          line.words.size() == 2 &&
          std::all_of(line.words[1].begin(), line.words[1].end(), [](char c) {
            // isalnum is undefined for negative values, which a plain char may hold for bytes
            // above 127, hence the cast. Dots and slashes fail the test, so the name cannot lead
            // to another folder.
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-';
          });
      if (!plain)
        reader.Problem(line.number,
                       "theme: expected one name of letters, digits, - and _ (content/themes/"
                       "NAME.json)");
      else
        level.theme = line.words[1];
    } else if (head == "seed") {
      if (line.words.size() != 2 || !ParseInt(line.words[1], level.seed))
        reader.Problem(line.number, "seed: expected a whole number");
      else
        seedGiven = true;
    } else if (head == "straight") {
      Straight s;
      s.line = line.number;
      s.turnBefore = pendingTurn;
      if (line.words.size() != 2 || !ParseNumber(line.words[1], s.length) || s.length < 6.f)
        reader.Problem(line.number, "straight: expected a length from 6 to 100000 world units");
      if (level.straights.empty() && pendingTurn != Turn::None)
        reader.Problem(pendingTurnLine, "a level starts with a straight, not a turn");
      pendingTurn = Turn::None;
      // Added even when its length was refused; otherwise the items after it would be blamed for
      // standing before the first straight, or land on the previous one.
      level.straights.push_back(std::move(s));
    } else if (head == "turn") {
      if (line.words.size() != 2 || (line.words[1] != "left" && line.words[1] != "right")) {
        reader.Problem(line.number, "turn: expected left or right");
      } else if (pendingTurn != Turn::None) {
        // The second turn is dropped and the first still waits for its straight.
        reader.Problem(line.number, "two turns in a row; put a straight between them");
      } else if (level.straights.empty()) {
        reader.Problem(line.number, "a level starts with a straight, not a turn");
      } else {
        pendingTurn = line.words[1] == "left" ? Turn::Left : Turn::Right;
        pendingTurnLine = line.number;
      }
    } else if (head == "finish") {
      if (line.words.size() != 1) reader.Problem(line.number, "finish takes nothing after it");
      if (pendingTurn != Turn::None)
        reader.Problem(pendingTurnLine, "a turn right before finish; end with a straight");
      if (level.straights.empty()) reader.Problem(line.number, "finish before any straight");
      // Set even when the finish line itself has a mistake, so that the check at the end does not
      // also report finish as absent.
      level.finish = true;
      finishLine = line.number;
    } else if (!head.empty() && (std::isdigit(static_cast<unsigned char>(head[0])) ||
                                 head[0] == '.' || head[0] == '-')) {
      if (level.straights.empty()) {
        reader.Problem(line.number, "an item before the first straight");
        continue;
      }
      // Without this the item would be added to the straight before the turn, since the new one
      // does not exist yet.
      if (pendingTurn != Turn::None) {
        reader.Problem(line.number, "an item between a turn and its straight");
        continue;
      }
      TrackItem item;
      if (!reader.ReadItem(line, item)) continue;
      Straight& s = level.straights.back();
      // The small slack absorbs float rounding for items that end exactly at the edge. On a
      // straight of 20, "14 cubes 0 x4" reaches 14 + 6 = 20 and fits; at 15 it reaches 21 and is
      // left out.
      if (item.at + item.Extent() > s.length + 1e-4f)
        reader.Problem(line.number, std::string(KeywordOf(item.kind)) + " at " + line.words[0] +
                                        " reaches past the end of its straight (" +
                                        std::to_string(static_cast<int>(s.length)) + " long)");
      else
        s.items.push_back(item);
    } else {
      reader.Problem(line.number,
                     "unknown line \"" + head +
                         "\"; expected map, title, theme, seed, straight, turn, finish or "
                         "an item starting with its distance");
    }
  }
  if (level.map == 0) reader.Problem(0, "no \"map N\" line");
  if (!level.finish) reader.Problem(0, "no \"finish\" line at the end");
  // Only when finish never came: the finish branch has already reported a turn waiting at that
  // point.
  if (pendingTurn != Turn::None && finishLine == 0)
    reader.Problem(pendingTurnLine, "the level ends with a turn");
  // The map number stands in for a seed that is absent or unreadable, so the same file always gets
  // the same seed and maps with different numbers get different ones.
  if (!seedGiven) level.seed = level.map;
  return level;
}

}  // namespace stackrunner::tools
