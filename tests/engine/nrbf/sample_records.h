// Save and promotion records built directly as value trees, shaped like the game's .Gd files, for the tests and
// benchmarks of the binary format.
#pragma once

#include <string>
#include <vector>

#include "engine/nrbf/value.h"

namespace nrbf_samples {

using namespace engine::nrbf;

// Sample objects and the type helpers below share this string, which is what makes a Car match
// CarType().
inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Add without a type declares the member by its C++ argument: int becomes Int32, float becomes
// Single. The float parameters matter, since a caller passing 0 still gets a Single member.
inline Object Car(int id, int unlock, int upgrade, int level, float speed, float accel, float control, float n2o,
                  bool locked, bool full) {
  Object c{"PlayerCar", kGameLibrary, {}};
  c.Add("ID", id).Add("UnlockPrice", unlock).Add("UpgradePrice", upgrade).Add("UpgradeLevel", level);
  c.Add("Speed", speed).Add("Acceleration", accel).Add("Control", control).Add("N2O", n2o);
  c.Add("isLocked", locked).Add("isFullyUpgraded", full);
  return c;
}

inline Object Environment(int id, int price, bool locked) {
  Object e{"PlayerEnvironment", kGameLibrary, {}};
  e.Add("ID", id).Add("UnlockPrice", price).Add("isLocked", locked);
  return e;
}

inline TypeRef CarType() { return TypeRef::Class("PlayerCar", kGameLibrary); }
inline TypeRef EnvironmentType() { return TypeRef::Class("PlayerEnvironment", kGameLibrary); }
inline TypeRef TileType() { return TypeRef::Class("PromoDataSerializeableScript", kGameLibrary); }

// Capacity is stored as given and not raised to the item count. Callers keep it at least as large,
// because the writer refuses, for instance, 15 items with capacity 2.
inline List MakeList(TypeRef element, std::vector<Value> items, int capacity, int version) {
  List l;
  l.element = std::move(element);
  l.items = std::move(items);
  l.capacity = capacity;
  l.version = version;
  return l;
}

/// A save record; a list passed as Null stays a null member of its declared list type.
inline Object Save(int gold, int cash, Value cars, Value stars, Value envs) {
  Object s{"PlayerDataSerializeable", kGameLibrary, {}};
  s.Add("PlayerGold", gold).Add("PlayerCash", cash).Add("Rank", 1).Add("xpoints", 0);
  // The list types are spelled out because a bare null would be declared as Object, losing the
  // type of the list it replaces.
  s.Add("CarsList", ListType(CarType()), std::move(cars));
  s.Add("StarsList", ListType(TypeRef::Of(PrimitiveType::Int32)), std::move(stars));
  // Member names are data that goes into the stream exactly as spelled here, so renaming one
  // changes the bytes and breaks lookups by name.
  s.Add("envioronmentList", ListType(EnvironmentType()), std::move(envs));
  s.Add("CurrentSelectedVehicle", 1).Add("CurrentMode", 1).Add("CurrentEnvironment", 1).Add("SelectedControl", 0);
  s.Add("isSoundOn", true).Add("isPromoClicked", false).Add("currentSelectLevel", 1).Add("isRateUSDone", false);
  s.Add("isNotFirstTime", false).Add("LastUnlockedLevel", 1).Add("BestTime", 500000.0f);
  return s;
}

/// The record of a first start: five cars, fifteen levels without stars, three environments.
inline Object FreshSave() {
  std::vector<Value> cars{
      Car(1, 0, 500, 0, 0.45f, 0.40f, 0.55f, 0.30f, false, false),
      Car(2, 2500, 800, 0, 0.60f, 0.55f, 0.40f, 0.45f, true, false),
      Car(3, 5000, 1100, 0, 0.55f, 0.70f, 0.60f, 0.50f, true, false),
      Car(4, 9000, 1500, 0, 0.80f, 0.75f, 0.70f, 0.65f, true, false),
      Car(5, 15000, 2000, 0, 0.50f, 0.45f, 0.50f, 0.90f, true, false),
  };
  // Parentheses, not braces: this makes fifteen zeros.
  std::vector<Value> stars(15, Value(0));
  std::vector<Value> envs{Environment(1, 0, false), Environment(2, 3000, true), Environment(3, 6000, true)};
  // Capacities and versions are those of a .NET list filled by adding one item at a time: five
  // cars give capacity 8 (4, then doubled) and version 5. The spare slots, three here, exercise
  // the padding of the backing array.
  return Save(500, 1000, MakeList(CarType(), std::move(cars), 8, 5),
              MakeList(TypeRef::Of(PrimitiveType::Int32), std::move(stars), 16, 15),
              MakeList(EnvironmentType(), std::move(envs), 4, 3));
}

inline Object Tile(int id, Value link, bool clicked) {
  Object t{"PromoDataSerializeableScript", kGameLibrary, {}};
  // gameLink is declared String explicitly so that a tile with a null link keeps the same member
  // type as the others.
  t.Add("Id", id).Add("gameLink", TypeRef::String(), std::move(link)).Add("isPromoClicked", clicked);
  return t;
}

inline Object Promo(Value tiles) {
  Object p{"PromoDataSrialized", kGameLibrary, {}};
  // Typed explicitly for the same reason as the lists in Save: tiles may be null.
  p.Add("PromoListList", ListType(TileType()), std::move(tiles));
  return p;
}

}  // namespace nrbf_samples
