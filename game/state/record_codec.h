// Vaulter — reading and writing the game's record classes as .Gd value trees (engine/nrbf), shared by the save
// record and the promotion record.
//
// Writing gives exactly what the phone game's BinaryFormatter wrote: the classes in the game's code library
// "Assembly-CSharp", lists sized and versioned as .NET grows them by Add. Reading matches members by name (the
// file's order is free), accepts any library name, list capacity and version, and reads a null list or a null
// string as empty. It refuses a tree that is not the record: another class, a missing or unknown member, a member
// of the wrong type, a null entry inside a list. Every refusal names the member path.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/nrbf/value.h"

namespace game::record_codec {

/// The library record of the game's code module, as the phone game's files name it.
inline const std::string kGameLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

/// The capacity .NET's List<T> reaches after `count` Adds to an empty list (0, then 4, doubling).
std::int32_t DotNetCapacity(std::size_t count);

engine::nrbf::TypeRef GameClass(const char* className);
/// A list of `element` holding `items`, with the capacity and version .NET gives a list built by Add.
engine::nrbf::List MakeList(const engine::nrbf::TypeRef& element, std::vector<engine::nrbf::Value> items);

/// Walks the members of one record object; the first problem is kept in `error` and later reads return zeros.
/// Paths for messages are only put together when something fails.
class MemberReader {
 public:
  /// The root object of a record.
  MemberReader(const engine::nrbf::Value& v, const char* className, std::string& error);
  /// Item `index` of the list member `list` of `parent`.
  MemberReader(const engine::nrbf::Value& v, const char* className, const MemberReader& parent, const char* list,
               std::size_t index);
  bool ok() const { return error_.empty(); }

  int Int(const char* name);
  float Single(const char* name);
  bool Bool(const char* name);
  /// A null string reads as empty.
  std::string String(const char* name);
  /// The items of a list member (none for a null list), each checked to be an object of `elementClass`.
  std::vector<const engine::nrbf::Value*> ObjectList(const char* name, const char* elementClass);
  std::vector<int> IntList(const char* name);
  /// "PlayerDataSerializeable.CarsList[2]".
  std::string Path() const;
  /// Fails when the object has members that were not read; returns ok().
  bool Finish();

 private:
  const engine::nrbf::Value* Get(const char* name);
  const engine::nrbf::Primitive* Primitive(const char* name, engine::nrbf::PrimitiveType type);
  const engine::nrbf::List* ListMember(const char* name);
  void Fail(const std::string& why);

  void Init(const engine::nrbf::Value& v, const char* className);
  std::string ItemPath(const char* name, std::size_t i) const;

  const engine::nrbf::Object* obj_ = nullptr;
  const char* className_;
  const MemberReader* parent_ = nullptr;
  const char* list_ = nullptr;
  std::size_t index_ = 0;
  std::string& error_;
  std::vector<bool> used_;
  std::size_t next_ = 0;  // where the next member is expected
};

}  // namespace game::record_codec
