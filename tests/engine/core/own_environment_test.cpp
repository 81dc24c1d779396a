// What the game sets in its own environment stays its own: the player's settings win, and programs it starts get
// the environment without the game's additions.
#include "engine/core/own_environment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace engine {
namespace {

bool Has(const std::vector<char*>& env, const std::string& entry) {
  for (char* e : env)
    if (e && entry == e) return true;
  return false;
}

TEST(OwnEnvironmentTest, TheGamesAdditionsStayOutOfChildrenAndThePlayersSettingsWin) {
  ::setenv("VAULTER_TEST_PLAYER_SET", "player", 1);
  OwnEnvironment::Set("VAULTER_TEST_PLAYER_SET", "game");
  OwnEnvironment::Set("VAULTER_TEST_GAME_SET", "game");
  EXPECT_STREQ(std::getenv("VAULTER_TEST_PLAYER_SET"), "player") << "a variable the player set is not replaced";
  EXPECT_STREQ(std::getenv("VAULTER_TEST_GAME_SET"), "game") << "the game's own process sees its setting";

  std::vector<char*> env = OwnEnvironment::ForChildren();
  ASSERT_FALSE(env.empty());
  EXPECT_EQ(env.back(), nullptr) << "null-terminated for posix_spawn";
  EXPECT_TRUE(Has(env, "VAULTER_TEST_PLAYER_SET=player"));
  EXPECT_FALSE(Has(env, "VAULTER_TEST_GAME_SET=game"));
  // Only that name: a variable it is the start of stays.
  ::setenv("VAULTER_TEST_GAME_SET_TOO", "x", 1);
  EXPECT_TRUE(Has(OwnEnvironment::ForChildren(), "VAULTER_TEST_GAME_SET_TOO=x"));
  if (const char* home = std::getenv("HOME")) {
    EXPECT_TRUE(Has(env, std::string("HOME=") + home));
  }
}

}  // namespace
}  // namespace engine
