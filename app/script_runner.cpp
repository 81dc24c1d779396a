/*
 * Plays a scenario of JSON lines against the running game. RunScriptFile reads the text,
 * ParseScript turns all of it into steps, and RunScript carries them out in order, so a malformed
 * line ends the run before any step has been played. Waits, keys and host answers advance the game
 * through the frame hook, clicks find their object with ResolveElement, calls go through
 * CallOperation, and a state step prints StateLine. Bad input and failed steps give status 2; the
 * end of the list, a quit or a frame hook returning false gives 0.
 */
#include "app/script_runner.h"

#include "app/shop_state.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <typeindex>
#include <sstream>

#include "app/menu_state.h"
#include "engine/audio/audio_listener.h"
#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "engine/vehicle/car_controller.h"
#include "game/level/hud_menu_manager.h"
#include "game/level/levels_manager.h"
#include "game/level/player_car_spawner.h"
#include "game/level/race_state.h"
#include "game/level/timer.h"
#include "game/state/brawn_manager.h"
#include "game/state/m_constants.h"
#include "game/state/player_data_controller.h"
#include "game/state/save_json.h"
#include "game/track/autoplay_run.h"
#include "game/track/run_figures.h"
#include "game/track/track_builder.h"
#include "game/ui/bk_music.h"
#include "game/ui/ui_manager.h"

namespace app {

using engine::Json;

namespace {
constexpr double kFrame = 1.0 / 60.0;
constexpr double kLongestStep = 0.16;

std::string Where(const std::string& file, int line) { return file + ":" + std::to_string(line) + ": "; }

// A line of a scenario is a short object; anything longer or deeper is a broken line, refused before it is followed.
engine::JsonLimits LineLimits() {
  engine::JsonLimits limits;
  // 1 << 20 is 1,048,576 bytes, so a line may hold up to 1 MiB.
  limits.maxBytes = 1 << 20;
  limits.maxDepth = 16;
  return limits;
}
// One wait step plays at most a day of frames; longer runs are several steps.
constexpr double kLongestWait = 86400;
}  // namespace

// ---- Parsing ----------------------------------------------------------------------------------------------------

std::optional<std::vector<ScriptStep>> ParseScript(std::istream& in, const std::string& fileName, std::string* error) {
  std::vector<ScriptStep> steps;
  std::string text;
  int lineNo = 0;
  // lineNo is captured by reference, so the message names the line being read when the failure
  // happens, as in "run.txt:3: ". The returned nullopt converts to the function's own return type.
  auto fail = [&](const std::string& what) {
    if (error) *error = Where(fileName, lineNo) + what;
    return std::nullopt;
  };
  while (std::getline(in, text)) {
    ++lineNo;
    // A carriage return counts as blank, so empty lines of a file with Windows line ends are
    // skipped too. lineNo has already advanced, which keeps the numbers in messages right.
    auto first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos || text[first] == '#') continue;
    std::string why;
    std::optional<Json> parsed = engine::ParseJsonInput(text, LineLimits(), &why);
    if (!parsed) return fail(why + ": " + engine::Excerpt(text));
    Json& j = *parsed;
    if (!j.is_object()) return fail("not a JSON object: " + engine::Excerpt(text));
    ScriptStep s;
    s.line = lineNo;
    // The size tests refuse stray keys. {"wait": 1, "step": 0.1} has two keys and one is "step",
    // so it passes; {"wait": 1, "stop": 0.1} fails here and ends in the unknown step message.
    if (j.contains("wait") && (j.size() == 1 || (j.size() == 2 && j.contains("step")))) {
      // The type is tested first because get<double> throws on a value that is not a number.
      if (!j["wait"].is_number() || j["wait"].get<double>() < 0 || j["wait"].get<double>() > kLongestWait)
        return fail("\"wait\" takes seconds (a number from 0 to " + std::to_string(static_cast<int>(kLongestWait)) + ")");
      s.kind = ScriptStep::Kind::Wait;
      s.seconds = j["wait"].get<double>();
      // The lower bound is kFrame itself, 0.01666..., so a written 0.0166 is refused and 0.0167
      // passes. Without this key the field keeps its default, and RunScript uses kFrame for a step
      // not above zero.
      if (j.contains("step")) {
        // Longer frames fast-forward a window run (fewer pictures drawn); a frame runs at most 8 physics steps.
        if (!j["step"].is_number() || j["step"].get<double>() < kFrame || j["step"].get<double>() > kLongestStep)
          return fail("\"step\" takes the seconds of one frame (a number from 1/60 to 0.16)");
        s.step = j["step"].get<double>();
      }
    } else if (j.size() == 1 && j.contains("click")) {
      if (!j["click"].is_string() || j["click"].get<std::string>().empty())
        return fail("\"click\" takes an element: \"Type.field\", \"Type.field[i]\" or an object path");
      s.kind = ScriptStep::Kind::Click;
      s.target = j["click"].get<std::string>();
    } else if (j.size() == 1 && j.contains("key")) {
      if (!j["key"].is_string()) return fail("\"key\" takes a key name such as \"Escape\"");
      s.kind = ScriptStep::Kind::Key;
      s.target = j["key"].get<std::string>();
      // Looking the name up now reports a misspelt key before any step runs; RunScript looks it up
      // again when it plays the step.
      if (engine::KeyCodeFromName(s.target) == engine::KeyCode::None) return fail("unknown key \"" + s.target + "\"");
    } else if (j.contains("host") && (j.size() == 1 || (j.size() == 2 && j.contains("arg")))) {
      if (!j["host"].is_string() || j["host"].get<std::string>().empty())
        return fail("\"host\" takes the name of the receiver method (\"callMsg\", \"callChannel\", ...)");
      if (j.contains("arg") && !j["arg"].is_string()) return fail("\"arg\" of a host step is a string");
      s.kind = ScriptStep::Kind::Host;
      s.target = j["host"].get<std::string>();
      s.arg = j.value("arg", std::string());
    } else if (j.size() == 1 && j.contains("wall")) {
      if (!j["wall"].is_number()) return fail("\"wall\" takes seconds (a number)");
      s.kind = ScriptStep::Kind::Wall;
      s.seconds = j["wall"].get<double>();
    } else if (j.size() == 1 && j.contains("state")) {
      if (j["state"] != true) return fail("\"state\" is written {\"state\": true}");
      s.kind = ScriptStep::Kind::State;
    } else if (j.size() == 1 && j.contains("autoplay")) {
      if (!j["autoplay"].is_boolean()) return fail("\"autoplay\" is written {\"autoplay\": true} (or false)");
      s.kind = ScriptStep::Kind::Autoplay;
      s.on = j["autoplay"].get<bool>();
    } else if (j.contains("call") && (j.size() == 1 || (j.size() == 2 && j.contains("args")))) {
      const Json& c = j["call"];
      // A value that is not a string becomes an empty name, which has no dot and so gets the same
      // message as a badly shaped one.
      const std::string name = c.is_string() ? c.get<std::string>() : std::string();
      const size_t dot = name.find('.');
      // Exactly one dot with text on both sides passes: "A.B" is taken, while "A", ".B", "A." and
      // "A.B.C" are refused.
      if (dot == std::string::npos || dot == 0 || dot + 1 == name.size() || name.find('.', dot + 1) != std::string::npos)
        return fail("\"call\" takes \"Type.Method\", for example {\"call\": \"SignPanel.BuSign\", \"args\": [3]}");
      if (j.contains("args") && !j["args"].is_array()) return fail("\"args\" of a call step is a list");
      s.kind = ScriptStep::Kind::Call;
      s.target = name;
      // A call without "args" gets an empty list, so CallOperation receives an array in both
      // forms.
      s.args = j.value("args", Json::array());
    } else if (j.size() == 1 && j.contains("screenshot")) {
      if (!j["screenshot"].is_string() || j["screenshot"].get<std::string>().empty())
        return fail("\"screenshot\" takes a file name");
      s.kind = ScriptStep::Kind::Screenshot;
      s.target = j["screenshot"].get<std::string>();
    } else {
      return fail("unknown step " + engine::Excerpt(j, 200) +
                  " (steps: wait, click, key, host [+ arg], call [+ args], wall, state, screenshot, autoplay; one per line)");
    }
    steps.push_back(std::move(s));
  }
  // A file of blank lines and comments gives an empty list, not nullopt, and such a script ends
  // with status 0.
  return steps;
}

// ---- The scripted host --------------------------------------------------------------------------------------------

PrintingHost::PrintingHost(std::ostream& out, bool connect) : out_(out) {
  if (!connect) return;
  // The former host must be read before SetCurrent replaces it, and it must still exist when the
  // destructor puts it back.
  previous_ = Current();
  SetCurrent(this);
}

// Restores the former host only while this one is still current. An object built without connect,
// or one replaced by a later host, therefore leaves the current host as it is.
PrintingHost::~PrintingHost() {
  if (Current() == this) SetCurrent(previous_);
}

// Writes one JSON object per line. The dump escapes line breaks inside the text, so a call cannot
// spread over two lines, and the flush lets a program reading the output see the call at once.
void PrintingHost::Call(const std::string& method, const std::string& text) {
  out_ << Json{{"host_call", method}, {"arg", text}}.dump() << "\n";
  out_.flush();
}

// ---- Elements -----------------------------------------------------------------------------------------------------

namespace {

/// The live component of the registered type `type`, preferring one that is active.
engine::Component* LiveComponent(const std::string& type) {
  // Holds the first match on an inactive object, returned when the scan finds no active one.
  // Callers that need an active component must test for it, as CallOperation does.
  engine::Component* inactive = nullptr;
  for (engine::GameObject* g : engine::Objects::All()) {
    // An object marked for destruction can still be in the list, so it is passed over and never
    // becomes the target of a step.
    if (g->destroyRequested()) continue;
    for (auto& c : g->components()) {
      if (c->typeName() != type) continue;
      if (g->activeInHierarchy()) return c.get();
      if (!inactive) inactive = c.get();
    }
  }
  return inactive;
}

// Gives null for any JSON value that is not a string, such as a number or a null field, so
// ReadObjectLink is called with text alone.
engine::GameObject* ObjectOfLink(const Json& link) {
  if (!link.is_string()) return nullptr;
  return engine::detail::ReadObjectLink(link.get<std::string>());
}

}  // namespace

namespace {

/// One step of an element path: a field name and, for a list, the index of an element.
struct PathPart {
  std::string field;
  // Empty when the field is written without brackets, which is different from index 0.
  std::optional<size_t> index;
};

// Digits count except in first place: "a1" is a name and "1a" is not.
bool IsNameChar(char c, bool first) {
  return c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (!first && c >= '0' && c <= '9');
}

/// Splits "Type.field[2].sub" into the type and its parts; nullopt when the text is not of that shape. Indices are
/// bounded (nine digits) so that no number can overflow.
std::optional<std::pair<std::string, std::vector<PathPart>>> SplitFieldPath(const std::string& path) {
  // The cursor is shared with the name lambda, which moves it past the characters it takes.
  size_t i = 0;
  auto name = [&]() -> std::optional<std::string> {
    const size_t begin = i;
    while (i < path.size() && IsNameChar(path[i], i == begin)) ++i;
    if (i == begin) return std::nullopt;
    return path.substr(begin, i - begin);
  };
  // "Shop.items[12].icon" becomes the type "Shop" with the parts {items, 12} and {icon, no index}.
  auto type = name();
  // A dot must follow the type, so "Canvas/Panel" and a lone "Canvas" are not field paths. It also
  // means the loop below runs at least once, and ResolveElement relies on the list of parts not
  // being empty.
  if (!type || i >= path.size() || path[i] != '.') return std::nullopt;
  std::vector<PathPart> parts;
  while (i < path.size()) {
    // The first pass meets this by the test above; later passes refuse text left after an index,
    // as in "A.b[1]c".
    if (path[i] != '.') return std::nullopt;
    ++i;
    auto field = name();
    if (!field) return std::nullopt;
    PathPart part{*field, std::nullopt};
    if (i < path.size() && path[i] == '[') {
      const size_t begin = ++i;
      while (i < path.size() && path[i] >= '0' && path[i] <= '9') ++i;
      // i == begin refuses "[]". The largest index let through is 999999999, which fits in 32
      // bits, so neither stoull nor the cast can overflow.
      if (i == begin || i - begin > 9 || i >= path.size() || path[i] != ']') return std::nullopt;
      part.index = static_cast<size_t>(std::stoull(path.substr(begin, i - begin)));
      ++i;
    }
    parts.push_back(std::move(part));
  }
  return std::make_pair(*type, std::move(parts));
}

/// The field `name` of a live object's components (the first component that has one), written as JSON.
std::optional<Json> FieldOfObject(engine::GameObject& g, const std::string& name, engine::SaveContext& ctx,
                                  std::string* owner) {
  for (auto& c : g.components()) {
    // typeid of the dereferenced component gives its concrete type, whose fields are the ones
    // wanted. Components of unregistered types are skipped.
    const engine::TypeInfo* info = engine::TypeRegistry::Find(std::type_index(typeid(*c)));
    if (!info) continue;
    if (const engine::FieldInfo* f = info->FindField(name)) {
      if (owner) *owner = info->name;
      return f->write(c.get(), ctx);
    }
  }
  return std::nullopt;
}

}  // namespace

// Finds the object a click step names. Text shaped like "Type.field" with a registered type is
// followed as a field path, and an error there is final; any other text is looked up as an object
// path. The walk keeps the current value as JSON: an index picks from a list, a struct is entered
// by key, and a link leads to an object whose components are searched for the next field.
engine::GameObject* ResolveElement(const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) -> engine::GameObject* {
    if (error) *error = "\"" + path + "\": " + what;
    return nullptr;
  };
  auto split = SplitFieldPath(path);
  if (split && engine::TypeRegistry::Find(split->first)) {
    const std::string& type = split->first;
    const engine::TypeInfo* info = engine::TypeRegistry::Find(type);
    // Tested before looking for a live component, so a misspelt field is reported even while the
    // type is not live, and the later FindField result can be used without a null test.
    if (!info->FindField(split->second.front().field))
      return fail(type + " has no field \"" + split->second.front().field + "\"");
    engine::Component* c = LiveComponent(type);
    if (!c) return fail("no " + type + " is live now");
    engine::SaveContext ctx;
    ctx.pathOf = [](const engine::GameObject*) { return std::string(); };  // every object as a live link
    Json value = info->FindField(split->second.front().field)->write(c, ctx);
    std::string where = type + "." + split->second.front().field;
    // The loop has no end condition of its own: it breaks after the last part, once that part's
    // index has been applied.
    for (size_t k = 0;; ++k) {
      const PathPart& part = split->second[k];
      if (part.index) {
        if (!value.is_array()) return fail(where + " is not a list");
        // Valid indices run from 0 to size - 1: for a list of 3, index 2 passes and 3 gives this
        // message.
        if (*part.index >= value.size())
          return fail(where + " has " + std::to_string(value.size()) + " elements");
        // The element is copied out before the assignment replaces the array that holds it.
        value = Json(value[*part.index]);
        where += "[" + std::to_string(*part.index) + "]";
      }
      if (k + 1 == split->second.size()) break;
      const std::string& next = split->second[k + 1].field;
      if (value.is_object()) {  // a struct element: its fields are keys
        if (!value.contains(next)) return fail(where + " has no field \"" + next + "\"");
        value = Json(value[next]);
      } else {
        // Outside a struct the value must be a link to an object, since the next field is searched
        // on that object's components.
        engine::GameObject* g = ObjectOfLink(value);
        if (!g) return fail(where + " names no live object (" + value.dump() + ")");
        auto sub = FieldOfObject(*g, next, ctx, nullptr);
        if (!sub) return fail(where + " (" + g->transform().path() + ") has no component with a field \"" + next + "\"");
        value = std::move(*sub);
      }
      where += "." + next;
    }
    // The last value must also be a link: a path ending in a number or a struct names nothing to
    // click.
    engine::GameObject* g = ObjectOfLink(value);
    if (!g) return fail("the field names no live object (" + value.dump() + ")");
    return g;
  }
  // Dotted text whose type is not registered arrives here too, so an object with a dot in its name
  // can still be found.
  engine::GameObject* g = engine::Objects::Find(path);
  if (!g) return fail("names no active object and no \"Type.field\" of a live component");
  return g;
}

// Returns empty text on success and otherwise the reason, opening with the quoted target. The
// type, the operation and the live component are tested in that order, so the message names the
// first one that is missing.
std::string CallOperation(const std::string& target, const Json& args) {
  const size_t dot = target.find('.');
  // Without a dot the whole text is the type and the method is empty; ParseScript already refuses
  // such steps.
  const std::string type = target.substr(0, dot), method = dot == std::string::npos ? "" : target.substr(dot + 1);
  if (!engine::TypeRegistry::Find(type)) return "\"" + target + "\": no component type " + type;
  const engine::MethodInfo* m = engine::MethodRegistry::Find(type, method);
  if (!m) {
    std::string known;
    for (const std::string& n : engine::MethodRegistry::NamesOf(type)) known += (known.empty() ? "" : ", ") + n;
    return "\"" + target + "\": " + type + " has no callable operation " + method +
           (known.empty() ? std::string(" (it lists none)") : " (callable: " + known + ")");
  }
  engine::Component* c = LiveComponent(type);
  // LiveComponent may fall back to an inactive component, so activity is tested again before the
  // operation runs.
  if (!c || !c->gameObject().activeInHierarchy()) return "\"" + target + "\": no " + type + " is open now";
  std::string why = m->invoke(*c, args);
  return why.empty() ? why : "\"" + target + "\": " + why;
}

// ---- State ----
namespace {
/// The live save record as `vaulter-save dump` prints it; null while no save-record controller is live.
Json SaveJson() {
  game::PlayerDataController* pdc = game::PlayerDataController::Instance.get();
  // nullptr converts to a JSON null, so the state line keeps its "save" key.
  if (!pdc) return nullptr;
  return game::SaveRecordToJson(pdc->playerData);
}

/// The run of the gameplay scene: which level, how it stands, the clock, health and where the car is.
void AddRunState(Json& state) {
  // Stays null without an active track. A numbered level is its index plus one, so a match at
  // Levels[2] gives 3.
  Json level = nullptr;
  if (game::TrackBuilder* active = game::TrackBuilder::Active()) {
    level = 0;  // free drive, unless the active track is one of the numbered levels
    if (game::LevelsManager* lm = game::LevelsManager::instance.get())
      for (size_t i = 0; i < lm->Levels.size(); ++i)
        if (lm->Levels[i] && &lm->Levels[i]->gameObject() == &active->gameObject()) level = static_cast<int>(i) + 1;
  }
  state["level"] = level;
  state["isGameOver"] = game::MConstants::isGameOver;
  state["isPlayerWin"] = game::MConstants::isPlayerWin;
  game::Timer* timer = game::Timer::Instance.get();
  engine::ui::Text* label = timer ? timer->timerLabel.get() : nullptr;
  // The label's text comes first, then the timer's own time in the same key, then null. The
  // branches are wrapped in Json because a conditional needs one common type.
  state["timerText"] = label ? Json(label->text) : timer ? Json(game::Timer::Format(timer->tempTime)) : Json(nullptr);
  game::HudMenuManager* hud = game::HudMenuManager::instance.get();
  state["health"] = hud ? Json(hud->currentHealth) : Json(nullptr);
  // The car the player drives now (after a swap, the new one).
  engine::CarController* car = nullptr;
  // The loop does not stop at a match, so if several cars can be controlled the last one in the
  // list is reported.
  for (engine::CarController* c : engine::Objects::FindObjectsOfType<engine::CarController>())
    if (c->canControl) car = c;
  // With no controllable car the spawner's car is used, so a position can still be given while the
  // player has no control.
  if (!car)
    if (game::PlayerCarSpawner* sp = game::PlayerCarSpawner::instance.get()) car = sp->playerCar.get();
  if (car) {
    engine::Vector3 p = car->transform().position();
    state["position"] = Json::array({p.x, p.y, p.z});
  } else {
    state["position"] = nullptr;
  }
}
}  // namespace

namespace {
/// What a player hears: the music clip playing (null when the music is silent) and the master volume.
void AddAudioState(Json& state) {
  // The source must be playing, unmuted, above zero volume and have a clip. The master volume is
  // not part of the test: at master volume 0 the clip is still named, and "volume" shows the 0.
  Json music = nullptr;
  if (game::BKMusic* bk = game::BKMusic::instance.get())
    if (engine::AudioSource* source = bk->bkSource.get())
      if (source->isPlaying() && !source->mute && source->volume > 0 && source->clip)
        music = source->clip->resourcePath().empty() ? source->clip->name() : source->clip->resourcePath();
  state["music"] = music;
  state["volume"] = engine::AudioListener::volume();
}
}  // namespace

// --------------------------------------------------------------------------------------------------------

std::string StateLine() {
  // Builds the whole state in one object; the Add functions below write their own keys into it by
  // reference.
  Json state;
  state["scene"] = engine::SceneManager::GetActiveScene().name;
  Json panels = Json::array();
  std::vector<std::string> names;
  for (auto& [name, ref] : game::UIManager::Instance().panelDic)
    if (ref && ref->gameObject().activeSelf()) names.push_back(name);
  // Sorting makes the list independent of the order in which panelDic is walked, so two state
  // lines can be compared as text.
  std::sort(names.begin(), names.end());
  for (auto& n : names) panels.push_back(n);
  state["panels"] = panels;
  state["timeScale"] = engine::Time::timeScale();
  game::BrawnManager& bm = game::BrawnManager::Instance();
  state["coins"] = bm.Coins();
  state["brawns"] = bm.Brawns();
  state["levels"] = bm.Levels();
  state["currentLevel"] = game::MConstants::CurrentLevelNumber;
  // The last argument turns exceptions off: text that does not parse gives a discarded value,
  // which is swapped for an empty object because a discarded value does not print as JSON.
  Json prefs = Json::parse(engine::PlayerPrefs::ToJson(), nullptr, false);
  state["prefs"] = prefs.is_discarded() ? Json::object() : prefs;
  state["save"] = SaveJson();
  AddRunState(state);
  game::run_figures::AddStateKeys(state);
  AddAudioState(state);
  AddShopState(state);
  AddMenuState(state);
  game::AddRaceState(state);
  // dump without an indent writes no line breaks, which keeps the state on the single line a state
  // step prints.
  return state.dump();
}

// ---- Running ------------------------------------------------------------------------------------------------------

int RunScript(const std::vector<ScriptStep>& steps, const ScriptHooks& hooks) {
  std::ostream& out = hooks.out ? *hooks.out : std::cout;
  std::ostream& err = hooks.err ? *hooks.err : std::cerr;
  // The comma expression runs the frame and then yields true, so without a hook a frame never ends
  // the script here; a quit is noticed by the test after the switch.
  auto frame = [&] { return hooks.frame ? hooks.frame(kFrame) : (engine::Runtime::Current().RunFrame(kFrame), true); };
  auto stop = [&](const ScriptStep& s, const std::string& what) {
    err << "script: line " << s.line << ": " << what << "\n";
    return 2;
  };

  for (const ScriptStep& s : steps) {
    switch (s.kind) {
      case ScriptStep::Kind::Wait: {
        const double step = s.step > 0 ? s.step : kFrame;
        // Rounds to whole frames: 1 second at 1/60 is 60 frames, while at 0.16 it is 6.25 and
        // becomes 6 frames, or 0.96 seconds. The longest wait at the shortest step is 5,184,000
        // frames, which fits a 32-bit long.
        const long frames = std::lround(s.seconds / step);
        for (long i = 0; i < frames; ++i)
          if (!(hooks.frame ? hooks.frame(step) : (engine::Runtime::Current().RunFrame(step), true))) return 0;
        break;
      }
      case ScriptStep::Kind::Click: {
        std::string why;
        // Resolved when the step is played and not while parsing, because the object may come to
        // life through earlier steps.
        engine::GameObject* g = ResolveElement(s.target, &why);
        if (!g) return stop(s, why);
        // A field path can lead to an inactive object, so finding it is not enough for a click.
        if (!g->activeInHierarchy()) return stop(s, "\"" + s.target + "\" (" + g->transform().path() + ") is hidden");
        if (!engine::ui::SimulateClick(*g))
          return stop(s, "\"" + s.target + "\" (" + g->transform().path() + ") is covered or outside every canvas");
        break;
      }
      case ScriptStep::Kind::Key: {
        engine::KeyCode k = engine::KeyCodeFromName(s.target);
        // The key is down for one frame, and a second frame runs after the release so the game
        // sees it go up. The release comes before the test of alive, so the key is not left down
        // when the hook ends the run.
        engine::Input::SetKey(k, true);
        bool alive = frame();
        engine::Input::SetKey(k, false);
        if (!alive || !frame()) return 0;
        break;
      }
      case ScriptStep::Kind::Host: {
        // A live receiver must take the method; before it exists (the first frame of a run) the answer waits for it.
        const std::string receiverName = engine::HostActivity::kReceiverName;
        if (engine::GameObject* receiver = engine::Objects::Find(receiverName)) {
          bool accepted = false;
          // One component with a handler of that name is enough, whichever it is.
          for (auto& c : receiver->components()) accepted = accepted || c->messageHandlers().count(s.target) > 0;
          if (!accepted)
            return stop(s, "the host's answers go to " + receiverName + ", which has no method \"" +
                               engine::Excerpt(s.target) + "\"");
        }
        engine::Runtime::Current().SendMessage(receiverName, s.target, s.arg);
        if (!frame()) return 0;
        break;
      }
      case ScriptStep::Kind::Call: {
        // No frame runs here or after a click, so a script that depends on a later frame adds a
        // wait step. Key and host steps play frames themselves.
        std::string why = CallOperation(s.target, s.args);
        if (!why.empty()) return stop(s, why);
        break;
      }
      case ScriptStep::Kind::Wall:
        engine::Runtime::Current().JumpWallClock(s.seconds);
        break;
      case ScriptStep::Kind::State:
        out << StateLine() << "\n";
        // Flushed at once, so a program driving the run can read the state before the next step.
        out.flush();
        break;
      case ScriptStep::Kind::Autoplay:
        if (s.on) game::EnableAutoplay();
        else game::DisableAutoplay();
        break;
      case ScriptStep::Kind::Screenshot: {
        // RunGame sets this hook only when there is a window. A missing hook is noted and the
        // script goes on, so one scenario can serve window and headless runs; a hook that fails
        // stops the script.
        if (!hooks.screenshot) {
          err << "script: line " << s.line << ": no window in a headless run; screenshot \"" << s.target
              << "\" skipped\n";
          break;
        }
        std::string why;
        if (!hooks.screenshot(s.target, &why)) return stop(s, "screenshot \"" + s.target + "\" failed: " + why);
        break;
      }
    }
    // A quit requested during a step is seen once that step is done and ends the script with
    // status 0, leaving the remaining steps unplayed.
    if (engine::Runtime::Current().quitRequested()) return 0;
  }
  return 0;
}

// Reads, parses and runs one scenario and returns its status. Reading and parsing problems are
// reported before the printing host is installed, so they leave the current host unchanged.
int RunScriptFile(const std::string& file, bool scriptedHost, const ScriptHooks& hooks) {
  std::ostream& err = hooks.err ? *hooks.err : std::cerr;
  // A scenario is text of a few kilobytes; a device or a huge file is refused unread.
  constexpr size_t kMaxScriptBytes = 64u << 20;
  std::string error;
  // The limit is 67,108,864 bytes, or 64 MiB.
  auto text = engine::files::ReadLimited(file, kMaxScriptBytes, &error);
  if (!text) {
    err << "script: cannot read \"" << file << "\": " << error << "\n";
    return 2;
  }
  std::istringstream in(*text);
  auto steps = ParseScript(in, file, &error);
  if (!steps) {
    err << "script: " << error << "\n";
    return 2;
  }
  // Declared outside the if so that the printing host lives through RunScript. Its destructor then
  // gives the place back to the host that was current before, which in RunGame is the scripted
  // one.
  std::optional<PrintingHost> host;
  if (scriptedHost) host.emplace(hooks.out ? *hooks.out : std::cout);
  return RunScript(*steps, hooks);
}

}  // namespace app
