#pragma once
// The thirteen resource kinds: what each is counted in, which floating debris
// yields it, which HUD label announces a catch, which rewarded video grants
// it and which inventory counter shows it. Other code iterates this table
// instead of repeating the names.

#include <array>
#include <string_view>

namespace tw {

enum class VideoNetworks { None, Both, SecondaryOnly };

struct ResourceKind {
  const char* key;         // state key counting it
  const char* debrisTag;   // tag of the floating object that yields it; nullptr when none floats
  const char* labelTag;    // tag of the collection label; nullptr when none
  const char* labelText;   // text before the caught number on that label
  const char* videoName;   // rewarded video name that grants one; nullptr when none
  VideoNetworks videoOn;   // which ad networks grant it
  const char* counter;     // inventory panel field showing it
};

inline constexpr std::array<ResourceKind, 13> kResourceKinds = {{
    {"barrels", "barrel", "Collectbarrel", "Barrel+", "barrel", VideoNetworks::Both, "BarrelValues"},
    {"cloth", "cloth", "Collectclothes", "Cloth+", nullptr, VideoNetworks::None, "ClothValues"},
    {"bottle", "bottle", "Collectbottle", "WaterBottle+", "water", VideoNetworks::Both, "WaterBottleValues"},
    {"metal", "metal", "Collectmetal", "metal+", "metal", VideoNetworks::Both, "MetalValues"},
    {"food", "Fish", "Collectfood", "Food +", "food", VideoNetworks::Both, "SeaFoodValues"},
    {"grass", nullptr, nullptr, nullptr, "grass", VideoNetworks::Both, "GrassValues"},
    {"leaves", "Leaves", "Collectleave", "Leaves+", "leave", VideoNetworks::Both, "LeavesValues"},
    {"medic", "medikit", "Collectmedickit", "medic kit+", "firstaid", VideoNetworks::Both, "MedicValues"},
    {"crates", "crates", "Collectcrates", "Crate +", "crate", VideoNetworks::Both, "CratesValues"},
    {"wood", nullptr, nullptr, nullptr, "wood", VideoNetworks::Both, "WoodValues"},
    {"oil", "oil", "Collectoilcan", "Oil Can+", "oil", VideoNetworks::SecondaryOnly, "OilcaneValues"},
    {"bush", "bush", "Collectbush", "Bush+", "bush", VideoNetworks::Both, "BushesValues"},
    {"plank", "plank", "Collectwoodenplank", "Wooden Plank+", "plank", VideoNetworks::Both, "WoodplankValues"},
}};

// The kind counted in this state key, or nullptr.
const ResourceKind* resourceByKey(std::string_view key);
// The kind a floating object of this tag yields, or nullptr (ropes and unknown tags).
const ResourceKind* resourceByDebrisTag(std::string_view tag);
// The kind granted by this rewarded video name (exact case), or nullptr.
const ResourceKind* resourceByVideoName(std::string_view video);

}  // namespace tw
