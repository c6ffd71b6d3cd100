/* An ALSA playback device for the plug-in's tests ("type flaky"): it takes
   6 channels of S32_LE at 48 kHz, consumes frames as soon as they come, and
   can be told to fail transfers or to grant only one period size. The tests
   steer it and read its counters through dlsym on this library. */
#include <alsa/asoundlib.h>
#include <alsa/pcm_external.h>
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

#define EXPORT __attribute__((visibility("default")))

static int s_failNext;      /* transfers still to fail */
static int s_prepares;      /* prepare calls seen */
static int s_transfers;     /* successful transfers */
static long s_frames;       /* frames taken */
static unsigned s_period;   /* forced period size in frames, 0 = any */
static unsigned s_acceptNext; /* the next transfer takes at most this many frames, then one fails */
static int32_t s_seen[4096];  /* channel 0 of each frame taken, in order */

EXPORT void flaky_fail_next(int n) { s_failNext = n; }
EXPORT void flaky_force_period(unsigned frames) { s_period = frames; }
EXPORT int flaky_prepares(void) { return s_prepares; }
EXPORT long flaky_frames(void) { return s_frames; }
EXPORT void flaky_accept_next(unsigned frames) { s_acceptNext = frames; }
EXPORT const int32_t* flaky_seen(void) { return s_seen; }
static int s_format = -1; /* sample format of the last hardware set-up */
EXPORT int flaky_format(void) { return s_format; }

typedef struct {
    snd_pcm_ioplug_t io;
    int fds[2];
    snd_pcm_uframes_t hw;
} flaky_t;

static int flaky_start(snd_pcm_ioplug_t* io) {
    (void)io;
    return 0;
}
static int flaky_stop(snd_pcm_ioplug_t* io) {
    (void)io;
    return 0;
}
static snd_pcm_sframes_t flaky_pointer(snd_pcm_ioplug_t* io) {
    flaky_t* f = io->private_data;
    return (snd_pcm_sframes_t)(f->hw % io->buffer_size);
}
static snd_pcm_sframes_t flaky_transfer(snd_pcm_ioplug_t* io, const snd_pcm_channel_area_t* areas,
                                        snd_pcm_uframes_t offset, snd_pcm_uframes_t size) {
    flaky_t* f = io->private_data;
    if (s_failNext > 0) {
        s_failNext--;
        return -EIO;
    }
    if (s_acceptNext) {
        if (size > s_acceptNext) size = s_acceptNext;
        s_acceptNext = 0;
        s_failNext = 1;
    }
    if (io->format == SND_PCM_FORMAT_S32_LE) {
        for (snd_pcm_uframes_t k = 0; k < size; ++k) {
            const char* base = (const char*)areas[0].addr;
            const int32_t* sample = (const int32_t*)(base + (areas[0].first + (offset + k) * areas[0].step) / 8);
            if (s_frames + (long)k < 4096) s_seen[s_frames + (long)k] = *sample;
        }
    }
    f->hw += size;
    s_frames += (long)size;
    s_transfers++;
    return (snd_pcm_sframes_t)size;
}
static int flaky_prepare(snd_pcm_ioplug_t* io) {
    flaky_t* f = io->private_data;
    s_format = (int)io->format;
    f->hw = 0;
    s_prepares++;
    return 0;
}
static int flaky_close(snd_pcm_ioplug_t* io) {
    flaky_t* f = io->private_data;
    close(f->fds[0]);
    close(f->fds[1]);
    free(f);
    return 0;
}

static const snd_pcm_ioplug_callback_t s_callbacks = {
    .start = flaky_start,
    .stop = flaky_stop,
    .pointer = flaky_pointer,
    .transfer = flaky_transfer,
    .prepare = flaky_prepare,
    .close = flaky_close,
};

SND_PCM_PLUGIN_DEFINE_FUNC(flaky) {
    (void)root;
    (void)conf;
    if (stream != SND_PCM_STREAM_PLAYBACK) return -EINVAL;
    flaky_t* f = calloc(1, sizeof(*f));
    if (!f) return -ENOMEM;
    if (pipe(f->fds) != 0) {
        free(f);
        return -errno;
    }
    f->io.version = SND_PCM_IOPLUG_VERSION;
    f->io.name = "flaky test device";
    f->io.callback = &s_callbacks;
    f->io.private_data = f;
    f->io.poll_fd = f->fds[1]; /* always writable */
    f->io.poll_events = POLLOUT;
    int err = snd_pcm_ioplug_create(&f->io, name, stream, mode);
    if (err < 0) {
        close(f->fds[0]);
        close(f->fds[1]);
        free(f);
        return err;
    }
    static const unsigned int access[] = {SND_PCM_ACCESS_RW_INTERLEAVED};
    static const unsigned int formats[] = {SND_PCM_FORMAT_S8, SND_PCM_FORMAT_S16_LE, SND_PCM_FORMAT_S24_LE,
                                           SND_PCM_FORMAT_S32_LE};
    snd_pcm_ioplug_set_param_list(&f->io, SND_PCM_IOPLUG_HW_ACCESS, 1, access);
    snd_pcm_ioplug_set_param_list(&f->io, SND_PCM_IOPLUG_HW_FORMAT, 4, formats);
    snd_pcm_ioplug_set_param_minmax(&f->io, SND_PCM_IOPLUG_HW_CHANNELS, 6, 6);
    snd_pcm_ioplug_set_param_minmax(&f->io, SND_PCM_IOPLUG_HW_RATE, 48000, 48000);
    if (s_period) {
        const unsigned int bytes = s_period * 6 * 4;
        snd_pcm_ioplug_set_param_minmax(&f->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, bytes, bytes);
    } else {
        snd_pcm_ioplug_set_param_minmax(&f->io, SND_PCM_IOPLUG_HW_PERIOD_BYTES, 64 * 24, 4096 * 24);
    }
    snd_pcm_ioplug_set_param_minmax(&f->io, SND_PCM_IOPLUG_HW_PERIODS, 2, 8);
    *pcmp = f->io.pcm;
    return 0;
}

SND_PCM_PLUGIN_SYMBOL(flaky);
