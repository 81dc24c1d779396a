/*
 * Turns scene text into a JSON document whose object nodes have all been checked, or into one
 * error message. Read loads the bounded file and hands its text to Parse, which stops at the first
 * problem it meets.
 */
#include "engine/core/scene_file.h"

#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/core/prefab.h"

namespace engine {

std::optional<Json> SceneFile::Read(const std::string& path, std::string* error) {
  auto text = files::ReadLimited(path, kMaxBytes, error);
  if (!text) return std::nullopt;
  return Parse(*text, path, error);
}

std::optional<Json> SceneFile::Parse(std::string_view text, const std::string& path, std::string* error) {
  auto fail = [&](const std::string& what) -> std::optional<Json> {
    if (error) *error = path + ": " + what;
    return std::nullopt;
  };
  JsonLimits limits;
  limits.maxBytes = kMaxBytes;
  limits.maxDepth = kMaxDepth;
  std::string why;
  auto parsed = ParseJsonInput(text, limits, &why);
  if (!parsed) return fail(why);
  Json& j = *parsed;
  if (!j.is_object()) return fail("expected {\"name\": ..., \"objects\": [...]}");
  if (!j.contains("objects")) return fail("objects: missing (a scene lists its objects)");
  if (!j["objects"].is_array()) return fail("objects: must be an array of object nodes");
  const Json& objects = j["objects"];
  for (size_t i = 0; i < objects.size(); ++i) {
    const Json& o = objects[i];
    std::string at = "objects[" + std::to_string(i) + "]";
    if (!o.is_object()) return fail(at + ": an object node must be a JSON object");
    std::string name = o.contains("name") && o["name"].is_string() ? o["name"].get<std::string>() : "GameObject";
    // The path and index go in with the node, so the message that comes back is passed on as it
    // is; fail would put the path in front again.
    if (auto e = Resources::Validate(o, path + ": " + at, name); !e.empty()) {
      if (error) *error = e;
      return std::nullopt;
    }
  }
  // The move hands the document over; returning *parsed plainly would copy the whole tree.
  return std::move(*parsed);
}

}  // namespace engine
