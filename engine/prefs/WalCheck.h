#pragma once
/// Checks an SQLite write-ahead log (the -wal file) for damage that SQLite's own recovery
/// would pass over in silence.

#include <cstddef>
#include <string>

namespace engine {

/// What a scan of a -wal file found.
struct WalCheckResult {
  bool damaged = false;
  /// When damaged: which frame breaks the chain and how many whole frames follow it, for the log.
  std::string what;
  std::size_t frames = 0;  ///< frames that verify, from the start, before any damage
};

/// Reads `bytes` as a write-ahead log (the format SQLite documents: a 32-byte header, then
/// frames of a 24-byte header and one page, each with a running checksum and the header's salts).
///
/// SQLite's recovery replays frames from the start and stops at the first one whose salts or
/// checksum do not match; every later commit is dropped without a word. That is right for a
/// tail cut short by a kill or a power cut (the last commit was never finished), and wrong
/// when the broken frame is followed by frames that are whole: then a byte changed in a log
/// that had been written completely, and saves that completed are being lost. Such a log is
/// reported damaged. A header that is not a log header, with frames following that would
/// verify under it, cannot be told from an empty log and is not reported.
WalCheckResult CheckWal(const std::string& bytes);

}  // namespace engine
