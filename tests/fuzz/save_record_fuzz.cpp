// Save records from any bytes: the reader, the two record classes, and the dump/write round trip of vaulter-save.
// Whatever reads as a record writes back into an equal record; whatever dumps, the writer takes back.
#include <cstdint>
#include <span>

#include "engine/nrbf/reader.h"
#include "engine/nrbf/writer.h"
#include "game/state/player_data_serializeable.h"
#include "game/state/promo_data_srialized.h"
#include "game/state/save_json.h"
#include "tests/fuzz/fuzz_check.h"

namespace {
template <class Record>
void RoundTrip(const engine::nrbf::Value& tree) {
  Record record;
  std::string why;
  if (!game::FromNrbf(tree, record, &why)) return;
  const std::vector<std::uint8_t> bytes = engine::nrbf::Write(game::ToNrbf(record));
  engine::nrbf::Value back;
  Record again;
  FUZZ_CHECK(engine::nrbf::TryRead(bytes, back, why) && game::FromNrbf(back, again, &why), "a record read writes back");
  FUZZ_CHECK(engine::nrbf::Write(game::ToNrbf(again)) == bytes, "and reads back the same");
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::nrbf::Value tree;
  std::string why;
  if (!engine::nrbf::TryRead(std::span<const std::uint8_t>(data, size), tree, why)) return 0;
  RoundTrip<game::PlayerDataSerializeable>(tree);
  RoundTrip<game::PromoDataSrialized>(tree);
  try {
    engine::Json json = game::SaveTreeToJson(tree);
    (void)json.dump(2);
    (void)engine::nrbf::Write(game::SaveTreeFromJson(json));
  } catch (const game::SaveJsonError&) {
    // vaulter-save dump refuses these with the same message
  }
  return 0;
}
