// Vaulter render — per-scene lighting settings: ambient light, fog and the sky.
//
// One RenderSettings component per scene (on any object). The sky is either a gradient picture (a PNG whose top row
// is straight up, its middle row the horizon and its bottom row straight down; the columns go round the horizon) or
// three colours blended from the zenith through the horizon to the nadir. Levels switch skies at run time with
// SetSky. Without any RenderSettings the defaults below apply.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/core/reflect.h"

namespace engine {

/// A sky, usable as a field of any component ("clearDaySkyBox"): in a file either the resource path of a gradient
/// picture ("Sky/Gallery/dusk") or { "top": ..., "horizon": ..., "bottom": ... } colours.
struct Sky {
  std::string texture;  // resource path of the gradient picture; empty: the colours
  Color top{0.36f, 0.62f, 0.96f, 1};
  Color horizon{0.80f, 0.90f, 0.98f, 1};
  Color bottom{0.55f, 0.62f, 0.70f, 1};
  bool operator==(const Sky&) const = default;
};

template <>
struct FieldCodec<Sky> {
  static std::string Check(const Json& j);
  static void Read(const Json& j, Sky& v, LoadContext& ctx);
  static Json Write(const Sky& v, SaveContext& ctx);
};

/// The lighting values in effect for a frame (see RenderSettings::Current).
struct SceneLighting {
  Color ambientColor{0.52f, 0.56f, 0.64f, 1};
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  float fogStart = 80.0f;
  float fogEnd = 450.0f;
  Sky sky;
};

class RenderSettings : public Component {
 public:
  Color ambientColor{0.52f, 0.56f, 0.64f, 1};
  bool fog = true;
  Color fogColor{0.78f, 0.86f, 0.95f, 1};
  /// Linear fog: none before fogStart metres from the camera, all fog at fogEnd.
  float fogStart = 80.0f;
  float fogEnd = 450.0f;
  /// Resource path of a sky gradient picture; empty: the three colours below.
  std::string sky;
  Color skyTop{0.36f, 0.62f, 0.96f, 1};
  Color skyHorizon{0.80f, 0.90f, 0.98f, 1};
  Color skyBottom{0.55f, 0.62f, 0.70f, 1};

  /// The settings of the scene (the first enabled RenderSettings), or nullptr when none exists.
  static RenderSettings* active();
  /// The values in effect: the active settings', or the defaults when there are none.
  static SceneLighting Current();

  void SetSky(const Sky& s);
  void SetSky(const std::string& gradientPicture);
  void SetSky(Color top, Color horizon, Color bottom);
  Sky currentSky() const;

  void Awake() override;
};

}  // namespace engine
