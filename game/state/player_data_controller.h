// Vaulter — keeps the save record for the whole run: reads "/GameState.Gd" from the persistent data folder when it
// is created, builds a fresh record from the defaults object when there is no file, and writes the whole record on
// every Save().
//
// Other parts change `playerData` directly and call Save() afterwards; changes between two saves live only in
// memory. A save replaces the file atomically (temporary file, flushed, renamed), so a crash leaves either the old
// or the new file whole. A file that exists but cannot be read as a save record is never deleted: it is kept aside
// as "GameState.Gd.broken-<date>-<time>", the log names it, and a fresh record is written so the game goes on.
#pragma once

#include <string>

#include "engine/core/core.h"
#include "game/state/player_data_serializeable.h"

namespace game {

class PlayerDataController : public engine::Component {
 public:
  /// The one controller of the run; every other part reaches the record as Instance->playerData.
  static engine::Ref<PlayerDataController> Instance;

  PlayerDataSerializeable playerData;
  /// The object carrying the PlayerData defaults (with its default cars and environments).
  engine::Ref<engine::GameObject> defaultPlayerDataObject;
  /// Name of the save file in the persistent data folder, starting with a slash.
  std::string fileName = "/GameState.Gd";

  /// Becomes Instance, loads, and survives scene loads. A second controller (its scene loaded again) leaves the
  /// first one's record alone and removes itself: the record is read once per run.
  void Awake() override;

  /// Reads the record from the file, or builds and saves a fresh one.
  void Load();
  /// Builds the fresh record from the defaults object and saves it.
  void LoadSaveDeafultData();
  /// Writes the whole record to the file. False (and an error in the log) when it could not be written.
  bool Save();

  /// Full path of the save file.
  std::string FilePath() const;

 private:
  /// Why Save() must not touch the file (an unreadable file that could not be moved aside, a bad file name).
  std::string noSave_;
};

}  // namespace game
