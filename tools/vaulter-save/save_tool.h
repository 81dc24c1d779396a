// vaulter-save — the three commands, as functions the executable and the tests share.
//
//   dump FILE    prints a save or promotion file (any .Gd stream) as JSON: every member, lists in order, class names
//   write FILE   reads that JSON from `in` and replaces FILE with it (temporary file, flushed, renamed)
//   check FILE   succeeds only for a file the game can read as its save record or promotion record
//
// Each returns the exit status: 0 on success, 2 for bad input (one line on `err` saying what and where).
#pragma once

#include <iosfwd>
#include <string>

namespace vaulter_save {

int Dump(const std::string& file, std::ostream& out, std::ostream& err);
int Write(const std::string& file, std::istream& in, std::ostream& err);
int Check(const std::string& file, std::ostream& out, std::ostream& err);

}  // namespace vaulter_save
