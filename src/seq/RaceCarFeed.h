// One race frame's car records from the race engine into the race scene, as
// the race fibers hand them over after each engine step.
#pragma once

class clGame;
class clRaceScene;

namespace nsRaceCarFeed {
// Each entered player's car: its display and effect records, hidden (and
// without effects) for a frame the engine has no record for.
void Feed(clRaceScene& scene, const clGame& game);
}  // namespace nsRaceCarFeed
