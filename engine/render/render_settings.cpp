/*
 * Converts skies between JSON and Sky values, and supplies the lighting values of the active
 * settings component. A component adds itself to the render world's list in Awake; Current() looks
 * one up there through active() and copies its values into a plain struct, so the result holds no
 * pointer to the component. The sky is kept as four separate fields, which SetSky fills and
 * currentSky() packs back into one Sky.
 */
#include "engine/render/render_settings.h"

#include "engine/render/render_world.h"

namespace engine {

REFLECT(RenderSettings, ambientColor, fog, fogColor, fogStart, fogEnd, sky, skyTop, skyHorizon, skyBottom);

// An empty result means valid. The first bad field ends the check, and its message is prefixed
// with the key, as in "top: ...".
std::string FieldCodec<Sky>::Check(const Json& j) {
  if (j.is_string()) return {};
  if (!j.is_object()) return "expected a sky picture path (string) or {top, horizon, bottom} colours, got " +
                             detail::JsonTypeName(j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& k = it.key();
    if (k == "texture") {
      if (auto e = FieldCodec<std::string>::Check(it.value()); !e.empty()) return k + ": " + e;
    } else if (k == "top" || k == "horizon" || k == "bottom") {
      if (auto e = FieldCodec<Color>::Check(it.value()); !e.empty()) return k + ": " + e;
    } else {
      return "unknown sky field \"" + k + "\" (known: texture, top, horizon, bottom)";
    }
  }
  return {};
}

void FieldCodec<Sky>::Read(const Json& j, Sky& v, LoadContext& ctx) {
  // Start from the defaults so that a key left out, or the plain string form, doesn't keep colours
  // from the previous value.
  v = Sky{};
  if (j.is_string()) {
    v.texture = j.get<std::string>();
    return;
  }
  if (auto it = j.find("texture"); it != j.end()) v.texture = it->get<std::string>();
  if (auto it = j.find("top"); it != j.end()) FieldCodec<Color>::Read(*it, v.top, ctx);
  if (auto it = j.find("horizon"); it != j.end()) FieldCodec<Color>::Read(*it, v.horizon, ctx);
  if (auto it = j.find("bottom"); it != j.end()) FieldCodec<Color>::Read(*it, v.bottom, ctx);
}

Json FieldCodec<Sky>::Write(const Sky& v, SaveContext& ctx) {
  Json o = Json::object();
  // Leaving out an empty path loses nothing, since Read's default texture is empty too.
  if (!v.texture.empty()) o["texture"] = v.texture;
  o["top"] = FieldCodec<Color>::Write(v.top, ctx);
  o["horizon"] = FieldCodec<Color>::Write(v.horizon, ctx);
  o["bottom"] = FieldCodec<Color>::Write(v.bottom, ctx);
  return o;
}

void RenderSettings::Awake() { RenderWorld::Get().settings.Add(this); }

RenderSettings* RenderSettings::active() {
  RenderWorld* world = RenderWorld::Find();
  return world ? world->settings.FindActive([](RenderSettings&) { return true; }) : nullptr;
}

SceneLighting RenderSettings::Current() {
  SceneLighting l;
  if (RenderSettings* s = active()) {
    l.ambientColor = s->ambientColor;
    l.fog = s->fog;
    l.fogColor = s->fogColor;
    l.fogStart = s->fogStart;
    l.fogEnd = s->fogEnd;
    l.sky = s->currentSky();
  }
  return l;
}

void RenderSettings::SetSky(const Sky& s) {
  sky = s.texture;
  skyTop = s.top;
  skyHorizon = s.horizon;
  skyBottom = s.bottom;
}

// The three colours stay as they were, so currentSky() still carries them beside the path.
void RenderSettings::SetSky(const std::string& gradientPicture) { sky = gradientPicture; }

void RenderSettings::SetSky(Color top, Color horizon, Color bottom) {
  // A path left here would take precedence over the new colours.
  sky.clear();
  skyTop = top;
  skyHorizon = horizon;
  skyBottom = bottom;
}

Sky RenderSettings::currentSky() const { return Sky{sky, skyTop, skyHorizon, skyBottom}; }

}  // namespace engine
