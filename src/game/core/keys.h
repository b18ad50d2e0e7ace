#pragma once
// Every persisted key text, letter for letter. The misspellings are the
// stored names and must stay.

namespace pq::keys {

// Settings
inline constexpr const char* Music = "Music";
inline constexpr const char* Sound = "Sound";
inline constexpr const char* ddvalue = "ddvalue";

// Coins
inline constexpr const char* TotalMoney = "TotalMoney";

// Quest progress
inline constexpr const char* curr_quest = "curr_quest";
inline constexpr const char* targer_score = "targer_score";
inline constexpr const char* now_random = "now_random";
inline constexpr const char* totalplayedquests = "totalplayedquests";
inline constexpr const char* levelID = "levelID";

// Experience and level ("currunt_exp__bar" is the one float key)
inline constexpr const char* currunt_exp__bar = "currunt_exp__bar";
inline constexpr const char* currunt_lvl = "currunt_lvl";

// Family
inline constexpr const char* mate_unlock = "mate_unlock";
inline constexpr const char* inapp_mate = "inapp_mate";
inline constexpr const char* Kid_unlock = "Kid_unlock";
inline constexpr const char* inapp_Kid = "inapp_Kid";
inline constexpr const char* inapp_Kid2 = "inapp_Kid2";
inline constexpr const char* inapp_Kid3 = "inapp_Kid3";

// Cat shop (the per-cat unlock keys come from the shop's configured list)
inline constexpr const char* SelectedObject0 = "SelectedObject[0]";
inline constexpr const char* SelectedObject1 = "SelectedObject[1]";
inline constexpr const char* SelectedObject2 = "SelectedObject[2]";
inline constexpr const char* goto_player = "goto_player";

// Level list and start-up
inline constexpr const char* SavedLevel = "SavedLevel";
inline constexpr const char* Level = "Level";
inline constexpr const char* loading = "loading";

}  // namespace pq::keys
