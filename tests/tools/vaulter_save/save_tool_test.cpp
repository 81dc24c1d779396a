// vaulter-save as a user runs it: dump, write and check, exit statuses, and one-line errors for bad input.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/core.h"
#include "engine/nrbf/writer.h"
#include "game/state/player_data_serializeable.h"
#include "game/state/promo_data_srialized.h"
#include "game/state/record_file.h"
#include "tests/engine/nrbf/sample_records.h"
#include "tests/engine/nrbf/stream_builder.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the tool gets
// the environment of the test.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using engine::Json;

// A status of -1 means that the tool did not start or did not end by a normal exit, so it cannot
// be mistaken for one of the tool's own statuses.
struct Result {
  int status = -1;
  std::string out, err;
};

// Runs the tool with `args`, feeding `input` on standard input.
Result Tool(const std::vector<std::string>& args, const std::string& input = "") {
  const std::string exe = std::string(VAULTER_BIN_DIR) + "/vaulter-save";
  int in[2], out[2], err[2];
  if (pipe(in) || pipe(out) || pipe(err)) return {};
  posix_spawn_file_actions_t fa;
  posix_spawn_file_actions_init(&fa);
  // In the child, the three pipes take the place of standard input, output and error.
  posix_spawn_file_actions_adddup2(&fa, in[0], 0);
  posix_spawn_file_actions_adddup2(&fa, out[1], 1);
  posix_spawn_file_actions_adddup2(&fa, err[1], 2);
  // The child must not keep the test's ends. With its own copy of in[1] open, it would never see
  // the end of its standard input.
  for (int fd : {in[1], out[0], err[0]}) posix_spawn_file_actions_addclose(&fa, fd);
  std::vector<std::string> all{exe};
  all.insert(all.end(), args.begin(), args.end());
  // These pointers lead into the strings of all, so that vector must not change until the spawn is
  // done. The null pointer marks the end of the list.
  std::vector<char*> argv;
  for (auto& a : all) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid;
  const int rc = posix_spawn(&pid, exe.c_str(), &fa, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&fa);
  // The test gives up the child's ends. If it kept out[1] or err[1], the reads below would never
  // reach the end of the output, even after the tool has exited.
  close(in[0]), close(out[1]), close(err[1]);
  Result r;
  if (rc != 0) return r;
  // Feed and drain together so a large input or output cannot stall either side.
  std::size_t written = 0;
  // Set to -1 once closed, which drops it from the poll and prevents a second close.
  int inFd = in[1];
  // With no input the pipe is closed at once, so a tool that reads standard input finds it empty
  // and does not wait.
  if (input.empty()) close(inFd), inFd = -1;
  char buf[4096];
  // The loop ends when both output streams have reached their end, not when the input has been
  // written.
  for (bool outOpen = true, errOpen = true; outOpen || errOpen;) {
    // Standard input comes last, so passing a count of 2 leaves it out once it is closed.
    pollfd fds[3] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}, {inFd, POLLOUT, 0}};
    poll(fds, inFd >= 0 ? 3 : 2, 5000);
    if (inFd >= 0 && (fds[2].revents & (POLLOUT | POLLERR | POLLHUP))) {
      ssize_t n = write(inFd, input.data() + written, input.size() - written);
      if (n > 0) written += static_cast<std::size_t>(n);
      // Closing after the last byte is what tells the tool that its input is complete.
      if (n <= 0 || written == input.size()) close(inFd), inFd = -1;
    }
    for (int k = 0; k < 2; ++k) {
      // A hang-up is read as well, because text can still be in the pipe after the tool has closed
      // it. A read of 0 bytes then marks the real end. After a poll that timed out neither flag is
      // set, and the loop simply waits again.
      if (!(fds[k].revents & (POLLIN | POLLHUP))) continue;
      ssize_t n = read(fds[k].fd, buf, sizeof buf);
      if (n > 0) (k == 0 ? r.out : r.err).append(buf, static_cast<std::size_t>(n));
      else (k == 0 ? outOpen : errOpen) = false;
    }
  }
  // Still open if the tool closed its outputs before taking the whole input.
  if (inFd >= 0) close(inFd);
  close(out[0]), close(err[0]);
  int status = 0;
  // Collects the finished child, so it does not remain as a zombie, and yields its exit status.
  waitpid(pid, &status, 0);
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return r;
}

class VaulterSave : public ::testing::Test {
 protected:
  fs::path dir;
  void SetUp() override {
    // Process id and test name together give a test its own folder, even when several run at once.
    // SetUp still clears it first, since an earlier process may have had the same id.
    dir = fs::temp_directory_path() / ("vaulter-save-test-" + std::to_string(getpid()) + "-" +
                                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  std::string File(const std::string& name, const std::string& bytes) const {
    const std::string p = (dir / name).string();
    // Binary mode keeps the bytes unchanged, which the byte-for-byte comparisons rely on. The
    // stream closes at the end of the statement, before the tool opens the file.
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  static std::string Slurp(const std::string& p) {
    std::ifstream f(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
};

// The sample behind most tests, whose values are repeated in their checks: two cars, three levels,
// one environment, 1234 gold. The second car is the locked one, with a price of 2500.
game::PlayerDataSerializeable Record() {
  game::PlayerDataSerializeable d;
  d.PlayerGold = 1234;
  d.CarsList = {game::PlayerCar{1, 0, 300, 1, 110.5f, 22, 55, 30, false, false},
                game::PlayerCar{2, 2500, 500, 0, 130, 28, 40, 45, true, false}};
  d.StarsList = {3, 1, 0};
  d.envioronmentList = {game::PlayerEnvironment{1, 0, false}};
  return d;
}

// Up to the first line break, or the whole text if there is none, since substr accepts npos as a
// length.
std::string OneLine(const std::string& s) { return s.substr(0, s.find('\n')); }

TEST_F(VaulterSave, DumpPrintsEveryMemberInOrderWithClassNames) {
  const std::string file = File("GameState.Gd", game::record_file::Bytes(Record()));
  Result r = Tool({"dump", file});
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  const Json j = Json::parse(r.out);
  EXPECT_EQ(j["class"], "PlayerDataSerializeable");
  // The count makes index 17, checked below, the last member.
  ASSERT_EQ(j["members"].size(), 18u);
  EXPECT_EQ(j["members"][0]["name"], "PlayerGold");
  EXPECT_EQ(j["members"][0]["value"], 1234);
  EXPECT_EQ(j["members"][17]["name"], "BestTime");
  const Json& cars = j["members"][4]["value"]["items"];
  ASSERT_EQ(cars.size(), 2u);
  EXPECT_EQ(cars[0]["class"], "PlayerCar");
  // Whole objects are compared, so an extra key would fail too. An integer member is printed
  // without a type, while the Speed member below names its type as Single.
  EXPECT_EQ(cars[1]["members"][1], (Json{{"name", "UnlockPrice"}, {"value", 2500}}));
  // 110.5 has an exact binary form, so the float and the JSON number compare equal without a
  // tolerance.
  EXPECT_EQ(cars[0]["members"][4], (Json{{"name", "Speed"}, {"type", "Single"}, {"value", 110.5}}));
  EXPECT_EQ(j["members"][5]["value"]["items"], (Json{3, 1, 0}));
}

TEST_F(VaulterSave, WriteTakesWhatDumpPrintsAndEditsStick) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  game::PromoDataSrialized promo;
  promo.PromoListList = {{1, "https://例子.测试", false}, {2, "https://例子.测试", true}};
  // Built as a raw stream and not from the game's record classes, to get null lists and a list
  // with more capacity than items.
  const auto edge = engine::nrbf::Write(nrbf_samples::Save(-1, 0, engine::nrbf::Null{}, engine::nrbf::Null{},
                                                           nrbf_samples::MakeList(nrbf_samples::EnvironmentType(), {}, 300, 4)));
  const Case cases[] = {{"save", game::record_file::Bytes(Record())},
                        {"promotion", game::record_file::Bytes(promo)},
                        {"null lists and spare capacity", std::string(edge.begin(), edge.end())}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = File("in.Gd", c.bytes);
    Result dump = Tool({"dump", file});
    ASSERT_EQ(dump.status, 0) << dump.err;
    const std::string out = (dir / "out.Gd").string();
    // What dump printed goes straight to write as standard input, with no change in between.
    Result write = Tool({"write", out}, dump.out);
    ASSERT_EQ(write.status, 0) << write.err;
    EXPECT_EQ(Slurp(out), c.bytes) << "dump then write gives the same file, byte for byte";
  }

  Json j = Json::parse(Tool({"dump", File("GameState.Gd", game::record_file::Bytes(Record()))}).out);
  // Members are addressed by position: 0 is PlayerGold and 4 the list of cars. In that list, item
  // 1 is the second car, whose member 8 is isLocked.
  j["members"][0]["value"] = 99999;
  j["members"][4]["value"]["items"][1]["members"][8]["value"] = false;  // unlock car 2
  const std::string edited = (dir / "edited.Gd").string();
  ASSERT_EQ(Tool({"write", edited}, j.dump()).status, 0);
  game::PlayerDataSerializeable back;
  std::string error;
  // The edits are read back with the game's own reader, so the test does not rest on the tool
  // agreeing with itself.
  ASSERT_TRUE(game::record_file::Read(edited, back, &error)) << error;
  EXPECT_EQ(back.PlayerGold, 99999);
  EXPECT_FALSE(back.CarsList[1].isLocked);
  EXPECT_EQ(Tool({"check", edited}).status, 0);
}

TEST_F(VaulterSave, CheckPassesOnlyRecordsTheGameReads) {
  game::PromoDataSrialized promo;
  promo.PromoListList = {{1, "https://a", false}};
  Result save = Tool({"check", File("GameState.Gd", game::record_file::Bytes(Record()))});
  EXPECT_EQ(save.status, 0) << save.err;
  // The numbers are those of Record: two cars, three stars entries and one environment.
  EXPECT_NE(save.out.find("a save record (2 cars, 3 levels, 1 environments)"), std::string::npos) << save.out;
  Result p = Tool({"check", File("Promodata.Gd", game::record_file::Bytes(promo))});
  EXPECT_EQ(p.status, 0) << p.err;
  EXPECT_NE(p.out.find("a promotion record (1 tiles)"), std::string::npos) << p.out;
}

TEST_F(VaulterSave, BadFilesGetOneLineAndStatus2) {
  nrbf_bytes::Stream cycle;
  // Object 1 points to object 3 through next, and 3 points back to 1 through back. Written out as
  // nested JSON this would have no end.
  cycle.header().library(2, "L").objectClass(1, "A", {"next"}, 2).ref(3).objectClass(3, "B", {"back"}, 2).ref(1).end();
  const std::string full = game::record_file::Bytes(Record());
  // A well-formed stream whose top is an array of objects: dump can print it, but check must
  // refuse it.
  engine::nrbf::Array notRecord;
  notRecord.element = engine::nrbf::TypeRef::Object();
  const auto arr = engine::nrbf::Write(engine::nrbf::Value(notRecord));
  struct Case {
    const char* name;
    std::string bytes;  // empty name below: no file at all
    const char* says;
    bool dumpable;      // a readable stream that is just not a record still dumps
  };
  const Case cases[] = {
      {"missing", "", "no such file", false},
      {"empty", "", "truncated", false},
      {"cut short", full.substr(0, 100), "truncated", false},
      {"text", "PlayerGold=5\n", "not a binary-formatter stream", false},
      {"cycle", std::string(cycle.b.begin(), cycle.b.end()), "reference cycle", false},
      {"not a record", std::string(arr.begin(), arr.end()), "expected an object of class PlayerDataSerializeable", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The missing file is picked by the case's name, because its empty bytes look the same as
    // those of the empty file.
    const std::string file = std::string(c.name) == "missing" ? (dir / "nothing.Gd").string() : File("bad.Gd", c.bytes);
    for (const char* cmd : {"check", "dump"}) {
      SCOPED_TRACE(cmd);
      Result r = Tool({cmd, file});
      if (std::string(cmd) == "dump" && c.dumpable) {
        EXPECT_EQ(r.status, 0);
        continue;
      }
      EXPECT_EQ(r.status, 2);
      EXPECT_EQ(r.out, "");
      ASSERT_FALSE(r.err.empty());
      // The first line break must be the last character. This fails for a second line and also for
      // a message with no line break at its end.
      EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
      // The message must start with the tool's name and the path; rfind with position 0 looks
      // nowhere else.
      EXPECT_EQ(r.err.rfind("vaulter-save: " + file + ": ", 0), 0u) << r.err;
      EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
  }
}

TEST_F(VaulterSave, BadJsonGetsOneLineStatus2AndLeavesTheFileAlone) {
  const std::string original = game::record_file::Bytes(Record());
  // The target already holds a good record, so the comparison after each refused write shows
  // whether the tool touched it before it had accepted the input.
  const std::string file = File("GameState.Gd", original);
  // The cases go from text that does not parse, through a wrong top level and wrong values, to
  // numbers too large to hold. 1e999 and -1e400 both lie beyond a double, whose limit is about
  // 1.8e308.
  const std::pair<const char*, const char*> cases[] = {
      {"", "standard input is not JSON"},
      {"{\"class\": \"A\", ", "standard input is not JSON"},
      {"[1, 2, 3]", "$: expected an object, list or array at the top"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Int32", "value": "seven"}]})",
       "$.members[0].value: expected an integer for Int32"},
      {R"({"class": "A", "members": [{"name": "x", "value": {"list": "Int32", "capacity": -1, "items": []}}]})",
       "a capacity of -1 cannot hold 0 items"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Single", "value": 1e999}]})",
       "members[0].value: the number 1e999 is out of range"},
      {R"({"class": "A", "members": [{"name": "x", "type": "Double", "value": -1e400}]})",
       "members[0].value: the number -1e400 is out of range"},
  };
  for (const auto& [input, says] : cases) {
    SCOPED_TRACE(input);
    Result r = Tool({"write", file}, input);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << "one line: " << r.err;
    EXPECT_NE(r.err.find(says), std::string::npos) << r.err;
    EXPECT_EQ(Slurp(file), original);
  }
  // Nesting a hundred thousand deep is refused, not followed down the stack.
  Result deep = Tool({"write", file}, std::string(100000, '['));
  EXPECT_EQ(deep.status, 2);
  EXPECT_NE(deep.err.find("nested deeper than"), std::string::npos) << deep.err.substr(0, 200);
  // The message must stay short and not repeat the hundred thousand brackets it was given.
  EXPECT_LT(deep.err.size(), 1000u);
  EXPECT_EQ(Slurp(file), original);
  Result none = Tool({});
  EXPECT_EQ(none.status, 2);
  // Without arguments the tool must also answer with a single line: the text up to the first line
  // break equals everything but the last character.
  EXPECT_EQ(OneLine(none.err), none.err.substr(0, none.err.size() - 1));
  EXPECT_EQ(Tool({"dump"}).status, 2);
}


// Whatever dump prints, write takes back: a stream whose class repeats a member name, or has a nameless member, has no
// JSON form write accepts, so dump refuses it with write's own words instead of printing something one way only.
TEST_F(VaulterSave, DumpRefusesWhatWriteCouldNotRebuild) {
  struct Case {
    const char* name;
    std::vector<std::string> members;
    const char* says;
  } cases[] = {
      {"a member twice", {"ID", "ID"}, "$.members[1].name: the member \"ID\" appears twice"},
      {"a member without a name", {"ID", ""}, "$.members[1].name: a member needs a name"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    nrbf_bytes::Stream s;
    // The class record names library 2, which therefore has to be declared before it.
    s.header().library(2, "Assembly-CSharp").objectClass(1, "PlayerCar", c.members, 2);
    // One string value per member, in member order. The ids start at 10 to stay clear of 1 and 2,
    // already used by the object and the library.
    for (size_t i = 0; i < c.members.size(); ++i) s.string(static_cast<std::int32_t>(10 + i), "v");
    s.end();
    const std::string file = File("odd.Gd", std::string(s.b.begin(), s.b.end()));
    Result r = Tool({"dump", file});
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "");
    // The full message is compared, which fixes the path, the wording and the single line break at
    // once.
    EXPECT_EQ(r.err, "vaulter-save: " + file + ": " + c.says + "\n");
  }
  // A record the game writes goes round unchanged.
  const std::string original = game::record_file::Bytes(Record());
  const std::string file = File("GameState.Gd", original);
  Result dumped = Tool({"dump", file});
  ASSERT_EQ(dumped.status, 0) << dumped.err;
  // Writes over the file it came from. The dump has finished by then and its text is held in
  // memory, so nothing is read while it is being replaced.
  ASSERT_EQ(Tool({"write", file}, dumped.out).status, 0);
  EXPECT_EQ(Slurp(file), original);
}

}  // namespace
