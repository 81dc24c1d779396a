/*
 * Adds environment variables for this process and remembers their names, so that the environment
 * built for child programs can leave them out.
 */
#include "engine/core/own_environment.h"

#include <cstdlib>
#include <cstring>
#include <string>

extern char** environ;

namespace engine::OwnEnvironment {

namespace {
std::vector<std::string>& Added() {
  static std::vector<std::string> names;
  return names;
}
}  // namespace

void Set(const char* name, const char* value) {
  if (std::getenv(name)) return;  // the player's own setting wins
  if (setenv(name, value, 0) == 0) Added().push_back(name);
}

std::vector<char*> ForChildren() {
  std::vector<char*> env;
  for (char** e = environ; e && *e; ++e) {
    bool ours = false;
    // A name matches only when '=' follows it, so an added FOO does not also drop FOOBAR=1.
    for (const std::string& n : Added())
      ours = ours || (std::strncmp(*e, n.c_str(), n.size()) == 0 && (*e)[n.size()] == '=');
    if (!ours) env.push_back(*e);
  }
  env.push_back(nullptr);
  return env;
}

}  // namespace engine::OwnEnvironment
