/*
 * Walks the card's simple mixer elements once at opening, matches their names against fixed lists
 * and gives each a starting level. An element whose name belongs to a slot is remembered there,
 * and its maximum and level are written to the shared state; the others are set to a level or left
 * alone on the playback side, and all active ones have their capture side muted. Later, MixerApply
 * takes the slots flagged in the shared state and passes their volumes to the remembered elements.
 * MixerOpen must therefore come first, and the element pointers are good only until MixerClose.
 */
#include "pcmdrv/PcmdrvMixer.h"

#include <cstdio>
#include <cstring>

namespace nsPcmdrv {
namespace {

snd_mixer_t* s_mixer = nullptr;
// Borrowed from s_mixer and not freed one by one. Slots 13 to 15 have no name list and so stay
// null.
snd_mixer_elem_t* s_elements[16] = {};

// Each list ends with a null, which InList relies on, and names must match exactly, including
// case. The order within a list gives no priority: the first element the card reports with one of
// these names takes the slot.
const char* const csMaster[] = {"Master",      "Hardware Master", "Headphone",
                                "Master Mono", "Master Digital",  "Master Analog",
                                "DAC",         "Playback",        nullptr};
const char* const csPCM[] = {"PCM", "Wave", "AC97", nullptr};
const char* const csFront[] = {"PCM Front", "Front", nullptr};
const char* const csRear[] = {"PCM Surround", "Surround", "PCM Rear", "Rear", nullptr};
const char* const csCenter[] = {"PCM Center", "Center", nullptr};
const char* const csLFE[] = {"PCM LFE", "LFE", nullptr};
const char* const csSide[] = {"PCM Side", "Side", nullptr};
const char* const csLine[] = {"Line", "Line-in", nullptr};
const char* const csLine2[] = {"Line2", "Line-in2", nullptr};
const char* const csAux[] = {"Aux", "Auxiliary", nullptr};
const char* const csAux2[] = {"Aux2", "Auxiliary2", nullptr};
const char* const csMic[] = {"Mic", "Microphone", nullptr};
const char* const csMic2[] = {"Mic2", "Microphone2", "Front Mic", nullptr};
// Controls without a slot whose playback volume goes to the minimum. "Analog Mix" is also in
// csSkips, but this list is tested first and wins.
const char* const csZeros[] = {"Capture",
                               "ADC",
                               "CD",
                               "Audigy CD",
                               "Synth",
                               "FM",
                               "Music",
                               "PC Speaker",
                               "Phone",
                               "Phone Input",
                               "Phone Output",
                               "Video",
                               "Zoom Video",
                               "Loopback",
                               "Analog Loopback",
                               "Digital Loopback",
                               "Analog Mix",
                               nullptr};
// Controls whose playback switch and volume stay as they were found; their capture side is still
// muted.
const char* const csSkips[] = {"Bass",
                               "Treble",
                               "PCM Pan",
                               "Mono",
                               "Mono Output",
                               "Multi",
                               "3D Control",
                               "3D Control - Center",
                               "3D Control - Depth",
                               "I2S",
                               "SPDIF",
                               "IEC958",
                               "IEC958 Optical",
                               "IEC958 Playback AC97-SPSA",
                               "Analog Mix",
                               "HD Analog Center/LFE",
                               "HD Analog Front",
                               "HD Analog Rear",
                               "HD Analog Side",
                               "HD SPDIF Center/LFE",
                               "HD SPDIF Front",
                               "HD SPDIF Rear",
                               "HD SPDIF Side",
                               nullptr};

enum emLevel { LEVEL_NINE_TENTHS, LEVEL_MAX, LEVEL_MIN };

struct stSlotList {
    const char* const* names;
    emLevel level;
};
// The index is the slot number in the shared state, so reordering the rows would change which
// control each volume pair drives. A new row also needs the loop bound in SetUp raised.
const stSlotList kSlots[13] = {
    {csMaster, LEVEL_NINE_TENTHS}, {csPCM, LEVEL_NINE_TENTHS}, {csFront, LEVEL_MAX}, {csRear, LEVEL_MAX},
    {csCenter, LEVEL_NINE_TENTHS}, {csLFE, LEVEL_NINE_TENTHS}, {csSide, LEVEL_MAX},  {csLine, LEVEL_MIN},
    {csLine2, LEVEL_MIN},          {csAux, LEVEL_MIN},         {csAux2, LEVEL_MIN},  {csMic, LEVEL_MIN},
    {csMic2, LEVEL_MIN},
};

bool InList(const char* const* list, const char* name) {
    for (; *list; ++list)
        if (std::strcmp(*list, name) == 0) return true;
    return false;
}

// Nine tenths is taken of the maximum alone, in integers: a range of 0..31 gives 279 / 10 = 27.
long LevelOf(emLevel level, long min, long max) {
    switch (level) {
        case LEVEL_MAX:
            return max;
        case LEVEL_MIN:
            return min;
        default:
            return (9 * max) / 10;
    }
}

// Switches the element on as well, since a level alone stays silent behind a closed switch. A
// joined element has one volume for all channels; otherwise only front left and front right are
// set.
void SetPlayback(snd_mixer_elem_t* e, long volume) {
    if (snd_mixer_selem_has_playback_switch(e)) snd_mixer_selem_set_playback_switch_all(e, 1);
    if (snd_mixer_selem_has_playback_volume_joined(e)) {
        snd_mixer_selem_set_playback_volume_all(e, volume);
    } else {
        snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, volume);
        snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, volume);
    }
}

void MuteCapture(snd_mixer_elem_t* e) {
    // The lowest capture volume need not be 0, so the range is read before anything is set.
    long min = 0, max = 0;
    if (snd_mixer_selem_has_capture_volume(e)) snd_mixer_selem_get_capture_volume_range(e, &min, &max);
    if (snd_mixer_selem_has_capture_switch(e)) snd_mixer_selem_set_capture_switch_all(e, 0);
    if (snd_mixer_selem_has_capture_volume_joined(e)) {
        snd_mixer_selem_set_capture_volume_all(e, min);
    } else if (snd_mixer_selem_has_capture_volume(e)) {
        snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_LEFT, min);
        snd_mixer_selem_set_capture_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, min);
    }
}

// Levels one active element, binding it to a slot if its name is known and the slot is free.
void SetUp(snd_mixer_elem_t* e, stPcmdrvHwMixerParam* state) {
    const char* name = snd_mixer_selem_get_name(e);
    if (snd_mixer_selem_has_playback_volume(e) || snd_mixer_selem_has_common_volume(e)) {
        long min = 0, max = 0;
        snd_mixer_selem_get_playback_volume_range(e, &min, &max);
        bool bound = false, skip = false;
        long volume = 0;
        for (int slot = 0; slot < 13 && !bound; ++slot) {
            // A taken slot is passed over, so the first element found keeps it. If "Master" holds
            // slot 0, a later "Headphone" matches no other list, ends up unbound at nine tenths
            // and is not reached by later volume changes.
            if (s_elements[slot] || !InList(kSlots[slot].names, name)) continue;
            volume = LevelOf(kSlots[slot].level, min, max);
            s_elements[slot] = e;
            // Values are in the element's own steps: for a range of 0..31 slot 0 gets a maximum of
            // 31 and the pair 27, 27. The flag stays 0, as the level is set right here.
            state->max[slot] = uint32_t(max);
            state->vol[slot][0] = state->vol[slot][1] = uint32_t(volume);
            bound = true;
        }
        if (!bound) {
            if (InList(csZeros, name))
                volume = min;
            else if (InList(csSkips, name))
                skip = true;
            else
                volume = LevelOf(LEVEL_NINE_TENTHS, min, max);
        }
        if (!skip) SetPlayback(e, volume);
    }
    // Outside the playback test, so that capture-only and skipped elements are muted too.
    MuteCapture(e);
}

}  // namespace

// Opening, attaching, registering and loading must run in this order; there are no elements to
// walk before the load. On failure the handle stays in s_mixer for MixerClose to release.
int MixerOpen(const char* card, stPcmdrvHwMixerParam* state) {
    int err;
    if ((err = snd_mixer_open(&s_mixer, 0)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot open hardware mixer (%s)\n", snd_strerror(err));
        return -1;
    }
    if ((err = snd_mixer_attach(s_mixer, card)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot attach hardware mixer (%s)\n", snd_strerror(err));
        return -1;
    }
    if ((err = snd_mixer_selem_register(s_mixer, nullptr, nullptr)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot register hardware mixer (%s)\n", snd_strerror(err));
        return -1;
    }
    if ((err = snd_mixer_load(s_mixer)) < 0) {
        std::fprintf(stderr, "pcmdrv: cannot load hardware mixer (%s)\n", snd_strerror(err));
        return -1;
    }
    // Cleared before the walk because SetUp takes a null entry as a free slot; pointers left from
    // an earlier opening would block the binding.
    for (int slot = 0; slot < 16; ++slot) {
        s_elements[slot] = nullptr;
        state->vol[slot][0] = state->vol[slot][1] = 0;
        state->max[slot] = 0;
        state->flag[slot] = 0;
    }
    for (snd_mixer_elem_t* e = snd_mixer_first_elem(s_mixer); e; e = snd_mixer_elem_next(e)) {
        if (!snd_mixer_selem_is_active(e)) continue;
        SetUp(e, state);
    }
    return 0;
}

void MixerClose(const char* card) {
    // Makes the call harmless when no mixer was opened or it is already closed.
    if (!s_mixer) return;
    snd_mixer_free(s_mixer);
    snd_mixer_detach(s_mixer, card);
    snd_mixer_close(s_mixer);
    s_mixer = nullptr;
}

// Volumes are passed on unclamped, so the sender has to keep them within the maximum published for
// the slot.
int MixerApply(stPcmdrvHwMixerParam* state) {
    for (int slot = 0; slot < 16; ++slot) {
        // The flag is read before the pair the game stored ahead of it.
        if (!__atomic_load_n(&state->flag[slot], __ATOMIC_ACQUIRE)) continue;
        // Relaxed loads are enough here, as the acquire load of the flag already orders them after
        // it.
        const long left = long(__atomic_load_n(&state->vol[slot][0], __ATOMIC_RELAXED));
        const long right = long(__atomic_load_n(&state->vol[slot][1], __ATOMIC_RELAXED));
        if (snd_mixer_elem_t* e = s_elements[slot]) {
            if (snd_mixer_selem_has_playback_volume_joined(e)) {
                // A joined element follows the left value alone: a pair of 0 and 20 switches it
                // off.
                if (snd_mixer_selem_has_playback_switch(e))
                    snd_mixer_selem_set_playback_switch_all(e, left != 0);
                snd_mixer_selem_set_playback_volume_all(e, left);
            } else {
                // With separate channels the switch closes only when both are 0, so a pair of 0
                // and 20 keeps the right side audible.
                const uint32_t sum = uint32_t(left) + uint32_t(right);
                if (snd_mixer_selem_has_playback_switch(e))
                    snd_mixer_selem_set_playback_switch_all(e, sum != 0);
                snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_LEFT, left);
                snd_mixer_selem_set_playback_volume(e, SND_MIXER_SCHN_FRONT_RIGHT, right);
            }
        }
        // Also reached for a slot without an element, which would otherwise stay flagged for good.
        __atomic_store_n(&state->flag[slot], 0u, __ATOMIC_RELAXED);
    }
    return 0;
}

// Gives 1 for a bound slot and 0 for an unbound one or a number outside 0..15.
int MixerStatus(int slot) {
    if (slot < 0 || slot > 15) return 0;
    return s_elements[slot] ? 1 : 0;
}

}  // namespace nsPcmdrv
