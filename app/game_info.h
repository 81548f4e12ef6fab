#pragma once
// Names the app by in windows, data folders and requests.

namespace game {

inline constexpr const char* kAppTitle = "诗词乐园";
inline constexpr const char* kDataFolderName = "pellorin";
inline constexpr const char* kVersion = "0.1.0";

}  // namespace game
