/*
 * Parses JSON text under size and depth limits and turns a failure into a short message that says
 * where it happened. ParseJsonInput checks the size, then lets the nlohmann parser send its events
 * to BoundedSax, which passes them on to the library's tree builder while keeping a stack of open
 * objects and arrays. An event that returns false stops the parse. The stack supplies both the
 * depth check and the path in the message.
 */
#include "engine/core/json_input.h"

#include <vector>

namespace engine {

namespace {

// Builds the value through the library's own tree builder, and on the way keeps the path of keys and indices
// (for messages) and the nesting depth (to refuse before the tree grows too deep).
class BoundedSax {
 public:
  // The builder writes straight into root, which must outlive this object. With exceptions off, it
  // reports errors through return values.
  BoundedSax(Json& root, int maxDepth) : dom_(root, /*allow_exceptions=*/false), maxDepth_(maxDepth) {}

  bool null() { return Value(dom_.null()); }
  bool boolean(bool v) { return Value(dom_.boolean(v)); }
  bool number_integer(Json::number_integer_t v) { return Value(dom_.number_integer(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return Value(dom_.number_unsigned(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t& s) { return Value(dom_.number_float(v, s)); }
  bool string(Json::string_t& v) { return Value(dom_.string(v)); }
  bool binary(Json::binary_t& v) { return Value(dom_.binary(v)); }
  // Open runs first, so a container that is too deep never reaches the tree.
  bool start_object(std::size_t n) { return Open(false) && dom_.start_object(n); }
  bool key(Json::string_t& k) {
    // A key arrives only inside an open object, so the stack is not empty here. The name stays
    // until the next key, which lets a message point to the last key read.
    frames_.back().key = k;
    return dom_.key(k);
  }
  bool end_object() { return Close(dom_.end_object()); }
  bool start_array(std::size_t n) { return Open(true) && dom_.start_array(n); }
  bool end_array() { return Close(dom_.end_array()); }

  bool parse_error(std::size_t, const std::string& token, const nlohmann::detail::exception& e) {
    if (e.id == 406) {  // a number no double holds (1e999)
      Fail("the number " + Excerpt(token, 40) + " is out of range");
    } else if (error_.empty()) {
      // The library's text carries its own prefix and the whole last token; keep what a person needs.
      std::string what = e.what();
      if (auto p = what.find("] "); p != std::string::npos) what = what.substr(p + 2);
      const std::string near = Path();
      error_ = "not valid JSON" + (near.empty() ? std::string() : " (near " + near + ")") + ": " + Excerpt(what, 160);
    }
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  struct Frame {
    bool array = false;
    size_t index = 0;
    std::string key;
  };

  // Frames holding key "segments", index 2 and key "length" give "segments[2].length".
  std::string Path() const {
    std::string p;
    for (const Frame& f : frames_) {
      if (f.array) p += "[" + std::to_string(f.index) + "]";
      else if (!f.key.empty() || !p.empty()) p += (p.empty() ? "" : ".") + Excerpt(f.key, 40);  // a key may be any length
    }
    return p;
  }
  void Fail(const std::string& what) {
    // The first failure wins; later ones would describe its consequences.
    if (!error_.empty()) return;
    std::string p = Path();
    error_ = p.empty() ? what : p + ": " + what;
  }
  // Counts an element once it is finished, so while the third one is being read the index is 2.
  bool Value(bool ok) {
    if (!frames_.empty() && frames_.back().array) ++frames_.back().index;
    return ok;
  }
  bool Open(bool array) {
    // With a limit of 32, the 32nd level opens on 31 frames and the 33rd is refused.
    if (static_cast<int>(frames_.size()) >= maxDepth_) {
      Fail("nested deeper than " + std::to_string(maxDepth_) + " levels");
      return false;
    }
    frames_.push_back({array, 0, {}});
    return true;
  }
  bool Close(bool ok) {
    // Popped before Value runs, so the finished container advances its parent's index and not its
    // own.
    frames_.pop_back();
    return Value(ok);
  }

  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int maxDepth_;
  std::vector<Frame> frames_;
  std::string error_;
};

// Cuts before a UTF-8 continuation byte never splits a character.
std::string CutUtf8(std::string_view text, size_t max) {
  if (text.size() <= max) return std::string(text);
  // Leaves room for the three dots: a limit of 60 keeps at most 57 bytes. If the first dropped
  // byte continues a character, the loop backs up to that character's start and drops it whole.
  size_t keep = max > 3 ? max - 3 : 0;
  while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) --keep;
  return std::string(text.substr(0, keep)) + "...";
}

}  // namespace

std::optional<Json> ParseJsonInput(std::string_view text, const JsonLimits& limits, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<Json> {
    if (error) *error = what;
    return std::nullopt;
  };
  // Text of exactly maxBytes is still accepted.
  if (text.size() > limits.maxBytes)
    return fail("is " + std::to_string(text.size()) + " bytes long, more than the " + std::to_string(limits.maxBytes) +
                " allowed");
  Json root;
  BoundedSax sax(root, limits.maxDepth);
  // Strict mode refuses anything but whitespace after the value, or comments where the limits
  // allow them.
  bool ok = Json::sax_parse(text, &sax, nlohmann::detail::input_format_t::json, /*strict=*/true, limits.comments);
  if (!ok || !sax.error().empty()) return fail(sax.error().empty() ? std::string("not valid JSON") : sax.error());
  return root;
}

std::string Excerpt(std::string_view text, size_t max) { return CutUtf8(text, max); }

std::string Excerpt(const Json& value, size_t max) {
  if (value.is_string()) return "\"" + CutUtf8(value.get_ref<const std::string&>(), max) + "\"";
  // Invalid UTF-8 inside the value is replaced, because dump would otherwise throw while a message
  // is being built.
  return CutUtf8(value.dump(-1, ' ', false, Json::error_handler_t::replace), max);
}

}  // namespace engine
