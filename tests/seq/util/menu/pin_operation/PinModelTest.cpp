/*
 * Builds a small keypad model, its motion and two textures in a scene's data directory, then
 * checks what clPinModel makes of them. The tests write the model with Pad before they construct a
 * clPinModel, because they read its material, texture slot and motion straight after construction.
 * Texture sharing is followed through the global qv_control_texture table, whose reference counts
 * outlive a single pad. The remaining tests step Update and watch the motion's frame, including
 * with no model file and with a motion of zero length.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "draw/DrawMaterial.h"
#include "draw/DrawMotion.h"
#include "draw/DrawScene.h"
#include "mkdata/DdsFile.h"
#include "seq/util/menu/pin_operation/PinModel.h"

namespace {

using namespace nsMkdata;

const char* const kDir = "data/model/menu/pin/";

// An ASSERT in this helper returns from the helper only; the calling test records the failure and
// runs on.
void Texture(nsTest::clDrawScene& scene, const std::string& rel, stRGBA colour) {
    std::string error;
    ASSERT_TRUE(WriteDataFile(
        scene.dir.path(), rel,
        WriteDds(DDS_ARGB8888, 4, 4, 1, false, [&](int, int, int, int) { return colour; }), error));
}

// Twelve key boxes on a plate; the keys' material takes the named texture.
void Pad(nsTest::clDrawScene& scene, const std::string& keyTexture, float motionFrames) {
    stModelDesc d;
    // The order in d.materials fixes the indices: 0 is the plate, 1 the keys, which is why the
    // tests look at getMaterial(1).
    stMaterialDesc plate, keys;
    keys.diffuseTexture = 0;
    d.materials = {plate, keys};
    d.textures = {keyTexture};
    stNodeDesc root;
    root.name = "plate";
    root.meshes.push_back(BoxMesh(4, 0.2f, 3, 0));
    d.nodes.push_back(root);
    for (int k = 0; k < 12; ++k) {
        stNodeDesc key;
        key.name = "key" + std::to_string(k);
        key.motion = true;
        // Three columns by four rows centred on the plate: key 7 has column 1 and row 2, so x = 0
        // and z = 0.5.
        key.transform.translation[0] = float(k % 3) - 1;
        key.transform.translation[2] = float(k / 3) - 1.5f;
        key.meshes.push_back(BoxMesh(0.8f, 0.3f, 0.6f, 1));
        // The index is taken before the key is appended, so it is the key's own: key0 becomes node
        // 1, as the plate is node 0.
        d.nodes[0].children.push_back(int(d.nodes.size()));
        d.nodes.push_back(key);
    }
    d.roots = {0};
    scene.write(std::string(kDir) + "pin.bin", d);
    stMotionDesc m;
    m.startFrame = 0;
    m.endFrame = motionFrames;
    for (int k = 0; k < 12; ++k) {
        stMotionNodeDesc n;
        n.name = "key" + std::to_string(k);
        // A straight run from 0 to -0.1 over the whole motion; with motionFrames 0 both entries
        // fall on frame 0.
        n.tracks[7] = {{0, 0}, {motionFrames, -0.1f}};
        m.nodes.push_back(n);
    }
    scene.write(std::string(kDir) + "pin_m.bin", m);
}

class PinModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        RG_REQUIRE_GL(scene);
        Texture(scene, std::string(kDir) + "pin.dds", {255, 255, 255, 255});
        Texture(scene, std::string(kDir) + "jp/pin_jp.dds", {255, 0, 0, 255});
    }
    // A reference into the global table, so each use reads the current refCount. The key material
    // must have a slot, as a negative difSlot would index before the table.
    static const clQVTEXCTRL& Slot(const clPinModel& pad) {
        return qv_control_texture[pad.getModel().getMaterial(1)->difSlot];
    }
    nsTest::clDrawScene scene;
};

TEST_F(PinModelTest, KeyTextureSwappedAndSharedBySecondPad) {
    Pad(scene, "pin.dds", 90);
    clPinModel pad;
    const clDrawMaterial* keys = pad.getModel().getMaterial(1);
    ASSERT_GE(keys->difSlot, 0);
    EXPECT_STREQ(Slot(pad).name, "pin_jp.dds");
    EXPECT_EQ(keys->difTexture, int(Slot(pad).glTexture));
    EXPECT_EQ(clQVTEXCTRL::findTexture("pin.dds"), -1);  // its only holder let go
    // Kept as a baseline, so the test depends only on the second pad adding one reference and
    // giving it back.
    const int refs = Slot(pad).refCount;
    {
        clPinModel second;
        EXPECT_EQ(second.getModel().getMaterial(1)->difSlot, keys->difSlot);
        EXPECT_EQ(Slot(pad).refCount, refs + 1);
    }
    EXPECT_EQ(Slot(pad).refCount, refs);
}

TEST_F(PinModelTest, ModelWithoutTheKeyTextureKeepsItsOwn) {
    Texture(scene, std::string(kDir) + "keys.dds", {0, 255, 0, 255});
    Pad(scene, "keys.dds", 90);
    clPinModel pad;
    EXPECT_STREQ(Slot(pad).name, "keys.dds");
}

TEST_F(PinModelTest, MotionLoopsAndNeverRestsAtItsEnd) {
    Pad(scene, "pin.dds", 90);
    clPinModel pad;
    clMatrix44f m;
    float previous = pad.getMotion()->getFrame();
    int rewinds = 0;
    for (int i = 0; i < 200; ++i) {
        pad.SetMat(m);
        pad.Update();
        const float f = pad.getMotion()->getFrame();
        EXPECT_LT(f, pad.getMotion()->getEndFrame()) << i;
        // A frame lower than the last one can only be a wrap: 200 * 1.5 = 300 frames, and 300 / 90
        // gives three full laps.
        if (f < previous) ++rewinds;
        previous = f;
    }
    EXPECT_EQ(rewinds, 3);  // 200 updates of 1.5 frames over a 90-frame motion
}

TEST_F(PinModelTest, MissingModelOrEmptyMotionDrawsNothingAndDoesNotCrash) {
    {
        // Pad has not run yet, so the directory holds the textures but no pin.bin.
        clPinModel missing;
        missing.Update();
        missing.Draw();
    }
    Pad(scene, "pin.dds", 0);
    clPinModel still;
    const float f = still.getMotion()->getFrame();
    still.Update();
    still.Draw();
    EXPECT_FLOAT_EQ(still.getMotion()->getFrame(), f);
}

}  // namespace
