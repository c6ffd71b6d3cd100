// The values a float running sum takes (v, v + s, (v + s) + s, ...), bit for
// bit as the chain of additions gives them, but without the chain: the
// resampler's source positions and the gain ramps of the mixing block come from
// here, so that a block's arithmetic stays exactly that of a frame-by-frame
// loop while the work is done four frames at a time.
#pragma once

// out[0] = start, out[k] = out[k - 1] + step (float addition, round to
// nearest), for k < count. out has room for count + 3 floats: the last
// four-frame step may write up to 3 past the end.
void klarCoreRunningSum(float start, float step, float* out, int count);
