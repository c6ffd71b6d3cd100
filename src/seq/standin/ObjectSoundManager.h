// Stand-in of the break-object sounds (replaced by the course-scenery issue):
// Stop is recorded.
#pragma once

class clObjectSoundManager {
public:
    static void Stop(int oneShotId);
};
