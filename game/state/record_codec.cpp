/*
 * Builds lists for record trees and reads record objects back member by member. A MemberReader
 * borrows the tree, its parent reader and the names passed in, so all of these must outlive it.
 * Parent and item readers share one error string: the first failure stays in it, later reads give
 * zeros or empty results, and the caller learns of it from ok() or Finish(). Finish() belongs
 * after the last read, because it refuses members not asked for by then.
 */
#include "game/state/record_codec.h"

namespace game::record_codec {

using namespace engine::nrbf;

std::int32_t DotNetCapacity(std::size_t count) {
  if (count == 0) return 0;
  // Doubles from 4 until the items fit: 4 items give 4, 5 give 8 and 9 give 16.
  std::size_t cap = 4;
  while (cap < count) cap *= 2;
  return static_cast<std::int32_t>(cap);
}

TypeRef GameClass(const char* className) { return TypeRef::Class(className, kGameLibrary); }

List MakeList(const TypeRef& element, std::vector<Value> items) {
  List l;
  l.element = element;
  // Capacity and version both come from items.size(), so they must be taken before items is moved
  // away.
  l.capacity = DotNetCapacity(items.size());
  l.version = static_cast<std::int32_t>(items.size());
  l.items = std::move(items);
  return l;
}

MemberReader::MemberReader(const Value& v, const char* className, std::string& error)
    : className_(className), error_(error) {
  Init(v, className);
}

MemberReader::MemberReader(const Value& v, const char* className, const MemberReader& parent, const char* list,
                           std::size_t index)
    : className_(className), parent_(&parent), list_(list), index_(index), error_(parent.error_) {
  Init(v, className);
}

std::string MemberReader::Path() const {
  // A root gives its class name; an item asks its parent, as in
  // "PromoDataSrialized.PromoListList[1]".
  return parent_ ? parent_->ItemPath(list_, index_) : std::string(className_);
}

void MemberReader::Init(const Value& v, const char* className) {
  // An item reader made after a failure keeps obj_ null, so it reads nothing.
  if (!ok()) return;
  obj_ = v.AsObject();
  if (!obj_) {
    Fail("expected an object of class " + std::string(className) + ", found " + Describe(v));
  } else if (obj_->className != className) {
    Fail("expected an object of class " + std::string(className) + ", found class " + obj_->className);
    obj_ = nullptr;
  } else {
    used_.assign(obj_->members.size(), false);
  }
}

void MemberReader::Fail(const std::string& why) {
  if (error_.empty()) error_ = Path() + ": " + why;
}

const Value* MemberReader::Get(const char* name) {
  if (!obj_ || !ok()) return nullptr;
  // Files list the members in the order they are read here, so the search starts after the last one found.
  const std::string_view want(name);
  const auto& members = obj_->members;
  for (std::size_t k = 0; k < members.size(); ++k) {
    // The modulo wraps to the front after the last member. With three members and next_ at 2, the
    // places tried are 2, 0 and 1.
    const std::size_t i = (next_ + k) % members.size();
    if (members[i].name == want) {
      used_[i] = true;
      next_ = i + 1;
      return &members[i].value;
    }
  }
  Fail("the member " + std::string(name) + " is missing");
  return nullptr;
}

const engine::nrbf::Primitive* MemberReader::Primitive(const char* name, PrimitiveType type) {
  const Value* v = Get(name);
  if (!v) return nullptr;
  const engine::nrbf::Primitive* p = v->AsPrimitive();
  // The type must match exactly: an Int64 is refused where an Int32 is asked for, even if its
  // value would fit.
  if (!p || TypeOf(*p) != type) {
    Fail(std::string(name) + " must be " + PrimitiveName(type) + ", found " + Describe(*v));
    return nullptr;
  }
  return p;
}

int MemberReader::Int(const char* name) {
  const auto* p = Primitive(name, PrimitiveType::Int32);
  return p ? std::get<std::int32_t>(*p) : 0;
}

float MemberReader::Single(const char* name) {
  const auto* p = Primitive(name, PrimitiveType::Single);
  return p ? std::get<float>(*p) : 0.0f;
}

bool MemberReader::Bool(const char* name) {
  const auto* p = Primitive(name, PrimitiveType::Boolean);
  return p ? std::get<bool>(*p) : false;
}

std::string MemberReader::String(const char* name) {
  const Value* v = Get(name);
  if (!v || v->IsNull()) return {};
  if (const std::string* s = v->AsString()) return *s;
  Fail(std::string(name) + " must be a string, found " + Describe(*v));
  return {};
}

const List* MemberReader::ListMember(const char* name) {
  const Value* v = Get(name);
  // A null list gives nullptr without an error, a missing or wrong member gives nullptr with one;
  // only ok() tells them apart.
  if (!v || v->IsNull()) return nullptr;
  const List* l = v->AsList();
  if (!l) Fail(std::string(name) + " must be a list, found " + Describe(*v));
  return l;
}

std::string MemberReader::ItemPath(const char* name, std::size_t i) const {
  return Path() + "." + name + "[" + std::to_string(i) + "]";
}

std::vector<const Value*> MemberReader::ObjectList(const char* name, const char* elementClass) {
  std::vector<const Value*> out;
  const List* l = ListMember(name);
  if (!l) return out;
  if (l->element.kind != BinaryType::Class || l->element.className != elementClass) {
    Fail(std::string(name) + " must be a list of " + elementClass + ", found a list of " + Describe(l->element));
    return out;
  }
  for (std::size_t i = 0; i < l->items.size(); ++i) {
    if (!l->items[i].AsObject()) {
      // Set directly because Fail() would name only this reader's object, not the item in its
      // list.
      if (error_.empty()) error_ = ItemPath(name, i) + ": expected " + elementClass + ", found " + Describe(l->items[i]);
      return {};
    }
    out.push_back(&l->items[i]);
  }
  return out;
}

std::vector<int> MemberReader::IntList(const char* name) {
  std::vector<int> out;
  const List* l = ListMember(name);
  if (!l) return out;
  if (!(l->element == TypeRef::Of(PrimitiveType::Int32))) {
    Fail(std::string(name) + " must be a list of Int32, found a list of " + Describe(l->element));
    return out;
  }
  out.reserve(l->items.size());
  for (std::size_t i = 0; i < l->items.size(); ++i) {
    const std::int32_t* n = l->items[i].As<std::int32_t>();
    if (!n) {
      if (error_.empty()) error_ = ItemPath(name, i) + ": expected Int32, found " + Describe(l->items[i]);
      return {};
    }
    out.push_back(*n);
  }
  return out;
}

bool MemberReader::Finish() {
  if (obj_ && ok()) {
    // Get() sets one flag per find, so a name that occurs twice in the file but is read once is
    // refused as well.
    for (std::size_t i = 0; i < used_.size(); ++i) {
      if (!used_[i]) {
        Fail("unknown member " + obj_->members[i].name);
        break;
      }
    }
  }
  return ok();
}

}  // namespace game::record_codec
