#include "tools/vaulter-save/save_tool.h"

#include <filesystem>
#include <iostream>
#include <iterator>
#include <optional>
#include <system_error>

#include "engine/core/file_util.h"
#include "engine/core/json_input.h"
#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/state/player_data_serializeable.h"
#include "game/state/promo_data_srialized.h"
#include "game/state/record_file.h"
#include "game/state/save_json.h"

namespace vaulter_save {

namespace {

constexpr int kBadInput = 2;

int Bad(std::ostream& err, const std::string& line) {
  err << "vaulter-save: " << line << "\n";
  return kBadInput;
}

// The stream in `file` as a value tree; false (with the reason) when it cannot be read.
bool Load(const std::string& file, engine::nrbf::Value& tree, std::string& why) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    why = "no such file";
    return false;
  }
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > game::record_file::kMaxBytes) {
    why = ec ? "cannot read it: " + ec.message() : "too large for a save file";
    return false;
  }
  const auto bytes = engine::files::Read(file);
  if (!bytes) {
    why = "cannot read it";
    return false;
  }
  const auto* data = reinterpret_cast<const std::uint8_t*>(bytes->data());
  return engine::nrbf::TryRead(std::span<const std::uint8_t>(data, bytes->size()), tree, why);
}

}  // namespace

int Dump(const std::string& file, std::ostream& out, std::ostream& err) {
  engine::nrbf::Value tree;
  std::string why;
  if (!Load(file, tree, why)) return Bad(err, file + ": " + why);
  const engine::Json json = game::SaveTreeToJson(tree);
  // What dump prints, write must take back unchanged. A stream that write could not rebuild (a class with two members
  // of one name, or a member without a name) is refused here, with the words write would use.
  try {
    game::SaveTreeFromJson(json);
  } catch (const game::SaveJsonError& e) {
    return Bad(err, file + ": " + e.what());
  }
  out << json.dump(2) << "\n";
  return 0;
}

int Write(const std::string& file, std::istream& in, std::ostream& err) {
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // Nested as deep as any save tree the dump prints, and no longer than a JSON form of the largest save file.
  engine::JsonLimits limits;
  limits.maxBytes = 8 * game::record_file::kMaxBytes;
  limits.maxDepth = 64;
  std::string why;
  std::optional<engine::Json> json = engine::ParseJsonInput(text, limits, &why);
  if (!json) return Bad(err, "standard input is not JSON: " + why);
  std::vector<std::uint8_t> bytes;
  try {
    bytes = engine::nrbf::Write(game::SaveTreeFromJson(*json));
  } catch (const game::SaveJsonError& e) {
    return Bad(err, std::string("standard input: ") + e.what());
  } catch (const engine::nrbf::WriteError& e) {
    return Bad(err, std::string("standard input: ") + e.what());
  }
  if (!engine::files::WriteAtomic(file, std::string(bytes.begin(), bytes.end()), &why))
    return Bad(err, file + ": cannot write it: " + why);
  return 0;
}

int Check(const std::string& file, std::ostream& out, std::ostream& err) {
  engine::nrbf::Value tree;
  std::string why;
  if (!Load(file, tree, why)) return Bad(err, file + ": " + why);
  std::string asSave, asPromo;
  game::PlayerDataSerializeable save;
  if (game::FromNrbf(tree, save, &asSave)) {
    out << file << ": a save record (" << save.CarsList.size() << " cars, " << save.StarsList.size()
        << " levels, " << save.envioronmentList.size() << " environments)\n";
    return 0;
  }
  game::PromoDataSrialized promo;
  if (game::FromNrbf(tree, promo, &asPromo)) {
    out << file << ": a promotion record (" << promo.PromoListList.size() << " tiles)\n";
    return 0;
  }
  const engine::nrbf::Object* o = tree.AsObject();
  if (o && o->className == "PromoDataSrialized") return Bad(err, file + ": " + asPromo);
  return Bad(err, file + ": " + asSave);
}

}  // namespace vaulter_save
