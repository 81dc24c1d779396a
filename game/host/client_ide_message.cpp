/*
 * Turns the host's string messages into resolved callbacks, configuration fields or calls on
 * registered command targets. Awake registers a handler for each message name and only then tells
 * the host that the game is ready. An answer to a request takes its callback out of the slot or
 * queue and then runs it; a channel answer first updates the fields from which the ChannelObj is
 * built. Commands need no pending request and go through the shared Targets() table. JSON that
 * cannot be used is logged and leaves the waiting request in place.
 */
#include "game/host/client_ide_message.h"

#include <limits>
#include <optional>

#include "engine/bridge/host_activity.h"
#include "engine/core/json_input.h"
#include "game/host/client_ide.h"
#include "game/host/client_ide_system.h"

namespace game {

using engine::Debug::Log;
using engine::Debug::LogError;
using engine::Json;

REFLECT(ClientIdeMessage, showExit);

engine::Ref<ClientIdeMessage> ClientIdeMessage::Instance;

// The table is a function-local static, built on first use, so a component can register before a
// receiver exists and its entry outlives the receiver.
ClientIdeMessage::CommandTargets& ClientIdeMessage::Targets() {
  static CommandTargets targets;
  return targets;
}

ChannelObj ClientIdeMessage::MakeChannelObj() const {
  return ChannelObj(initChannel, platform, mail, moreGames, ysclBtn, showMail, showAdIcon, showLogout, showExit,
                    showSideCard, safeSize);
}

void ClientIdeMessage::Awake() {
  // A second receiver leaves before it takes over Instance, registers handlers or contacts the
  // host, so the first one keeps its pending callbacks. The whole game object goes, not just this
  // component.
  if (Instance && Instance.get() != this) {
    Log("销毁自身");
    engine::Destroy(&gameObject());
    return;
  }
  Log("赋值自身instance");
  Instance = this;
  engine::DontDestroyOnLoad(&gameObject());
  ResetConfiguration();

  // These strings are the names the host calls, so spellings such as "callNaviteData" must stay as
  // they are. Registration comes before Ready, so that whatever the host sends in reply finds its
  // handler.
  RegisterMessage("callMsg", [this](const std::string& s) { callMsg(s); });
  RegisterMessage("callFail", [this](const std::string& s) { callFail(s); });
  RegisterMessage("callChannel", [this](const std::string& s) { callChannel(s); });
  RegisterMessage("callYSVal", [this](const std::string& s) { callYSVal(s); });
  RegisterMessage("callAbPath", [this](const std::string& s) { callAbPath(s); });
  RegisterMessage("abMask", [this](const std::string& s) { abMask(s); });
  RegisterMessage("callAcceptOperate", [this](const std::string& s) { callAcceptOperate(s); });
  RegisterMessage("callNaviteData", [this](const std::string& s) { callNaviteData(s); });
  RegisterMessage("hideNavite", [this](const std::string&) { hideNavite(); });
  RegisterMessage("callIconNaviteData", [this](const std::string& s) { callIconNaviteData(s); });
  RegisterMessage("IconSetActive", [this](const std::string& s) { IconSetActive(s); });
  RegisterMessage("hideIconNavite", [this](const std::string&) { hideIconNavite(); });
  RegisterMessage("callSHowPP", [this](const std::string& s) { callSHowPP(s); });

  // Tell the host the game can take answers now. A host without "onReady" must not stop the receiver from working.
  try {
    ClientIdeSystem::Control(ClientIde::Ready);
  } catch (const engine::HostCallError& e) {
    LogError(std::string("ClientIdeMessage: ") + e.what());
  }
}

void ClientIdeMessage::ResetConfiguration() {
  initChannel = Channel::Null;
  mail.clear();
  // Adding showExit to this line would wipe out the value a scene gave it before Awake.
  showMail = moreGames = ysclBtn = showAdIcon = showLogout = showSideCard = false;
  platform = Platform::Null;
  safeSize = 0;
}

// Every slot is emptied before its callback runs: a callback that asks again (another video, say) leaves its new
// request in place instead of having it wiped out afterwards.
void ClientIdeMessage::callMsg(const std::string& info) {
  Log("接收成功");
  if (info.empty() || !Action) return;
  // A moved-from std::function is left in an unspecified state, so the slot is also set to
  // nullptr; the `!Action` tests rely on that.
  auto callback = std::move(Action);
  Action = nullptr;
  callback(true);
}

// Unlike in callMsg, an empty text still resolves the video; the text serves only the log line.
void ClientIdeMessage::callFail(const std::string& info) {
  Log("err：" + engine::Excerpt(info, kMaxLoggedAnswer));
  if (!Action) return;
  auto callback = std::move(Action);
  Action = nullptr;
  callback(false);
}

// A refused answer returns before the queue is touched, so the same request is served by the next
// usable answer. An empty answer skips parsing and serves the fields as they stand.
void ClientIdeMessage::callChannel(const std::string& info) {
  if (info.empty()) {
    Log("使用默认参数");
  } else if (!ApplyChannelAnswer(info)) {
    return;
  }
  ServeOldestChannelRequest();
}

void ClientIdeMessage::ServeOldestChannelRequest() {
  if (ActionCh.empty()) return;
  auto callback = std::move(ActionCh.front());
  // Popped even when the callback is empty, so such an entry still uses up one answer: with three
  // requests waiting, one answer leaves two.
  ActionCh.pop_front();
  if (callback) callback(MakeChannelObj());
}

namespace {

std::string Describe(const Json& v) { return engine::Excerpt(v); }

// What the host sends is read within these bounds: a broken host must not take the game's memory or stack.
std::optional<Json> ReadAnswer(const std::string& text, std::string* why) {
  engine::JsonLimits limits;
  limits.maxBytes = ClientIdeMessage::kMaxAnswerBytes;
  limits.maxDepth = 16;
  return engine::ParseJsonInput(text, limits, why);
}

// One key of the channel answer: reads it into its field, or explains why it cannot. Absent keys give the default.
struct ChannelKey {
  // An empty string from `apply` means the key was accepted; other text is the error, and
  // processing of the answer stops there.
  const char* key;
  std::function<std::string(ClientIdeMessage& m, const Json* v)> apply;
};

// The pointer to member lets one body serve all the flags. Only a JSON boolean passes: 1 or "true"
// is an error, and the field keeps its value.
ChannelKey Flag(const char* key, bool ClientIdeMessage::*field) {
  return {key, [field](ClientIdeMessage& m, const Json* v) -> std::string {
            if (!v) {
              m.*field = false;
              return {};
            }
            if (!v->is_boolean()) return "expected true or false, got " + Describe(*v);
            m.*field = v->get<bool>();
            return {};
          }};
}

// The order of the entries decides what a bad answer changes. For {"platform": 5} the keys above
// platform are absent and fall back to their defaults, platform fails because 5 is not text, and
// showSideCard and safeSize keep their old values. An empty object resets every field here,
// showExit included.
const std::vector<ChannelKey>& ChannelKeys() {
  static const std::vector<ChannelKey> keys = {
      {"channelName",
       [](ClientIdeMessage& m, const Json* v) -> std::string {
         if (!v) {
           m.initChannel = Channel::Null;
           return {};
         }
         if (!v->is_string()) return "expected a channel name (text), got " + Describe(*v);
         // A number is accepted only as text: "7" selects oppo, while a bare 7 was already refused
         // above.
         auto c = ParseChannel(v->get<std::string>());
         if (!c) return Describe(*v) + " is not a channel";
         m.initChannel = *c;
         return {};
       }},
      {"mail",
       [](ClientIdeMessage& m, const Json* v) -> std::string {
         if (!v) {
           m.mail.clear();
           return {};
         }
         if (!v->is_string()) return "expected text, got " + Describe(*v);
         m.mail = v->get<std::string>();
         return {};
       }},
      Flag("moreGames", &ClientIdeMessage::moreGames),
      Flag("ysclBtn", &ClientIdeMessage::ysclBtn),
      Flag("showMail", &ClientIdeMessage::showMail),
      Flag("showAdIcon", &ClientIdeMessage::showAdIcon),
      Flag("showExit", &ClientIdeMessage::showExit),
      Flag("showLogout", &ClientIdeMessage::showLogout),
      {"platform",
       [](ClientIdeMessage& m, const Json* v) -> std::string {
         if (!v) {
           m.platform = Platform::Null;
           return {};
         }
         if (!v->is_string()) return "expected a platform name (text), got " + Describe(*v);
         auto p = ParsePlatform(v->get<std::string>());
         if (!p) return Describe(*v) + " is not a platform";
         m.platform = *p;
         return {};
       }},
      Flag("showSideCard", &ClientIdeMessage::showSideCard),
      {"safeSize",
       [](ClientIdeMessage& m, const Json* v) -> std::string {
         if (!v) {
           m.safeSize = 0;
           return {};
         }
         if (!v->is_number_integer()) return "expected a whole number, got " + Describe(*v);
         // Unsigned values are compared as unsigned, because 18446744073709551615 read as long
         // long would become -1 and pass as in range. So 2147483647 fits, 2147483648 does not, and
         // -5 is accepted through the signed branch.
         bool fits = v->is_number_unsigned()
                         ? v->get<unsigned long long>() <= static_cast<unsigned long long>(std::numeric_limits<int>::max())
                         : (v->get<long long>() >= std::numeric_limits<int>::min() &&
                            v->get<long long>() <= std::numeric_limits<int>::max());
         if (!fits) return Describe(*v) + " is out of range";
         m.safeSize = static_cast<int>(v->get<long long>());
         return {};
       }},
  };
  return keys;
}

}  // namespace

bool ClientIdeMessage::ApplyChannelAnswer(const std::string& info) {
  auto waiting = [this] {
    return std::to_string(ActionCh.size()) + " waiting channel request(s) stay queued";
  };
  std::string why;
  std::optional<Json> parsed = ReadAnswer(info, &why);
  if (!parsed) {
    LogError("ClientIdeMessage.callChannel: the answer is not JSON (" + why +
             "); the configuration is unchanged and " + waiting());
    return false;
  }
  const Json& answer = *parsed;
  if (!answer.is_object()) {
    LogError("ClientIdeMessage.callChannel: the answer is not a JSON object but " + Describe(answer) +
             "; the configuration is unchanged and " + waiting());
    return false;
  }
  // The loop follows the table and not the answer, so keys the table does not know are ignored,
  // and missing ones reach `apply` as a null pointer.
  for (const ChannelKey& k : ChannelKeys()) {
    auto it = answer.find(k.key);
    std::string error = k.apply(*this, it == answer.end() ? nullptr : &*it);
    if (!error.empty()) {
      LogError(std::string("ClientIdeMessage.callChannel: key \"") + k.key + "\": " + error +
               "; the keys before it were applied, the rest kept their values, and " + waiting());
      return false;
    }
  }
  return true;
}

// Empty text is logged but still handed to the callback, so the request ends either way.
void ClientIdeMessage::callYSVal(const std::string& text) {
  if (text.empty()) Log("没有接收到参数");
  if (!ActionString) return;
  auto callback = std::move(ActionString);
  ActionString = nullptr;
  callback(text);
}

// An empty string counts as an answer without paths: the callback gets an empty list. A refused
// text returns early and leaves ActionAb filled.
void ClientIdeMessage::callAbPath(const std::string& paths) {
  std::vector<std::string> list;
  if (!paths.empty()) {
    std::string why;
    std::optional<Json> j = ReadAnswer(paths, &why);
    bool ok = j && j->is_array();
    // One element that is not a string refuses the whole array, so ["a", 1] delivers nothing, not
    // even "a". The check also keeps get<std::string>() below from throwing.
    if (ok)
      for (const Json& e : *j) ok = ok && e.is_string();
    if (!ok) {
      LogError("ClientIdeMessage.callAbPath: expected a JSON array of paths, got \"" + engine::Excerpt(paths) + "\"" +
               (why.empty() ? "" : " (" + why + ")") + "; the request keeps waiting");
      return;
    }
    for (const Json& e : *j) list.push_back(e.get<std::string>());
  }
  callAbPath(list);
}

void ClientIdeMessage::callAbPath(const std::vector<std::string>& paths) {
  if (!ActionAb) return;
  auto callback = std::move(ActionAb);
  ActionAb = nullptr;
  callback(paths);
}

// The target's result is dropped, so a mask that is not live is passed over silently, whereas the
// native ad commands log that case.
void ClientIdeMessage::abMask(const std::string& val) {
  if (auto& t = Targets().abMask) t(val);
}

void ClientIdeMessage::callAcceptOperate(const std::string& type) {
  if (auto& t = Targets().acceptOperate) t(type);
}

namespace {
// The native advertisement record as JSON, or nothing (logged) when the text holds no record.
std::optional<Json> ReadNativeRecord(const std::string& method, const std::string& ad) {
  // No error line is written for empty text; the caller's own failure message is the only trace.
  if (ad.empty()) return std::nullopt;
  std::string why;
  std::optional<Json> j = ReadAnswer(ad, &why);
  if (!j || !j->is_object()) {
    LogError("ClientIdeMessage." + method + ": the advertisement is not a JSON object: \"" + engine::Excerpt(ad) + "\"" +
             (why.empty() ? "" : " (" + why + ")"));
    return std::nullopt;
  }
  return j;
}
}  // namespace

void ClientIdeMessage::callNaviteData(const std::string& ad) {
  Log("接受到调用命令================>");
  auto record = ReadNativeRecord("callNaviteData", ad);
  if (!record) {
    Log("原生加载失败");
    return;
  }
  auto& show = Targets().showNativeAD;
  // An empty target and one that returns false end in the same log line. The record is a local of
  // this method, so a target that needs it after returning has to copy it.
  if (!show || !show(*record)) Log("请添加广告预制体");
}

void ClientIdeMessage::hideNavite() {
  auto& close = Targets().closeNative;
  if (!close || !close()) Log("请添加广告预制体");
}

void ClientIdeMessage::callIconNaviteData(const std::string& ad) {
  auto record = ReadNativeRecord("callIconNaviteData", ad);
  if (!record) {
    Log("原生ICON加载失败");
    return;
  }
  auto& show = Targets().showIconNativeAD;
  if (!show || !show(*record)) Log("请添加广告预制体");
}

void ClientIdeMessage::IconSetActive(const std::string& type) {
  // Only the exact text "true" activates the group; "True", "1" and an empty string all pass
  // false.
  if (auto& t = Targets().iconGroupActive) t(type == "true");
}

void ClientIdeMessage::hideIconNavite() {
  auto& close = Targets().closeIconNative;
  if (!close || !close()) Log("请添加ICON广告预制体");
}

void ClientIdeMessage::callSHowPP(const std::string& j) {
  // Only the exact text "jump" passes true; everything else, empty text included, passes false.
  if (auto& t = Targets().privacyPolicy) t(j == "jump");
}

}  // namespace game
