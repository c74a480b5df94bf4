/*
 * Keeps the state of the settings dialog's controls without touching a screen. Selection by text
 * looks up the index first and then goes through SelectIndex, which sets index and text together.
 */
#include "platform/DispModeView.h"

namespace platform {

int32_t TComboState::IndexOf(const std::string& item) const {
    for (size_t i = 0; i < Items.size(); ++i)
        if (Items[i] == item) return static_cast<int32_t>(i);
    return -1;
}

void TComboState::AddUnique(const std::string& item) {
    if (IndexOf(item) < 0) Items.push_back(item);
}

bool TComboState::Select(const std::string& item) {
    int32_t index = IndexOf(item);
    if (index < 0) return false;
    SelectIndex(index);
    return true;
}

// Also the way to clear a box: -1, or any index when the list is empty, leaves no selection and no
// text.
void TComboState::SelectIndex(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(Items.size())) {
        ItemIndex = -1;
        Text.clear();
        return;
    }
    ItemIndex = index;
    Text = Items[static_cast<size_t>(index)];
}

TDispModeControls::TDispModeControls() {
    // The design's texts stand until the lists are filled and restored.
    cboResolution.Text = "1024x768";
    cboColorDepth.Text = "32 bpp";
    cboRefreshRate.Text = "60 Hz";
    // Items must be filled before Select, which finds only listed texts and would otherwise leave
    // the box blank.
    cboDepthBits.Items = {"16", "24", "32"};
    cboDepthBits.Select("24");
    cboStencilBits.Items = {"0", "8"};
    cboStencilBits.Select("0");
    cboAlphaBits.Items = {"0", "8"};
    cboAlphaBits.Select("0");
    TerrainDetailCombo.Items = {"Medium", "High"};
    SoundRateCombo.Items = {"11k", "22k", "44k"};
    CameraTrackingCombo.Items = {"Off", "Low", "High"};
}

// Any index but 0 and 1, negative ones included, means windowed, so exactly one flag is true
// afterwards.
void TDispModeControls::SelectRadio(int32_t index) {
    FullScreenRadio = index == 0;
    AlternateFullScreenRadio = index == 1;
    WindowedRadio = index != 0 && index != 1;
}

} // namespace platform
