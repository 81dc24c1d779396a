// Vaulter desktop host — the host's own native advertisements ("house adverts") for the game's levels, cars and
// features, sent the way a phone host sends native advertisements.
//
// The pictures come from the game's own files, served over HTTP by a server on the loopback address that the host
// starts when it needs the first picture. The game fetches them with the same download it uses on the phone, so
// the whole path (address, transfer, decoding, the hand-over to the main thread) is the real one.
//
// When the host sends what:
//   · "ADShowNative" 106 (the hub is shown, a panel closed back to it): a card ("callNaviteData"), the first time
//     in a run once `firstCardDelay` seconds have passed, then no sooner than `cardPause` seconds after the last card
//     was sent or closed;
//   · any other placement (110: a level starts; 101: a shop or a dialog opens over the hub): the card is taken down
//     ("hideNavite"), so it never covers what the player opened; the icon card steps aside ("hideIconNavite") the
//     same way and comes back with the hub's next 106 unless the player closed it;
//   · "showIconNavtive" "H_V": the icon card ("callIconNaviteData"), placed by the two offsets;
//   · the reports ("reportAdShow", "icon_reportAdClick", ...) are logged with the advertisement's id; a close
//     report starts the pause before the next card.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace hostapp {

class LoopbackHttpServer;

class HouseAds {
 public:
  HouseAds();
  ~HouseAds();

  /// Seconds of real time between one card (sent or closed) and the next.
  double cardPause = 90;
  /// Seconds of real time from the start before the first card.
  double firstCardDelay = 20;

  /// What the host does for one of the game's calls; true when the call was about native advertisements.
  bool OnCall(const std::string& method, const std::string& text);

  /// The card record sent for house advert `index` (they take turns), in the current language.
  nlohmann::json CardRecord(size_t index) const;
  /// The icon card record for the "showIconNavtive" parameter ("0_100").
  nlohmann::json IconRecord(const std::string& placement) const;
  size_t cardCount() const;

  /// The address of a picture of the game's files ("UI/Sprites/menus/promo_1.png"), served by the host.
  std::string PictureUrl(const std::string& resource) const;
  /// The reports received so far ("reportAdShow house-storm"), oldest first.
  const std::vector<std::string>& reports() const { return reports_; }

 private:
  void EnsureServer() const;
  bool CardDue() const;

  mutable std::unique_ptr<LoopbackHttpServer> server_;
  size_t nextCard_ = 0;
  bool cardUp_ = false;
  std::string iconPlace_;    // the last "showIconNavtive" parameter
  bool iconUp_ = false;      // the icon card is on screen
  bool iconAside_ = false;   // put away while something covers the hub; back with the hub
  double lastCard_ = -1;  // when the last card was sent or closed (real time)
  std::vector<std::string> reports_;
};

}  // namespace hostapp
