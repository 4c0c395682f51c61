// Opens the SQLite preference store in the folder given as its one argument and saves forever:
// each round sets the counter one higher and the text that goes with it, saves, and prints the
// counter just committed on its own line. A test kills it at random moments.

#include <cstdio>
#include <memory>

#include "engine/prefs/PrefStore.h"
#include "engine/prefs/SqlitePrefsBackend.h"
#include "tests/tools/prefs_kill_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DATA_FOLDER\n", argv[0]);
    return 2;
  }
  engine::PrefStore store(std::make_unique<engine::SqlitePrefsBackend>(argv[1]));
  int counter = store.GetInt(prefs_kill_writer::kCounterKey);
  for (;;) {
    ++counter;
    store.SetInt(prefs_kill_writer::kCounterKey, counter);
    store.SetString(prefs_kill_writer::kTextKey, prefs_kill_writer::TextFor(counter));
    if (!store.Save()) return 1;  // the store logged why
    std::printf("%d\n", counter);
    std::fflush(stdout);
  }
}
