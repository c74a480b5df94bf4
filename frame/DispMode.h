#pragma once
// The start-up choices: display mode, pixel format, antialiasing and the game
// settings. The settings dialog fills them; the game form reads them.
#include <cstdint>

class TDotDispModeDlg {
public:
    uint8_t DisplayMode = 2; // 0 the chosen full-screen mode, 1 full screen at the desktop mode, 2 a window
    int32_t ScreenWidth = 1024;
    int32_t ScreenHeight = 768;
    int32_t ColourDepth = 32;
    int32_t RefreshRate = 60;
    int32_t ColourBits = 24;
    int32_t AlphaBits = 0;
    int32_t DepthBits = 24;
    int32_t StencilBits = 0;
    uint8_t FSAAEnabled = 0;
    int32_t FSAASamples = 2;
    int32_t RetryCount = 0;
    // Item indexes of the game-setting lists: -1 when nothing is selected.
    int32_t CameraTrackingIndex = 0; // "Off", "Low", "High"
    int32_t TerrainDetailIndex = 0;  // "Medium", "High"
    int32_t SoundRateIndex = 1;      // "11k", "22k", "44k"
    bool DisableSound = false;
};
