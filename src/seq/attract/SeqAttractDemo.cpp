/*
 * Runs the attract demo as a fiber: the constructor loads the recordings and builds the race
 * scene, Run plays the showcase and then the replay, and the destructor hands the shared game,
 * network and display state back. Run moves one frame at a time through Yield, while Draw reads
 * the same stPimpl state and the scene's draw hook leads to NitroDraw. Recorded records reach the
 * screen through SetCarParam and the scene's Update, and a copy goes to the game's car parameters.
 * The display switches must be saved before Run turns them off, and put back while the race scene
 * still exists.
 */
#include "seq/attract/SeqAttractDemo.h"

#include "seq/attract/SeqAttractDemoPimpl.h"
#include "testmode/TestModeFile.h"

using namespace nsAttractDemoPrivate;

// The order matters: m_pimpl must exist before s is bound to it, and InitImpl must run before the
// player slot and frames are filled in. Without a recording window the constructor stops early,
// with no cars created and no switches saved.
clSeqAttractDemoThread::clSeqAttractDemoThread(const char* root)
    : m_attractConsole(new clAttractConsole), m_data(root ? root : "") {
    m_creditConsole.reset(new clCreditConsole(0));
    m_emergency.reset(new clEmergency2d);
    m_lampPack = new clLampPack;
    m_pimpl.reset(new stPimpl);
    stPimpl& s = *m_pimpl;
    m_nitroBottle.reset(new clNitroObj);
    m_nitroWidget.reset(new clAttractBg);
    m_nitroCaution.reset(new clAttractNitroCaution);
    m_demoObject.reset(new clAttractDemoObject);
    m_demoFont.reset(new clAttractDemoFont);
    m_faceA.reset(new clAttractDemoFace(kFaceFiles[0][0], kFaceFiles[0][1], kFaceFiles[0][2]));
    m_faceB.reset(new clAttractDemoFace(kFaceFiles[1][0], kFaceFiles[1][1], kFaceFiles[1][2]));
    m_demoBG.reset(new clAttractDemoBG);
    InitPlayerMarker();
    SetCoinErrorEnable(false);
    InitImpl();
    clGame* game = Game();
    // Raised here and lowered in Run, so linked cabinets can see that this one has reached the
    // demo.
    if (clNet* net = Net()) net->setJoinAttractStart(true);
    m_lampPack->SetType(clLampPack::TYPE_ATTRACT_B);
    if (game) {
        game->m_scene = static_cast<enGameScene>(kSceneCameraWait);
        game->m_attractDemo = true;
        game->m_course = GAME_COURSE_LONDON;
    }
    // The cabinet number decides the player's entry; a bad setting never
    // indexes anything.
    const clTestMode* test = clTestMode::getInstance();
    // A cabinet number of 3 gives slot 2, 0 gives slot 0 and 9 gives slot 3. The slot stays within
    // 0 to 3, apart from the rivals' entries, which start at 4.
    s.playerSlot = std::clamp((test ? test->m_pcbId : 1) - 1, 0, 3);
    if (game) game->m_pcbId = s.playerSlot;

    clRaceScene::stConstructParam param{1, GAME_COURSE_LONDON, true, true, true, false, true};
    m_raceScene.reset(new clRaceScene(param));
    // The scene holds the picture back while it loads (the race flow lets it
    // through once its fiber is made); the demo is set up here, so its frames
    // reach the screen from the first one.
    if (clGraphics* g = clGraphics::getInstance()) g->setRefresh(true);

    const bool window = m_data.LoadAll(kCourse);
    // A cue list without a pixcam frame counts as already set, otherwise Draw would hold the 2D
    // layer back waiting for it.
    s.pixcamSet = m_data.cues.pixcamFrame == 0;
    std::fill(std::begin(s.carOfEntry), std::end(s.carOfEntry), -1);
    if (!window) return;
    s.frame = m_data.frame;
    s.endFrame = m_data.endFrame;

    const clAtractGame* attract = Attract();
    int k = attract ? attract->m_carId : 0;
    // The stored car number comes from the previous run; a value outside 0 to 7 starts again at
    // car 0.
    if (k <= 0 || k >= clAttractDemoData::kDemoCars) k = 0;
    s.demoCar = k;
    // Creates the player's entry and the entries from 4 up, skipping the other low slots. The
    // player slot is below 4, so the player takes the demo car and the rivals the following ones
    // in a circle: with demo car 6, the player gets 6, entry 4 gets 7 and entry 5 gets 0.
    for (int e = 0; e < clRaceCarParam::kEntryNum; ++e) {
        if (e != s.playerSlot && e < 4) continue;
        const int* row = kAttractCarData[k];
        clCarConstructParam cp;
        cp.SetCarId(static_cast<enGameCarId>(row[0]));
        stCarParts parts;
        parts.m_bodyColor = row[1], parts.m_vinyl = row[2], parts.m_aero = row[3], parts.m_fin = row[4];
        parts.m_wing = row[5], parts.m_bonnet = row[6], parts.m_wheel = row[7];
        cp.SetParts(parts);
        cp.SetScreenEnv(true);
        cp.SetNitro(true);
        cp.SetStageId(GAME_COURSE_LONDON);
        m_raceScene->CreateCar(e, cp, e == s.playerSlot);
        if (game) {
            // The demo's own entries: the rival markers read them.
            stGamePlayer p;
            p.m_car = static_cast<enGameCarId>(row[0]);
            p.m_parts = parts;
            p.m_kind = e == s.playerSlot ? GAME_PLAYER_OWN : GAME_PLAYER_GHOST;
            p.m_carEntered = e != s.playerSlot;
            game->m_player[e] = p;
        }
        s.carOfEntry[e] = k;
        k = (k + 1) % clAttractDemoData::kDemoCars;
    }
    m_raceScene->GetCarManager().MergeParts();
    ResearchAll();
    if (game) game->m_raceActive = true;

    // The demo photos: eight in rotation from one after the stored index, then three fixed ones.
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) {
        std::vector<unsigned char> buf(PIXCAM_BUFFER_SIZE);
        // A missing file leaves its slot as it was; a short one passes on only the bytes read. The
        // buffer is shared by these calls, so the byte count, not the buffer size, says what
        // belongs to the current photo.
        auto put = [&](int slot, const std::string& rel) {
            std::FILE* f = std::fopen(m_data.Path(rel).c_str(), "rb");
            if (!f) return;
            const std::size_t got = std::fread(buf.data(), 1, buf.size(), f);
            std::fclose(f);
            images->setPixcamBuffer(slot, buf.data(), static_cast<int>(got));
        };
        const int start = attract ? attract->m_photoIndex : 0;
        for (int n = 0; n < 8; ++n) {
            // With a stored index of 6 the files are 7, 0, 1 and so on to 6, and the name adds
            // one, so atr_movie_photo_8_s.bin comes first. That first photo goes to its own slot;
            // the other seven use kPhotoRotSlot + 1 to + 7.
            const int file = (start + 1 + n) % 8;
            put(n == 0 ? kPhotoFirstSlot : kPhotoRotSlot + n,
                "data/atract/ghost/camera/jp/atr_movie_photo_" + std::to_string(file + 1) + "_s.bin");
        }
        const char* extra[3] = {"atr_nukare_1.bin", "atr_nukare_2.bin", "atr_oinuku_1.bin"};
        for (int n = 0; n < 3; ++n)
            put(kPhotoFirstSlot + 1 + n, std::string("data/atract/ghost/camera/jp/") + extra[n]);
    }
    s.carParam.Init();
    s.wheelRow = s.demoCar;
    s.wheelRowNext = (s.demoCar + 1) % clAttractDemoData::kDemoCars;

    // The showcase's first record and view are the scene's from the start.
    if (!m_data.productRun.disp.empty() && !m_data.productRun.effect.empty())
        m_raceScene->SetCarParam(s.playerSlot, m_data.productRun.disp.front(),
                                 m_data.productRun.effect.front());
    if (clAtractGame* a = Attract()) a->LoadProductBgCsv();
    m_raceScene->UpdateProductBg();
    ShowProductView(*m_raceScene, m_data.product);

    // The showcase objects stand on their first recorded matrices from the
    // start; an object without a recording stays where it was placed.
    if (clBOManager* bo = m_raceScene->GetBoManager()) {
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v)
            if (!m_data.breakObjectMats[v].empty()) bo->setObjMat(v, m_data.breakObjectMats[v].front());
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v)
            bo->setBreakObjLightIndex(v, kShowcaseLight);
    }

    // The frames after the stop cue move back by its length. A stop from 100 to 160 adds 60, so an
    // end frame of 1000 becomes 1060 and the goal frame shifts by the same amount.
    const int stop = m_data.cues.StopLength();
    s.endFrame += stop;
    m_data.cues.goalFrame += stop;
    SaveSwitches();
}

// Shared state is put back first and the owned objects go last. RestoreSwitches needs both m_pimpl
// and m_raceScene, so it must stay above their resets, and s must not be used after m_pimpl is
// reset.
clSeqAttractDemoThread::~clSeqAttractDemoThread() {
    stPimpl& s = *m_pimpl;
    SetCoinErrorEnable(true);
    if (clAtractGame* a = Attract()) {
        a->m_startCheck = false;
        a->m_playerPhotoSwap = a->m_rivalPhotoSwap = false;
        a->m_demoBg = false;
        a->m_playerMarkerStyle = a->m_rivalMarkerStyle = false;
    }
    clGame* game = Game();
    if (game) {
        game->m_attractDemo = false;
        game->m_attractMarker = false;
        game->SetAttractSound(static_cast<char>(game->GetAttractSound() + 1));
    }
    clNet* net = Net();
    if (net) net->setSingle(false);
    delete m_lampPack;
    m_lampPack = nullptr;
    // Storing the following car makes the next demo start with it: after car 7 comes car 0. The
    // network gets the same number.
    const int next = (s.demoCar + 1) % clAttractDemoData::kDemoCars;
    if (clAtractGame* a = Attract()) a->m_carId = static_cast<int8_t>(next);
    if (net) net->setJoinAttractCar(next);
    if (game) game->m_raceActive = false;
    if (nsAudio::SNDStreamIsPlaying()) nsAudio::SNDStreamStop();
    nsRaceEnvSound::Reset();
    if (clTestMode* store = clTestMode::getInstance()) {
        // Written beside the next screen's first frames.
        const nsTestModeFile::clSavesLater later;
        store->SavePowerTime();
    }
    if (clImageResourceManager* images = clImageResourceManager::getInstance()) images->clearPixcamAll();
    if (clApplication* app = clApplication::getInstance())
        if (app->IsLockMonitor3DSetting()) app->UnlockMonitor3DSetting();
    clMonitor3D* monitor = Monitor();
    if (monitor) {
        monitor->SceneEndExit();
        if (monitor->IsPush()) monitor->Pop();
    }
    // False when the constructor stopped early for want of a recording window; there are no saved
    // values to write back then.
    if (s.switchesSaved) RestoreSwitches();
    if (clAtractGame* a = Attract()) a->m_demoBg = false;
    SetFade(0.0f, 1.0f, 0.0f, false);
    if (monitor) monitor->SetSwitch(1);
    m_demoBG.reset();
    m_faceA.reset();
    m_faceB.reset();
    m_demoFont.reset();
    m_demoObject.reset();
    m_nitroCaution.reset();
    m_nitroWidget.reset();
    // The model goes before the bottle that holds it; NitroDraw checks this pointer for null
    // before drawing.
    if (m_nitroBottle) m_nitroBottle->model.reset();
    m_nitroBottle.reset();
    m_pimpl.reset();
    m_creditConsole.reset();
    m_emergency.reset();
    m_markerShader.reset();
    m_playerMarker.reset();
    m_raceScene.reset();
    m_attractConsole.reset();
}

// Resets the state in place: the old object is destroyed and a new one built at the same address,
// so m_pimpl keeps owning it and references such as the constructor's s stay usable. Only the
// player slot is carried over.
void clSeqAttractDemoThread::InitImpl() {
    stPimpl& s = *m_pimpl;
    const int slot = s.playerSlot;
    s.~stPimpl();
    new (&s) stPimpl;
    s.playerSlot = slot;
}

// Reads the current switches so RestoreSwitches can write them back. A missing manager is recorded
// as off. The post effect isn't read but recorded as on, so a restore turns it on whatever it was
// before.
void clSeqAttractDemoThread::SaveSwitches() {
    stPimpl& s = *m_pimpl;
    const clEffectManager* fx = clEffectManager::getInstance();
    const clDrawManager* dm = clDrawManager::getInstance();
    s.savedLensFlare = fx && fx->m_lens_flare_enable;
    s.savedBloom = fx && fx->m_bloom_enable;
    s.savedMapAnd2d = m_raceScene->GetMapAnd2dDrawFlag();
    s.savedBreakObject = m_raceScene->GetBreakObjectDrawFlag();
    s.savedDepthWrite = dm && dm->depthWriteDefault;
    s.savedPostEffect = true;
    s.switchesSaved = true;
}

// Called between the showcase and the replay, and again by the destructor. It leaves switchesSaved
// set, so repeating it writes the same values. The race scene must exist.
void clSeqAttractDemoThread::RestoreSwitches() {
    const stPimpl& s = *m_pimpl;
    clEffectManager* fx = clEffectManager::getInstance();
    if (fx) fx->m_lens_flare_enable = s.savedLensFlare;
    m_raceScene->SetMapAnd2dDrawFlag(s.savedMapAnd2d);
    if (fx) fx->m_bloom_enable = s.savedBloom;
    m_raceScene->SetBreakObjectDrawFlag(s.savedBreakObject);
    if (fx) fx->SetPostEffectEnable(s.savedPostEffect);
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->depthWriteDefault = s.savedDepthWrite;
}

int clSeqAttractDemoThread::DemoFrame() const { return m_pimpl->frame; }
bool clSeqAttractDemoThread::SlowActive() const { return m_pimpl->slowActive; }
float clSeqAttractDemoThread::SlowRate() const { return m_pimpl->slowRate; }
bool clSeqAttractDemoThread::ReplayDone() const { return m_pimpl->replayDone; }
int clSeqAttractDemoThread::DataIndex() const { return m_pimpl->dataIndex; }
bool clSeqAttractDemoThread::DemoObjectShown() const { return m_pimpl->demoObjectShown; }

// Gives -1 for an entry out of range and also for one that got no car, since the constructor fills
// the table with -1 first.
int clSeqAttractDemoThread::DemoCarOfEntry(int entry) const {
    return entry >= 0 && entry < clRaceCarParam::kEntryNum ? m_pimpl->carOfEntry[entry] : -1;
}

bool clSeqAttractDemoThread::NitroShown() const { return m_pimpl->nitroShown; }
bool clSeqAttractDemoThread::MarkerHidden() const { return m_pimpl->markerHidden; }

// A number other than 1 reads the first icon, so the index can't leave the array. A null pointer
// skips that coordinate. The y value is the projected one, before SetRivalIconNearCar flips and
// shifts it for the sprite.
void clSeqAttractDemoThread::IconScreenPos(int m, float* x, float* y) const {
    const int i = m == 1 ? 1 : 0;
    if (x) *x = m_pimpl->iconScreenPos[i][0];
    if (y) *y = m_pimpl->iconScreenPos[i][1];
}

void clSeqAttractDemoThread::UpdateCredit() {
    m_creditConsole->Update();
    const clApplication* app = clApplication::getInstance();
    m_creditConsole->showCoinAndLink = !(app && app->IsAttractGameStart());
}

// The one place in this code that gives up the fiber for a frame. Waits and play loops go through
// it, so the notices, the lamps and the rival icons keep being updated even while cabinets are
// waiting for each other.
void clSeqAttractDemoThread::Yield() {
    if (EmergencyCameraNoticeShown()) m_emergency->Update();
    if (Emergency3dNoticeShown()) m_emergency->Not3dUpdate();
    if (!LinkGroupAgreed()) m_emergency->NetUpdate();
    if (m_lampPack) m_lampPack->Update();
    SetRivalIconNearCar();
    ++m_pimpl->yieldCount;
    clFiber::Yield();
}

void clSeqAttractDemoThread::InitPlayerMarker() {
    if (clImageResourceManager* images = clImageResourceManager::getInstance())
        images->load(clPlayerMarker::kFrame, false);
    m_markerShader.reset();
    if (clShaderManager::getInstance()) {
        m_markerShader.reset(new clShader(SHADER_RIVAL_MARKER));
        if (m_markerShader->isOpen()) {
            // Uniform values belong to the bound program, so the shader must be bound while its
            // two texture units are set.
            m_markerShader->bind();
            m_markerShader->setUniform1i(0, 0);
            m_markerShader->setUniform1i(1, 1);
            m_markerShader->unbind();
        }
    }
    m_playerMarker.reset(new clPlayerMarker);
}

// Places the marker above the player's point from the line manager and draws nothing without that
// point. Matrices and render state are pushed first and popped in reverse order, so the scene's
// view and projection loaded here don't stay behind.
void clSeqAttractDemoThread::DrawPlayerMarker() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    const clLineManager* lines = clLineManager::getInstance();
    const clLineManager::stPoint* point = lines ? lines->GetPointData(m_pimpl->playerSlot) : nullptr;
    if (!ms || !rs || !point || !m_playerMarker) return;
    ms->PushAll();
    ms->LoadMatrix(MATRIX_VIEW, m_raceScene->GetViewMatrix());
    ms->LoadMatrix(MATRIX_PROJECTION, m_raceScene->GetProjectionMatrix());
    const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
    const clMatrix44f b = nsAttractDemo::CameraRotation(view ? *view : clMatrix44f());
    rs->Push();
    const clVector3f& p = point->pos;
    clConsole::Print(10, 30, 24, "Attract PlayerCarPos = {%f, %f, %f}", p.x, p.y, p.z);
    // Scaling the three axes by 3 also scales the quad's own units: the frame, 80 * 0.045 = 3.6
    // wide, becomes 10.8 world units. The position is written after the scaling and so isn't
    // multiplied.
    clMatrix44f m = b;
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) m.m[4 * c + r] *= 3.0f;
    m.m[12] = p.x, m.m[13] = p.y + 10.0f, m.m[14] = p.z, m.m[15] = 1.0f;
    const clAtractGame* a = Attract();
    const int photo = a && a->m_playerPhotoSwap ? clPlayerMarker::kPhotoSwapped : clPlayerMarker::kPhoto;
    // Draw works without a depth test, so later quads cover earlier ones: the photo must come
    // first, then the frame, then the overlay.
    m_playerMarker->Draw(photo, PlayerPixcamData[1], m);
    m_playerMarker->Draw(clPlayerMarker::kFrame, PlayerPixcamData[0], m);
    m_playerMarker->Draw(clPlayerMarker::kOverlay, PlayerPixcamData[2], m);
    rs->Pop();
    ms->PopAll();
}

// Builds a face's world matrix from the camera orientation, the cue's scale and the position of
// the entry it follows; i = 0 takes the cue's A values, any other number the B values. A scale of
// 0, which is what a missing cue value reads as, shrinks the face to a point.
clMatrix44f clSeqAttractDemoThread::FaceMatrix(int i, const clMatrix44f& view) const {
    const stAttractFaceCue& cue = m_data.cues.faceCue;
    const int entry = FaceEntry(i == 0 ? cue.carA : cue.carB, m_pimpl->playerSlot, i != 0);
    const float scale = i == 0 ? cue.scaleA : cue.scaleB;
    const clMatrix44f r = nsAttractDemo::CameraRotation(view);
    clMatrix44f m;
    for (int c = 0; c < 3; ++c)
        for (int row = 0; row < 3; ++row) m.m[4 * c + row] = r.m[4 * c + row] * scale;
    m.m[3] = m.m[7] = m.m[11] = 0.0f;
    const clLineManager* lines = clLineManager::getInstance();
    const clLineManager::stPoint* point =
        lines && entry >= 0 && entry < clLineManager::ENTRY_MAX ? lines->GetPointData(entry) : nullptr;
    // An entry out of range or without a point falls back to the zero vector, so the face then
    // stands kFaceLift above the world origin.
    const clVector3f p = point ? point->pos : clVector3f();
    m.m[12] = p.x, m.m[13] = p.y + kFaceLift, m.m[14] = p.z, m.m[15] = 1.0f;
    return m;
}

// Both faces get a matrix from the same copy of the view, and the pushed matrices and render state
// are put back afterwards. The draw calls are made whether or not a cue is running.
void clSeqAttractDemoThread::DemoFaceSetting() {
    clMatrixStack* ms = clMatrixStack::getInstance();
    clRenderState* rs = clRenderState::getInstance();
    if (!ms || !rs) return;
    ms->PushAll();
    ms->LoadMatrix(MATRIX_VIEW, m_raceScene->GetViewMatrix());
    ms->LoadMatrix(MATRIX_PROJECTION, m_raceScene->GetProjectionMatrix());
    const clMatrix44f* view = ms->GetMatrix(MATRIX_VIEW);
    const clMatrix44f v = view ? *view : clMatrix44f();
    rs->Push();
    m_faceA->Draw(FaceMatrix(0, v));
    m_faceB->Draw(FaceMatrix(1, v));
    rs->Pop();
    ms->PopAll();
}

// Puts icons over the two nearest rivals in front of the player. The player's place comes from the
// game's car parameters: elements 12 to 14 of the body matrix are its position, 8 to 10 its
// forward axis. The rivals come straight from their recordings at the previous data index.
void clSeqAttractDemoThread::SetRivalIconNearCar() {
    stPimpl& s = *m_pimpl;
    const clGame* game = Game();
    if (!game || !m_raceScene) return;
    const ek::SInfoCarDisp* own = game->m_carParam.GetSInfoCarDisp(static_cast<enGameEntry>(s.playerSlot));
    if (!own) return;
    const float px = own->mBody.m[12], py = own->mBody.m[13], pz = own->mBody.m[14];
    const float dx = own->mBody.m[8], dy = own->mBody.m[9], dz = own->mBody.m[10];
    // Only the slots the scene shows can carry an icon.
    const std::size_t at = static_cast<std::size_t>(std::max(s.prevDataIndex, 0));
    clVector3f rivals[clAttractDemoData::kShownRivals];
    bool present[clAttractDemoData::kShownRivals] = {};
    for (int slot = 0; slot < clAttractDemoData::kShownRivals; ++slot) {
        const auto& disp = m_data.rivalRuns[slot].disp;
        // A recording that ends before this index counts as absent, which also keeps the reads
        // below in range.
        if (!m_data.rivalPresent[slot] || at >= disp.size()) continue;
        present[slot] = true;
        rivals[slot] = clVector3f(disp[at].mBody.m[12], disp[at].mBody.m[13], disp[at].mBody.m[14]);
    }
    int ahead[2];
    const int shown =
        nsAttractDemo::NearestAhead(clVector3f(px, py, pz), clVector3f(dx, dy, dz), rivals, present,
                                    clAttractDemoData::kShownRivals, s.rivalIconOrder, ahead);
    const int viewport[4] = {0, 0, SCREEN_W, SCREEN_H};
    const float h = static_cast<float>(SCREEN_H);
    for (int m = 0; m < shown; ++m) {
        const clVector3f& t = rivals[ahead[m]];
        float x = 0, y = 0;
        // A rival that can't be projected leaves its icon and stored position untouched. This
        // method turns icons on but doesn't turn them off.
        if (!ProjectPosition(t.x, t.y + kIconLift, t.z, m_raceScene->GetViewMatrix(),
                             m_raceScene->GetProjectionMatrix(), viewport, &x, &y, nullptr))
            continue;
        s.iconScreenPos[m][0] = x, s.iconScreenPos[m][1] = y;
        clAttractIcon& icon = *m_attractConsole->icons[m];
        icon.visible = true;
        // The projected y counts from the bottom and the sprite's from the top, hence the flip.
        // The icon is then lowered by 8 percent of its distance from mid-screen: on a screen 1000
        // high, y = 900 becomes 100, then 100 + 0.08 * 400 = 132.
        const float sy = h - y;
        icon.anime->setPosition(x, sy + std::fabs(h * 0.5f - sy) * 0.08f);
    }
}

// Goes through fixed stages: switches off, cabinets in step, showcase, switches back, replay,
// choice of the next sequence. A battle entry seen over the link at any check ends the play and
// overrides the normal ending.
void clSeqAttractDemoThread::Run(void*) {
    stPimpl& s = *m_pimpl;
    clNet* net = Net();
    clGame* game = Game();
    clApplication* app = clApplication::getInstance();
    if (clAtractGame* a = Attract()) a->m_startCheck = false;
    SetFade(0, 0, 0, true);
    if (net) net->setJoinState(kJoinDemo);
    s.markerHidden = true;
    // Saves again just before the switches go off, so changes made since the constructor are kept.
    // It must stay above the lines that clear them.
    if (s.switchesSaved) SaveSwitches();
    if (clEffectManager* fx = clEffectManager::getInstance()) {
        fx->m_lens_flare_enable = fx->m_bloom_enable = false;
        fx->SetPostEffectEnable(false);
    }
    if (clDrawManager* dm = clDrawManager::getInstance()) dm->depthWriteDefault = false;
    m_raceScene->SetMapAnd2dDrawFlag(false);
    // The break objects stay drawn: the showcase places and lights its 13
    // objects through them, and they would otherwise never be seen.
    m_raceScene->SetupFirst();
    Yield();
    s.drawOff = true;

    // Linked cabinets start together: wait until one shows its start flag,
    // then until every cabinet has cleared its own.
    if (net && net->getFoundCount() > 1) {
        bool seen = false;
        for (int tries = 0; !seen; ++tries) {
            for (int i = 0; i < 4 && !seen; ++i) seen = net->CheckFound(i) && net->getJoinAttractStart(i);
            if (seen) break;
            // Gives up after kSyncTries looks, with a frame between two looks, so a silent link
            // can't hold the demo back for good.
            if (tries + 1 >= kSyncTries) break;
            Yield();
        }
        if (!seen) {
            net->setJoinAttractStart(false);
        } else {
            // A pass counts the flags still raised, this cabinet's own included, then lowers its
            // own and waits a frame. The loop ends when none is left or after kSyncPasses, and the
            // demo starts in both cases.
            for (int pass = 1;; ++pass) {
                s.drawOff = true;
                int raised = 0;
                for (int i = 0; i < 4; ++i)
                    if (net->CheckFound(i) && net->getJoinAttractStart(i)) ++raised;
                if (raised == 0) break;
                net->setJoinAttractStart(false);
                if (pass >= kSyncPasses) break;
                Yield();
            }
        }
    } else if (net) {
        net->setJoinAttractStart(false);
    }

    // Checked after the waiting above, so this cabinet has dealt with its start flag even when it
    // has nothing to play. Coin errors are still off on this path; the destructor turns them on.
    if (s.frame < 1 || s.endFrame < 1 || s.endFrame <= s.frame) return;
    SetCoinErrorEnable(true);
    if (game) game->m_coinStart = false;
    s.drawOff = false;
    // The showcase needs its recording; without it the replay follows at once.
    if (m_data.ShowcasePlayable()) {
        clAtractGame* a = Attract();
        // NitroDraw reads this flag to draw the showcase backdrop, so it's set only around
        // ProductDemo and then returned to its former value.
        const bool before = a ? a->m_productDemo : false;
        if (a) a->m_productDemo = true;
        ProductDemo();
        if (a) a->m_productDemo = before;
    }
    // The showcase runs with the effects off; the replay gets the saved switches back.
    RestoreSwitches();
    if (clAtractGame* a = Attract()) a->m_productDrift = false;
    StopVoices();
    if (BattleEntryOnLink()) s.battleSeen = true;
    if (!s.battleSeen) ReplayLoop();
    StopVoices();
    // The result is read from battleSeen, which both the showcase and the replay stage can leave
    // set, so ProductDemo's return value isn't needed here.
    if (s.battleSeen) {
        if (app) app->m_next_seq = kBattleEntryCode;
        return;
    }
    if (game) {
        game->m_attractLoop = true;
        game->m_coinStart = true;
    }
    if (app) app->m_next_seq = 0;
}

// Plays the showcase recording: it holds the first record, runs at one record a frame, then slows
// from the key frame until the recording ends. The caller must have checked ShowcasePlayable,
// because the first record is read without a test. Returns false when a battle entry cut it short.
bool clSeqAttractDemoThread::ProductDemo() {
    stPimpl& s = *m_pimpl;
    clGame* game = Game();
    clAtractGame* attract = Attract();
    stRunData& run = m_data.productRun;
    const auto& product = m_data.product;
    const int first = product.breakFirstFrame, last = product.breakLastFrame, key = product.productKeyFrame;
    clBOManager* bo = m_raceScene->GetBoManager();
    if (clMonitor3D* m = Monitor()) m->SceneStartWait();
    const clMonitor3DStartSequence monitorGuard;

    const int fps = FrameRate();
    const clMatrix44f letters = TitleLettersMatrix(product.target);
    int index = first;
    // Rates are records per frame. Both drop by 0.1 a frame once slow motion starts, the key frame
    // included, down to 0.02: the car's goes from 1.1 to the floor in 11 frames, the objects' from
    // 0.9 in 9. At 0.02 one record lasts about 50 frames.
    float carPos = 0, carRate = 1.1f, boPos = 0, boRate = 0.9f;
    int boIndex = 0, showFrames = 0;
    bool holding = true, slowStarted = false, productSlow = false, stopVoicePending = true;
    // The scene and the hit data are updated on each call; full also copies the display and effect
    // records into carParam. With full false, carParam keeps its earlier ones.
    auto setCar = [&](const ek::SInfoCarDisp& d, const ek::SInfoCarEffect& e, const ek::SInfoCarHit& h,
                      bool full) {
        m_raceScene->SetCarParam(s.playerSlot, d, e);
        const enGameEntry ge = static_cast<enGameEntry>(s.playerSlot);
        s.carParam.SetSInfoCarHit(ge, h);
        if (!full) return;
        s.carParam.SetSInfoCarDisp(ge, d);
        s.carParam.SetSInfoCarEffect(ge, e);
    };
    auto placeObjects = [&](bool slow) {
        if (!bo) return;
        for (int v = 0; v < clAttractDemoData::kBreakObjects; ++v) {
            const auto& list = m_data.breakObjectMats[v];
            if (list.empty()) continue;  // an object without a recording stays where it stands
            clMatrix44f m;
            // Blending needs a following record. At the end of a list the else branch is used,
            // where BreakObjectMat holds the last matrix.
            if (slow && static_cast<std::size_t>(boIndex) + 1 < list.size())
                nsAttractSlow::SlowMotionBreakObjectMat(m, list, boIndex, boPos);
            else
                m_data.BreakObjectMat(v, boIndex, &m);
            bo->setObjMat(v, m);
        }
    };

    ek::SInfoCarDisp& head = run.disp[static_cast<std::size_t>(index)];
    // head is a reference, so the position is cleared in the recording itself and stays cleared if
    // this record is shown again later.
    head.mBody.m[12] = head.mBody.m[13] = head.mBody.m[14] = 0.0f;
    setCar(head, run.effect[static_cast<std::size_t>(index)], run.hit[static_cast<std::size_t>(index)], true);
    if (game) game->m_carParam = s.carParam;
    m_raceScene->Update();
    Yield();
    SetFade(0.0f, 1.0f, 0.5f, true);
    ResearchAll();
    OneshotPlay(kOneshotVoice1);

    for (;;) {
        // Draw clears bgmPending once it has made the stream ready, so the music can't start
        // before that; bgmStarted keeps it to one start.
        if (!s.bgmStarted && !s.bgmPending) {
            nsAudio::SNDStreamGo(0);
            s.bgmStarted = true;
        }
        const std::size_t i = static_cast<std::size_t>(index);
        m_data.ApplyWheels(run.disp[i], s.wheelRow);
        // Normal play moves by single records, so it meets the key frame exactly if it begins at
        // or before it. With key = 100 the car position starts at 101.1 while index is still 100.
        // If the key frame isn't met, the showcase plays through at normal speed.
        if (index == key && !slowStarted) {
            carPos = static_cast<float>(index) + carRate;
            boPos = static_cast<float>(boIndex) + boRate;
            productSlow = slowStarted = true;
            if (attract) attract->m_productDrift = true;
        }
        if (slowStarted) carRate -= 0.1f, boRate -= 0.1f;
        carRate = std::max(carRate, 0.02f);
        boRate = std::max(boRate, 0.02f);
        if (productSlow) {
            // The blend takes its matrices from this record and the next, so both need this car's
            // wheels first.
            if (i + 1 < run.disp.size()) m_data.ApplyWheels(run.disp[i + 1], s.wheelRow);
            ek::SInfoCarDisp d = DefaultCarDisp();
            nsAttractSlow::SlowMoitonBody(d, run.disp, index, carPos);
            // The default record is a hidden car, so visibility is set here after the blend,
            // whatever the recorded flags say.
            d.bVisible = 1;
            setCar(d, run.effect[i], run.hit[i], true);
            carPos += carRate;
            index = static_cast<int>(carPos);
            placeObjects(true);
            boPos += boRate;
            boIndex = static_cast<int>(boPos);
        } else {
            // The car appears shortly before the key frame: with key = 100, records up to 80 show
            // the hidden default car and 81 is the first one visible.
            if (index > key - 20)
                setCar(run.disp[i], run.effect[i], run.hit[i], true);
            else
                setCar(DefaultCarDisp(), run.effect[i], run.hit[i], false);
            placeObjects(false);
            // The first record stands still until 300 frames have been counted. The hold is
            // released after this test, so index first moves on the following frame.
            if (!holding) ++index;
            if (showFrames == 300) holding = false;
        }
        m_raceScene->Update();
        if (stopVoicePending && index == 16) {
            OneshotPlay(kOneshotStop);
            stopVoicePending = false;
        }
        ShowProductView(*m_raceScene, product);
        if (game) game->m_carParam = s.carParam;
        // The recording ends the showcase: never a record past the last one held.
        if (index > last || static_cast<std::size_t>(index) >= run.disp.size()) return !s.battleSeen;
        if (BattleEntryOnLink()) s.battleSeen = true;
        // At 60 frames a second the second title starts at frame 318 and is slowed from 324. The
        // same conversion below gives frame 1 for the first title and 28 for its slowdown.
        const int second = static_cast<int>(static_cast<float>(fps) * 5.3f);
        if (showFrames == second) m_demoFont->Start2();
        if (showFrames >= second + 6) m_demoFont->SetSlow(0.1f);
        if (s.battleSeen) return false;
        // Frames count once the fade-in is over (at once without a screen fader).
        const clGraphics* g = clGraphics::getInstance();
        const clFader* fader = g ? g->getFader() : nullptr;
        if (!fader || fader->getFade() == fader->getTarget()) ++showFrames;
        if (showFrames == static_cast<int>(static_cast<float>(fps) * 0.016666668f)) m_demoFont->Start1();
        if (showFrames == static_cast<int>(static_cast<float>(fps) * 0.4666667f)) m_demoFont->SetSlow1(0.5f);
        if (showFrames == 10)
            if (clMonitor3D* m = Monitor()) m->SceneStartLerp();
        m_demoFont->SetMat(letters);
        m_demoFont->Update();
        m_demoBG->Update();
        m_raceScene->UpdateProductBg();
        UpdateCredit();
        Yield();
    }
}

// Acts only on the exact frame, so it has to be called on both frames to take effect. The
// destructor also sets switch 1, in case the demo ends in between.
void clSeqAttractDemoThread::Chnage3DShow() {
    clMonitor3D* m = Monitor();
    if (!m) return;
    if (m_pimpl->frame == k3dMaxFrame) m->SetSwitch(2);
    if (m_pimpl->frame == k3dNormalFrame) m->SetSwitch(1);
}

// Shows the first record of the replay for one frame, so that cars, camera and HUD stand in place
// before it runs. Rivals go to entries 4 to 10. If a list needed for the player, HUD or camera is
// empty, it returns without drawing that frame.
void clSeqAttractDemoThread::PreUpdate() {
    stPimpl& s = *m_pimpl;
    int car = (s.demoCar + 1) % 8;
    for (int j = 0; j < clAttractDemoData::kShownRivals; ++j) {
        if (!m_data.rivalPresent[j]) continue;
        stRunData& run = m_data.rivalRuns[j];
        if (run.disp.empty() || run.effect.empty() || run.hit.empty()) continue;
        // The demo car's wheels belong to the player, so rivals skip that number: with demo car 6
        // and seven rivals the order is 7, 0, 1, 2, 3, 4, 5.
        if (car == s.demoCar) car = (car + 1) % 8;
        // Wheels and skid marks are changed in copies, so the recordings keep their own values.
        ek::SInfoCarDisp d = run.disp[0];
        m_data.ApplyWheels(d, car);
        car = (car + 1) % 8;
        ek::SInfoCarEffect e = run.effect[0];
        for (float& mark : e.fBlackMark) mark = 0.0f;
        m_raceScene->SetCarParam(j + 4, d, e);
        s.carParam.SetSInfoCarHit(static_cast<enGameEntry>(j + 4), run.hit[0]);
        s.carParam.SetSInfoCarDisp(static_cast<enGameEntry>(j + 4), d);
    }
    const auto& hud = m_data.hudRun;
    const auto& player = m_data.playerRun;
    if (hud.playState.empty() || hud.play.empty() || hud.meter.empty() || hud.sign.empty() ||
        hud.rival.empty() || player.disp.empty() || player.effect.empty() || player.hit.empty() ||
        m_data.cameraRun.empty())
        return;
    ek::SInfoCarDisp d = player.disp[0];
    m_data.ApplyWheels(d, s.demoCar);
    ek::SInfoCarEffect e = player.effect[0];
    for (float& mark : e.fBlackMark) mark = 0.0f;
    if (clGame* game = Game()) {
        game->m_playState = hud.playState[0];
        game->m_info2DPlay = hud.play[0];
        game->m_info2DMeter = hud.meter[0];
        game->m_info2DSign = hud.sign[0];
        game->m_info2DRival = hud.rival[0];
    }
    m_raceScene->SetCarParam(s.playerSlot, d, e);
    s.carParam.SetSInfoCarDisp(static_cast<enGameEntry>(s.playerSlot), d);
    s.carParam.SetSInfoCarHit(static_cast<enGameEntry>(s.playerSlot), player.hit[0]);
    const ek::SInfoCarCamera& cam = m_data.cameraRun[0];
    // The record holds the angle in radians, while the scene is given degrees.
    m_raceScene->SetCameraParam(cam.fFov * kRadToDeg, kFarClip, 0.1f);
    m_raceScene->SetViewMatrix(cam.mCamera);
    if (clGame* game = Game()) game->m_carParam = s.carParam;
    m_attractConsole->Update();
    m_raceScene->Update();
    Yield();
}

void clSeqAttractDemoThread::Draw() {
    stPimpl& s = *m_pimpl;
    // Counts down ahead of the drawOff test, so the music is made ready even while the picture is
    // held back. A delay of 3 is used up on the fourth call, when the counter falls below 0.
    if (s.bgmPending && --s.bgmDelay < 0) {
        clAtractGame* a = Attract();
        const int bg = a ? a->ClampBg() : 0;
        nsAudio::SNDStreamReady(bg > 0 ? kBgmOther : kBgmLondon, nsAudio::SND_READY_WAIT);
        s.bgmPending = false;
    }
    if (s.drawOff) return;
    clGame* game = Game();
    // The recorded HUD flag alone isn't enough: the 2D layer also waits for the pixcam cue and can
    // be switched off by hudOff.
    m_raceScene->SetDraw2D(game && game->m_playState.bFlag1 != 0 && !s.hudOff && s.pixcamSet);
    m_raceScene->Draw();
    m_nitroCaution->Draw();
    m_raceScene->m_draw_hook = &SeqAttractCallback;
    m_raceScene->m_draw_hook_data = this;
    if (game) game->m_attractMarker = s.markerHidden;
    if (!s.markerHidden) DrawPlayerMarker();
    m_creditConsole->Draw();
    if (!LinkGroupAgreed()) {
        // A short loss of the link shows nothing: the notice appears from the 51st Draw in a row
        // without agreement, and one good frame starts the count again.
        if (++s.linkLostFrames > 50) m_emergency->NetDraw();
    } else {
        s.linkLostFrames = 0;
    }
    if (EmergencyCameraNoticeShown()) m_emergency->Draw();
    if (Emergency3dNoticeShown()) m_emergency->Not3dDraw();
    if (game && game->m_attractCommon) game->m_attractCommon->Draw();
}

// Draws the demo's additions from the scene's hook. The order is backdrop, bottle, demo object,
// titles, faces, so the backdrop has to stay first or it would be drawn after the things in front
// of it.
void clSeqAttractDemoThread::NitroDraw() {
    const stPimpl& s = *m_pimpl;
    const clAtractGame* a = Attract();
    if (a && a->m_productDemo) m_demoBG->Draw();
    if (s.nitroShown) {
        m_nitroWidget->spriteManager->draw(0, 0, 0, 0);
        m_nitroWidget->Draw();
        if (clDrawObject* bottle = m_nitroBottle->model.get()) {
            // The world matrix is written after update and directly before draw, so it replaces
            // whatever matrix update leaves behind.
            bottle->update();
            *bottle->getMatrix() = m_nitroBottle->world;
            bottle->draw(true, true, true);
        }
    }
    if (s.demoObjectShown) m_demoObject->Draw();
    m_demoFont->Draw();
    DemoFaceSetting();
}

namespace nsAttractDemo {

// Sorts the present rivals by distance and returns how many of the nearest two lie ahead. With p
// at the origin, d = (0, 0, 1) and rivals at z = 5, -2 and 9, order becomes 1, 0, 2 and ahead 0,
// 2. order may be null; otherwise it needs room for the present rivals, up to 16, and entries past
// them aren't written. ahead needs two places.
int NearestAhead(const clVector3f& p, const clVector3f& d, const clVector3f* rivals, const bool* present,
                 int n, int* order, int* ahead) {
    float dist[16];
    int slots[16];
    int count = 0;
    for (int i = 0; i < n && count < 16; ++i) {
        if (!present[i]) continue;
        const clVector3f v(rivals[i].x - p.x, rivals[i].y - p.y, rivals[i].z - p.z);
        // Squared distances sort in the same order as real ones, so no square root is needed.
        dist[count] = v.x * v.x + v.y * v.y + v.z * v.z;
        slots[count++] = i;
    }
    // Ascending; equal distances keep their order.
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            if (dist[i] > dist[j]) std::swap(dist[i], dist[j]), std::swap(slots[i], slots[j]);
    int found = 0;
    for (int i = 0; i < count; ++i) {
        if (order) order[i] = slots[i];
        const clVector3f& r = rivals[slots[i]];
        // A positive dot product with the direction means ahead; a rival exactly alongside gives 0
        // and doesn't count.
        if ((r.x - p.x) * d.x + (r.y - p.y) * d.y + (r.z - p.z) * d.z > 0.0f && found < 2)
            ahead[found++] = slots[i];
    }
    return found;
}

}  // namespace nsAttractDemo

// Gives a fixed length of 3 inside one frame range per course, both ends included: London has it
// at 3055 and 3336 but not at 3337. Outside the ranges length isn't written, so the caller must
// check the result. A null length just asks whether the frame is in range.
bool GetMonitor3DScreenLength(float* length, int course, int frame) {
    const bool london = course == GAME_COURSE_LONDON && frame >= 3055 && frame <= 3336;
    const bool sf = course == 3 && frame >= 3300 && frame <= 3445;
    if (!london && !sf) return false;
    if (length) *length = 3.0f;
    return true;
}

// A plain function, because the scene's hook holds a function pointer and an untyped argument;
// Draw passes the demo itself as that argument.
void SeqAttractCallback(void* demo) {
    if (demo) static_cast<clSeqAttractDemoThread*>(demo)->NitroDraw();
}

// Without an application object nothing runs and the result is 0, the same number Run stores as
// the next sequence after a normal ending.
int SeqAttractDemo() {
    clApplication* app = clApplication::getInstance();
    return app ? app->RunSequence<clSeqAttractDemoThread>("") : 0;
}
