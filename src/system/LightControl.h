// clLightControl: the four light sets that scenes choose between (race,
// menus, garage, attract). The draw manager switches the current set when a
// queued alpha mesh was recorded under another one; setup() writes the
// current set into the render state's light state.
#pragma once

#include "common/Singleton.h"
#include "draw/DrawHost.h"

class clLightControl : public teSingleton<clLightControl>, public clDrawLights {
public:
    enum { SET_COUNT = clDrawLights::SET_COUNT, LIGHT_COUNT = 3 };

    // One light: three colours (diffuse, ambient, specular), a position and
    // the constant, linear and quadratic attenuation.
    struct stLight {
        float color[3][4];
        float position[4];
        float attenuation[3];
    };
    struct stLightSet {
        unsigned char lighting;
        unsigned char enable[LIGHT_COUNT];  // only the first two reach GL
        stLight light[LIGHT_COUNT];
    };

    clLightControl();
    ~clLightControl() override;

    int getCurrent() const override { return current; }
    void setCurrent(int set) override;  // ignored outside 0..3
    stLightSet& getSet(int set);  // set clamped to 0..3

    // Back to the creation defaults: scenes that did not create the table
    // (the graphics object owns it) reset it instead of deleting it.
    void reset();

    // Copies the current set into the render state's light state.
    void setup() override;

private:
    int current;
    stLightSet sets[SET_COUNT];
};
