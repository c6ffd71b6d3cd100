#include "sound/VoSound2_3D.h"

