// The starters of the test-mode screens the main menu runs; each returns
// the frame loop's code for its screen, or NO_SLOT without a free slot.
#pragma once

int SeqTestModeCoinOptionThread();
int SeqTestModeGameOptions();
int SeqTestModeSoundTest();
int SeqTestModeDataClear();

namespace nsTestMode {
// The link-group setting of the ghost merge lives above this library; the
// game flow installs its clear before it runs the test mode.
void SetClearMergeSetting(void (*clear)());
}  // namespace nsTestMode
