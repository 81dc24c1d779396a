/*
 * Turns the host's JSON into a typed record, all or nothing. ReadNativeAdData wraps the top object
 * in a Reader, and each nested object gets its own Reader with a longer path and the same error
 * string. The first mismatch clears ok_, after which Find returns null and the remaining reads do
 * nothing. That is why the field reads follow one another unchecked and the result is tested once
 * at the end.
 */
#include "game/host/mirvel_navite_ad_data.h"

#include <limits>

namespace game {

using engine::Json;

namespace {

// Keeps error messages short: a dump of 60 bytes becomes its first 37 plus "...", 40 in all.
std::string Shown(const Json& v) {
  std::string text = v.dump();
  return text.size() > 40 ? text.substr(0, 37) + "..." : text;
}

// Reads the keys of one JSON object into a record; the first bad key stops it with a message naming its path.
class Reader {
 public:
  Reader(const Json& object, std::string where, std::string* error)
      : object_(object), where_(std::move(where)), error_(error) {}
  bool ok() const { return ok_; }

  void Int(const char* key, int& field) {
    const Json* v = Find(key);
    if (!v) return;
    // Unsigned values are compared as unsigned, because 18446744073709551615 read as long long
    // would become -1 and pass the range test. 3000000000 fails as too large for int, and 3.0
    // fails because it is stored as a floating-point number.
    bool fits = v->is_number_integer() &&
                (v->is_number_unsigned() ? v->get<unsigned long long>() <= std::numeric_limits<int>::max()
                                         : v->get<long long>() >= std::numeric_limits<int>::min() &&
                                               v->get<long long>() <= std::numeric_limits<int>::max());
    if (!fits) return Fail(key, "expected a whole number, got " + Shown(*v));
    field = static_cast<int>(v->get<long long>());
  }
  void Bool(const char* key, bool& field) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_boolean()) return Fail(key, "expected true or false, got " + Shown(*v));
    field = v->get<bool>();
  }
  void String(const char* key, std::string& field) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_string()) return Fail(key, "expected text, got " + Shown(*v));
    field = v->get<std::string>();
  }
  void Strings(const char* key, std::vector<std::string>& field) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "expected a list of texts, got " + Shown(*v));
    for (size_t i = 0; i < v->size(); ++i) {
      if (!(*v)[i].is_string())
        return Fail(std::string(key) + "[" + std::to_string(i) + "]", "expected text, got " + Shown((*v)[i]));
      // Appends without clearing, so the field must start out empty, as it does in a freshly made
      // record.
      field.push_back((*v)[i].get<std::string>());
    }
  }
  /// A nested object, read by `read(reader)`.
  template <class F>
  void Object(const char* key, F read) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_object()) return Fail(key, "expected an object, got " + Shown(*v));
    Reader inner(*v, Path(key), error_);
    read(inner);
    // Carries the inner failure outwards; otherwise the outer reader would go on and the half-read
    // record would be accepted.
    ok_ = ok_ && inner.ok();
  }
  template <class F>
  void Objects(const char* key, F read) {
    const Json* v = Find(key);
    if (!v) return;
    if (!v->is_array()) return Fail(key, "expected a list of objects, got " + Shown(*v));
    // Testing ok_ here stops at the first bad element, so later ones are not handed to `read`.
    for (size_t i = 0; i < v->size() && ok_; ++i) {
      std::string at = std::string(key) + "[" + std::to_string(i) + "]";
      if (!(*v)[i].is_object()) return Fail(at, "expected an object, got " + Shown((*v)[i]));
      Reader inner((*v)[i], Path(at), error_);
      read(inner);
      ok_ = ok_ && inner.ok();
    }
  }

 private:
  const Json* Find(const char* key) {
    // A stopped reader and an absent key look the same to the callers: both give null and leave
    // the field alone. A key holding JSON null is found, however, and then fails its type check.
    if (!ok_) return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
  }
  // Builds paths such as "code" at the top level, "config.isTest" one level down and
  // "adList[0].imgUrlList[2]" inside a list.
  std::string Path(const std::string& key) const { return where_.empty() ? key : where_ + "." + key; }
  void Fail(const std::string& key, const std::string& why) {
    if (!ok_) return;
    ok_ = false;
    if (error_) *error_ = Path(key) + ": " + why;
  }

  // Held by reference, so the JSON object must outlive the reader.
  const Json& object_;
  std::string where_;
  std::string* error_;
  bool ok_ = true;
};

void ReadItem(Reader& r, MirvelNaviteAdItem& a) {
  r.String("adId", a.adId);
  r.String("title", a.title);
  r.String("desc", a.desc);
  r.String("source", a.source);
  r.String("icon", a.icon);
  r.Strings("imgUrlList", a.imgUrlList);
  r.Strings("videoUrlList", a.videoUrlList);
  r.Strings("videoRatio", a.videoRatio);
  r.String("logoUrl", a.logoUrl);
  r.String("clickBtnTxt", a.clickBtnTxt);
  r.Int("creativeType", a.creativeType);
  r.Int("interactionType", a.interactionType);
}

}  // namespace

std::optional<MirvelNaviteAdData> ReadNativeAdData(const Json& j, std::string* error) {
  if (!j.is_object()) {
    if (error) *error = "expected a JSON object, got " + Shown(j);
    return std::nullopt;
  }
  MirvelNaviteAdData d;
  Reader r(j, "", error);
  r.Objects("adList", [&](Reader& item) {
    // The item is added first and filled in place. The reference from back() is used only within
    // this call, since the next emplace_back may move the items.
    d.adList.emplace_back();
    ReadItem(item, d.adList.back());
  });
  r.Int("code", d.code);
  r.Object("config", [&](Reader& c) {
    c.Bool("closeBgBtn", d.config.closeBgBtn);
    c.Bool("isTest", d.config.isTest);
    c.Bool("isTextBtn", d.config.isTextBtn);
    c.Int("closeBtnWidth", d.config.closeBtnWidth);
    c.Int("closeBtnHeight", d.config.closeBtnHeight);
    c.Int("closePosX", d.config.closePosX);
    c.Int("closePosY", d.config.closePosY);
  });
  r.Object("icon", [&](Reader& p) {
    p.Int("type", d.icon.type);
    p.String("horizontal", d.icon.horizontal);
    p.String("vertical", d.icon.vertical);
    p.Int("horizontal_num", d.icon.horizontal_num);
    p.Int("vertical_num", d.icon.vertical_num);
  });
  // Whatever was read into d before the failure is dropped here.
  if (!r.ok()) return std::nullopt;
  return d;
}

}  // namespace game
