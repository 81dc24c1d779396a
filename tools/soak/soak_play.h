// Random play for long runs: steps of the scripted-run format chosen at random from what is live at the moment
// (a shown, interactable button, a key, a host answer, a jump of the wall clock, a wait, the built-in driver), played
// through the real script runner; and the checks of the files the run leaves behind.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "app/script_runner.h"

namespace soak {

class SoakPlay {
 public:
  explicit SoakPlay(std::uint32_t seed) : rng_(seed) {}
  /// The next random step (its line number counts the steps).
  app::ScriptStep NextStep();
  /// Steps that could not run (a button covered by another one, say): counted, never fatal.
  int refused = 0;

 private:
  app::ScriptStep Click();
  app::ScriptStep HostAnswer();
  double Uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
  int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

  std::mt19937 rng_;
  int line_ = 0;
};

/// Problems with the files in `dataDir` after a run (empty when every file reads and every value is sane).
std::vector<std::string> CheckFiles(const std::string& dataDir);

/// The process's resident memory now and at its peak, in MB (from /proc/self/status).
double ResidentMB();
double PeakResidentMB();
/// Bytes the allocator has handed out and not got back, in MB: growth here is memory held, not fragmentation.
double HeapInUseMB();
/// What the game holds through the allocator, in MB: the heap in use plus the big blocks it maps on their own (which
/// the heap figure leaves out).
double HeldMB();
/// Free memory the allocator keeps in its arenas instead of giving it back, in MB.
double KeptFreeMB();
/// Hands the allocator's free pages back to the system (malloc_trim) and returns the resident memory after it.
double TrimmedResidentMB();

}  // namespace soak
