/*
 * Drives the sprites and the 3D ten-key pad of the PIN screens. The keypad's sink calls and the
 * owner's own calls are passed to the widgets, guide, balloon and countdown as Change, AppearFirst
 * or Decide. Step advances everything except the countdown, which has its own UpdateCount so that
 * the caller can run it separately. Draw issues the sprites first and then the pad through its
 * model pass.
 */
#include "seq/entry/PinPadScreen.h"

#include <cmath>

#include "common/MatrixBuilder.h"
#include "common/ScreenSize.h"
#include "draw/QVView.h"
#include "seq/util/menu/common/MenuModelPass.h"
#include "seq/util/menu/common/MenuModelScene.h"
#include "seq/util/menu/common/TimeCount.h"
#include "seq/util/menu/pin_operation/Pin2DManager.h"
#include "seq/util/menu/pin_operation/PinDataSaveMessage.h"
#include "seq/util/menu/pin_operation/PinManual.h"
#include "seq/util/menu/pin_operation/PinModel.h"

namespace {

constexpr float kPadPos[3] = {-16.6f, -4.9f, 29.29f};
constexpr float kPadRot[3] = {5.32f, 4.18f, -0.02f};
constexpr float kPadScale = 0.73f;

// Column-major product a·b.
clMatrix44f Mul(const clMatrix44f& a, const clMatrix44f& b) {
    clMatrix44f r;
    for (int c = 0; c < 4; ++c)
        for (int row = 0; row < 4; ++row) {
            float v = 0;
            for (int k = 0; k < 4; ++k) v += a.m[k * 4 + row] * b.m[c * 4 + k];
            r.m[c * 4 + row] = v;
        }
    return r;
}

}  // namespace

clPinPadScreen::clPinPadScreen(bool registration, int startCount)
    : m_view(new clQVVIEW(0, 0, SCREEN_W, SCREEN_H, 58.06f, 1.0f, 100000.0f)),
      m_widgets(new clPin2DManager),
      m_guide(new clPinManual(registration)),
      m_message(new clPinDataSaveMessage),
      m_count(new clTimeCount(startCount, true)),
      m_pad(new clPinModel),
      m_scene(new clMenuModelScene) {
    m_view->setClearColor(0, 0, 0, 0);
    m_widgets->SetLayer(nsSpriteLayer::LAYER_CENTER);
    m_guide->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_message->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    m_count->anime->setLayer(nsSpriteLayer::LAYER_CENTER);
    if (m_count->frameAnime) m_count->frameAnime->setLayer(nsSpriteLayer::LAYER_CENTER);
}

// Left to the members, destruction would run in reverse order of declaration and release the view
// last; the explicit resets release it first.
clPinPadScreen::~clPinPadScreen() {
    // The Part's order: view, scene, pad, countdown, balloon, guide, widgets.
    m_view.reset();
    m_scene.reset();
    m_pad.reset();
    m_count.reset();
    m_message.reset();
    m_guide.reset();
    m_widgets.reset();
}

void clPinPadScreen::ShowCount(int count, bool appear) {
    m_count->Change(count);
    if (appear) m_count->AppearFirst();
}

void clPinPadScreen::ShowDigits(int digits) {
    m_widgets->Change(digits);
    m_guide->Change(digits);
}

// The two error codes lie just outside the 0..12 digit range, so the widgets take both through the
// same Change. The guide isn't told and keeps its last digit count.
void clPinPadScreen::ShowError(int widgets, int message) {
    m_widgets->Change(widgets);
    Message(message);
}

void clPinPadScreen::AppearWidgets() {
    m_widgets->AppearFirst();
    m_guide->AppearFirst();
}

void clPinPadScreen::AppearCount() { m_count->AppearFirst(); }

void clPinPadScreen::Message(int n) {
    m_lastMessage = n;
    m_message->Change(n);
}

void clPinPadScreen::Decide() {
    m_widgets->Decide();
    m_message->Decide();
    // Read back after Decide, so LastMessage() reports the index the balloon holds now and not the
    // last one requested.
    m_lastMessage = m_message->messageIndex;
    m_guide->Decide();
}

void clPinPadScreen::DecideCount() { m_count->Decide(); }

bool clPinPadScreen::MessageEnded() const {
    // An animation that never loaded has nothing left to play.
    return m_message->anime->isBound() || m_message->anime->getFrames() == 0;
}

void clPinPadScreen::Step() {
    m_widgets->Update();
    m_guide->Update();
    m_message->Update();
    clMatrix44f m = PadMatrix();
    m_pad->SetMat(m);
    m_pad->Update();
}

void clPinPadScreen::UpdateCount() { m_count->Update(); }

// Only the entries that differ from identity are written, so this relies on a new clMatrix44f
// being the identity. The angles are radians. For column vectors the signs make X and Z turn by
// the negative angle and Y by the positive one.
clMatrix44f clPinPadScreen::PadMatrix() {
    clMatrix44f s, rx, ry, rz;
    s.m[0] = s.m[5] = s.m[10] = kPadScale;
    float k = std::cos(kPadRot[0]), n = std::sin(kPadRot[0]);
    rx.m[5] = k, rx.m[6] = -n, rx.m[9] = n, rx.m[10] = k;
    k = std::cos(kPadRot[1]), n = std::sin(kPadRot[1]);
    ry.m[0] = k, ry.m[2] = -n, ry.m[8] = n, ry.m[10] = k;
    k = std::cos(kPadRot[2]), n = std::sin(kPadRot[2]);
    rz.m[0] = k, rz.m[1] = -n, rz.m[4] = n, rz.m[5] = k;
    clMatrix44f m = Mul(rz, Mul(ry, Mul(rx, s)));
    // The translation is written after the product, so neither scale nor rotation touches it: the
    // pad's origin lands exactly on kPadPos, 29.29 units ahead of the camera that Draw places at
    // the origin looking along +Z.
    m.m[12] = kPadPos[0];
    m.m[13] = kPadPos[1];
    m.m[14] = kPadPos[2];
    return m;
}

void clPinPadScreen::Draw() {
    m_widgets->Draw();
    m_guide->Draw();
    m_message->Draw();
    m_count->Draw();

    clMatrix44f camera;
    CreateLookAtMatrix(&camera, 0, 0, 0, 0, 0, 50, 0, 1, 0);
    DrawMenuModelPass(*m_view, camera, m_scene.get(), [this] { m_pad->Draw(); });
}
