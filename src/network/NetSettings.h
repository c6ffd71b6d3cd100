// stNetSettings: the operator's network settings the link object takes (the
// test-mode store holds them; until it is wired, callers fill this record).
#pragma once

struct stNetSettings {
    int group = 0;         // third address octet, 0..255
    int pcbId = 0;         // this cabinet's id in the group, 0..3
    int totalMachine = 0;  // cabinets in the group, 0..4
};
