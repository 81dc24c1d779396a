/*
 * Turns the promotion record into its value tree and back. ToNrbf adds members in the order
 * FromNrbf asks for them, and both use the same class and member names, so a change to one needs
 * the other.
 */
#include "game/state/promo_data_srialized.h"

#include "game/state/record_codec.h"

namespace game {

using namespace engine::nrbf;
using record_codec::MemberReader;

Value ToNrbf(const PromoDataSrialized& p) {
  std::vector<Value> tiles;
  tiles.reserve(p.PromoListList.size());
  for (const PromoDataSerializeableScript& t : p.PromoListList) {
    Object o("PromoDataSerializeableScript", record_codec::kGameLibrary);
    o.members.reserve(3);
    o.Add("Id", t.Id).Add("gameLink", TypeRef::String(), Value(t.gameLink)).Add("isPromoClicked", t.isPromoClicked);
    tiles.push_back(std::move(o));
  }
  Object o("PromoDataSrialized", record_codec::kGameLibrary);
  o.Add("PromoListList",
        record_codec::MakeList(record_codec::GameClass("PromoDataSerializeableScript"), std::move(tiles)));
  return o;
}

bool FromNrbf(const Value& tree, PromoDataSrialized& out, std::string* error) {
  std::string err;
  MemberReader r(tree, "PromoDataSrialized", err);
  PromoDataSrialized p;
  const auto tiles = r.ObjectList("PromoListList", "PromoDataSerializeableScript");
  // Each tile's reader shares err with r, so a bad tile ends the loop and makes r.Finish() fail
  // too.
  for (std::size_t i = 0; i < tiles.size() && r.ok(); ++i) {
    MemberReader t(*tiles[i], "PromoDataSerializeableScript", r, "PromoListList", i);
    PromoDataSerializeableScript s;
    s.Id = t.Int("Id");
    s.gameLink = t.String("gameLink");
    s.isPromoClicked = t.Bool("isPromoClicked");
    t.Finish();
    p.PromoListList.push_back(std::move(s));
  }
  if (!r.Finish()) {
    if (error) *error = err;
    return false;
  }
  // Assigned only after the whole tree has passed, so a refused file leaves out as it was.
  out = std::move(p);
  return true;
}

}  // namespace game
