#include "game/panels/car_shop_preview.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/wheel_collider.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_tree.h"
#include "engine/vehicle/car_controller.h"
#include "game/panels/car_look.h"

namespace game {

using engine::Quaternion;
using engine::Vector3;

REFLECT(CarShopPreview, window, cars, turnSpeed, studio, studioLayer);

namespace {
constexpr float kStandRadius = 3.4f;
constexpr float kStandHeight = 0.3f;

void SetLayer(engine::GameObject& root, int layer) {
  for (auto* t : root.GetComponentsInChildren<engine::Transform>(true)) t->gameObject().layer(layer);
}
}  // namespace

CarLook* CarShopPreview::look() const {
  engine::GameObject* car = car_.get();
  return car ? car->GetComponent<CarLook>() : nullptr;
}

void CarShopPreview::BuildStudio() {
  engine::GameObject* root = engine::GameObject::Create("CarShopStudio");
  root->transform().position(studio);
  studio_ = root;

  // A dark turntable with a pale top: the car stands out against the frame's light backdrop. Its size follows the
  // car (Show), so every car fills the frame alike.
  engine::GameObject* stand = engine::GameObject::Create("Stand");
  stand->transform().SetParent(&root->transform(), false);
  stand->transform().localPosition(Vector3{0, -kStandHeight / 2, 0});
  stand->transform().localScale(Vector3{2 * kStandRadius, kStandHeight / 2, 2 * kStandRadius});
  stand->AddComponent<engine::MeshFilter>()->mesh = "cylinder";
  auto* standLook = stand->AddComponent<engine::MeshRenderer>();
  standLook->material.color = engine::Color::FromHex("#3d4660");
  standLook->material.receiveShadows = false;
  // The wheels rest on this: a box as wide as the disc (the wheels stay well inside it).
  auto* floor = stand->AddComponent<engine::BoxCollider>();
  floor->size = Vector3{1, 2, 1};
  turntable_ = stand;

  engine::GameObject* top = engine::GameObject::Create("StandTop");
  top->transform().SetParent(&stand->transform(), false);
  top->transform().localPosition(Vector3{0, 1.0f, 0});
  top->transform().localScale(Vector3{0.9f, 0.04f, 0.9f});
  top->AddComponent<engine::MeshFilter>()->mesh = "cylinder";
  auto* topLook = top->AddComponent<engine::MeshRenderer>();
  topLook->material.color = engine::Color::FromHex("#e4e9f2");
  topLook->material.receiveShadows = false;

  // The hub has no sun of its own: the stand brings one, unless the scene already has one.
  if (!engine::Light::sun()) {
    engine::GameObject* sun = engine::GameObject::Create("StandLight");
    sun->transform().SetParent(&root->transform(), false);
    sun->transform().rotation(Quaternion::Euler(50, -30, 0));
    auto* light = sun->AddComponent<engine::Light>();
    light->shadows = false;
    light->intensity = 1.1f;
    light_ = light;
  }

  engine::GameObject* eye = engine::GameObject::Create("StandCamera");
  eye->transform().SetParent(&root->transform(), false);
  auto* cam = eye->AddComponent<engine::Camera>();
  cam->drawOverUI = true;
  cam->clearFlags = engine::CameraClearFlags::Depth;
  cam->cullingMask = 1 << studioLayer;
  cam->fieldOfView = 30;
  cam->nearClipPlane = 0.5f;
  cam->farClipPlane = 60;
  cam->depth = 100;
  cam->enabled(false);
  camera_ = cam;
  SetLayer(*root, studioLayer);
}

void CarShopPreview::Show(int carNumber) {
  if (!studio_) BuildStudio();
  if (carNumber == shownCar_ && car_) {
    if (CarLook* l = look()) l->Refresh();
    Measure(*car_);  // a roof box makes the car taller
    return;
  }
  if (engine::GameObject* old = car_.get()) engine::Destroy(old);
  car_.reset();
  shownCar_ = 0;
  if (carNumber < 1 || carNumber > static_cast<int>(cars.size()) || !cars[static_cast<size_t>(carNumber - 1)]) {
    engine::Debug::LogError("CarShopPreview: there is no car template " + std::to_string(carNumber) + " (" +
                            std::to_string(cars.size()) + " templates)");
    return;
  }
  const engine::PrefabRef& prefab = cars[static_cast<size_t>(carNumber - 1)];
  engine::GameObject* car = engine::Instantiate(*prefab.prefab, studio, Quaternion::Euler(0, angle_, 0),
                                                &studio_->transform());
  if (!car) return;
  car_ = car;
  shownCar_ = carNumber;
  // The car stands still on the disc, wheels on the floor at their resting height; the stand turns it.
  float rest = 0;
  for (auto* wheel : car->GetComponentsInChildren<engine::WheelCollider>(true))
    rest = std::max(rest, wheel->radius + wheel->suspensionDistance * wheel->suspensionSpring.targetPosition -
                              wheel->transform().localPosition().y);
  car->transform().localPosition(Vector3{0, rest, 0});
  for (auto* body : car->GetComponentsInChildren<engine::Rigidbody>(true)) body->isKinematic = true;
  for (auto* controller : car->GetComponentsInChildren<engine::CarController>(true)) controller->canControl = false;
  // Shadows of the hub's camera lie elsewhere; the stand is lit by its sun alone.
  for (auto* r : car->GetComponentsInChildren<engine::MeshRenderer>(true)) r->material.receiveShadows = false;
  CarLook::Dress(*car, carNumber);
  SetLayer(*car, studioLayer);
  Measure(*car);
}

void CarShopPreview::Measure(engine::GameObject& car) {
  // Measured once, standing straight: the framing stays put while the stand turns (a box round the turning car
  // would breathe with the angle). The horizontal radius is the widest the car gets on screen at any angle.
  const Quaternion turned = car.transform().localRotation();
  car.transform().localRotation(Quaternion::identity());
  engine::Bounds bounds;
  bool any = false;
  for (auto* r : car.GetComponentsInChildren<engine::MeshRenderer>(false)) {
    engine::Bounds b = r->bounds();
    if (!any) bounds = b;
    else {
      bounds.Encapsulate(b.min());
      bounds.Encapsulate(b.max());
    }
    any = true;
  }
  car.transform().localRotation(turned);
  if (!any) return;
  carRadius_ = std::max(std::hypot(bounds.extents.x, bounds.extents.z), 0.5f);
  carTop_ = bounds.max().y - studio.y;
  const float standRadius = carRadius_ * 1.06f;
  if (engine::GameObject* stand = turntable_.get())
    stand->transform().localScale(Vector3{2 * standRadius, kStandHeight / 2, 2 * standRadius});
}

void CarShopPreview::LateUpdate() {
  engine::Camera* cam = camera_.get();
  engine::GameObject* car = car_.get();
  if (!cam || !car) return;
  angle_ = std::fmod(angle_ + turnSpeed * engine::Time::unscaledDeltaTime(), 360.0f);
  car->transform().localRotation(Quaternion::Euler(0, angle_, 0));

  engine::Rect viewport;
  const bool inView = FrameInView(&viewport);
  cam->enabled(inView);
  if (!inView) return;
  cam->rect = viewport;
  // Seen a little from above at the car's middle, from as close as keeps the stand's rims and the car at any angle
  // (a cylinder as wide as its widest half-size) inside 92 % of the frame.
  const float aspect = viewport.height > 0 ? cam->aspect() : 1.0f;
  const float tanV = std::tan(cam->fieldOfView * 0.5f * engine::Mathf::Deg2Rad) * 0.92f, tanH = tanV * aspect;
  const Quaternion view = Quaternion::Euler(16, 0, 0);
  const Quaternion toCamera = view.inverse();
  const Vector3 target = studio + Vector3{0, carTop_ * 0.4f, 0};
  const float standRadius = carRadius_ * 1.06f;
  struct Ring {
    float radius, y;
  };
  const Ring rings[] = {{standRadius, 0}, {standRadius, -kStandHeight}, {carRadius_, 0}, {carRadius_, carTop_}};
  float distance = 0;
  for (const Ring& ring : rings)
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * engine::Mathf::PI / 8;
      const Vector3 p = toCamera * (studio + Vector3{ring.radius * std::cos(a), ring.y, ring.radius * std::sin(a)} - target);
      distance = std::max({distance, std::fabs(p.x) / tanH - p.z, std::fabs(p.y) / tanV - p.z});
    }
  cam->transform().rotation(view);
  cam->transform().position(target - (view * Vector3::forward()) * distance);
}

bool CarShopPreview::FrameInView(engine::Rect* viewport) const {
  engine::RectTransform* frame = window.get();
  if (!frame || !frame->gameObject().activeInHierarchy()) return false;
  engine::ui::UITree tree;
  tree.Build();
  const auto& nodes = tree.nodes();
  const int self = tree.IndexOf(&frame->gameObject());
  if (self < 0) return false;
  const engine::ui::UINode& node = nodes[static_cast<size_t>(self)];
  // Still fading or popping in (or out): wait until the frame stands at its full size and opacity.
  if (node.alpha < 0.99f) return false;
  const engine::ui::UINode& canvas = nodes[static_cast<size_t>(std::max(node.canvas, 0))];
  const float scale = std::fabs(node.toScreen.a), canvasScale = std::fabs(canvas.toScreen.a);
  if (canvasScale <= 0 || std::fabs(scale / canvasScale - 1.0f) > 0.01f) return false;
  const engine::Rect r = node.screenBounds;
  // Anything drawn later over a good part of the frame (another panel, a dialog, a host overlay) hides the car. A
  // small card over an edge (an advert icon) leaves it: the car stands in the middle.
  const float frameArea = r.width * r.height;
  for (size_t i = static_cast<size_t>(self) + 1; i < nodes.size(); ++i) {
    const engine::ui::UINode& n = nodes[i];
    if (!n.graphic || n.alpha < 0.01f) continue;
    if (n.object->transform().IsChildOf(frame->transform())) continue;
    const engine::Rect& o = n.screenBounds;
    const float w = std::min(o.x + o.width, r.x + r.width) - std::max(o.x, r.x);
    const float h = std::min(o.y + o.height, r.y + r.height) - std::max(o.y, r.y);
    if (w > 0 && h > 0 && w * h > 0.15f * frameArea) return false;
  }
  engine::Vector2 screen = engine::Input::screenSize();
  if (screen.x <= 0 || screen.y <= 0) return false;
  *viewport = engine::Rect{r.x / screen.x, r.y / screen.y, r.width / screen.x, r.height / screen.y};
  return true;
}

void CarShopPreview::OnDestroy() {
  if (engine::GameObject* root = studio_.get()) engine::Destroy(root);
}

}  // namespace game
