#pragma once
// The addresses the app's mail drafts use: the feedback recipient and the
// three links of the recommendation mail with their labels.
namespace mailSettings {

inline constexpr const char* feedbackAddress = "feedback@velmora.example.org";

inline constexpr const char* websiteAddress = "https://velmora.example.org/";
inline constexpr const char* websiteLabel = "Velmora Games";
inline constexpr const char* videoAddress = "https://clips.example.org/watch/sudoku-velmora";
inline constexpr const char* videoLabel = "ExampleClips Video";
inline constexpr const char* storeAddress = "https://store.example.org/apps/sudoku-velmora";
inline constexpr const char* storeLabel = "ExampleStore Page";

}  // namespace mailSettings
