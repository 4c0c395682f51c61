// analytics_player: the game, headless, played by the bot with the desktop's analytics path
// (outbox in the SQLite saves of the folder given, uploads with libcurl to the endpoint
// given). It plays until WINS runs were won, then uploads until its outbox is empty and exits
// with 0, printing "played N runs, W won" and then "delivered". The delivery test
// (tests/analytics/Delivery_test.cpp) kills it while an upload runs and starts it again.
//
//   analytics_player DATA_FOLDER ENDPOINT WINS [SEED]

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/analytics/PlayingSession.h"

int main(int argc, char** argv) {
  if (argc < 4) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER ENDPOINT WINS [SEED]\n", argv[0]);
    return 2;
  }
  analytics_test::PlayingSession::Options options;
  options.endpoint = argv[2];
  options.seed = argc > 4 ? static_cast<unsigned>(std::strtoul(argv[4], nullptr, 10)) : 1u;
  analytics_test::PlayingSession session(argv[1], options);
  const int wins = std::atoi(argv[3]);
  if (!session.Play(wins, wins * 4 + 1)) {
    std::fprintf(stderr, "analytics_player: %s\n", session.Bot().Problem().c_str());
    return 3;
  }
  std::printf("played %d runs, %d won\n", session.Bot().Tally().runs, session.Bot().Tally().wins);
  std::fflush(stdout);
  if (!session.Drain()) return 4;
  std::printf("delivered\n");
  return 0;
}
