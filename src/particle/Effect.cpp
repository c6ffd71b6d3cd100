/*
 * Steps and draws a loaded effect on three levels: the effect keeps the play state, an emitter
 * object runs one emitter record, and a particle object wraps one particle with its matrix and
 * texture slot. Time flows down through Exec(): the emitter moves first, may start particles
 * through its callback, and its new matrix is then the parent of its particles. Particle objects
 * are made with the effect and afterwards just change lists. Emitters and particles hold raw
 * pointers into the effect's image copy and colour block, so both must outlive them.
 */
#include "particle/Effect.h"

#include <cstring>
#include <new>

#include "particle/XclManager.h"
#include "particle/XclRender.h"

clParticleObject::clParticleObject() : m_pParticle(new clParticle) {}

clParticleObject::~clParticleObject() {
    if (m_pParticle) m_pParticle->cleanup();
}

void clParticleObject::setup(clEmitterObject* owner, const stXCLParticleLoadParam* record) {
    // A particle still running is left as it is. The record is kept by pointer, so it must stay
    // valid while the particle uses it.
    if (!m_pParticle || m_pParticle->isAlive() || !record) return;
    m_pEmitterObject = owner;
    m_pParticleParam = record;
    m_pParticle->initialize(record, static_cast<unsigned>(record->textureWidth),
                            static_cast<unsigned>(record->textureHeight), owner ? owner->m_pBinary : nullptr);
    const clXclManager* manager = clXclManager::getInstance();
    m_TextureID = manager ? manager->getTextureSlot(record->textureName, sizeof record->textureName) : -1;
}

void clParticleObject::Exec(float dt) {
    if (!m_pParticle || !m_pParticle->isAlive()) return;
    m_pParticle->exec(dt);
    xclMatrix m;
    // The matrix is taken after exec(), so it shows this step's movement and not the last one's.
    if (m_pEmitterObject) m_pParticle->getLoaclMatrix(m, m_pEmitterObject->GetMatrix());
    m_ParticleMatrix = m;
}

void clParticleObject::Draw() {
    if (!m_pParticle || !m_pParticle->isAlive() || !m_pParticleParam) return;
    // The slot is shared render state, so it is written even when it is -1; otherwise the texture
    // of the particle drawn before would remain selected.
    xclRender::m_GLTexId = m_TextureID;
    stXCLParticleDrawParam param{};
    m_pParticle->getDrawParam(param);
    xclRender::SetBlendMode(static_cast<unsigned>(m_pParticleParam->blendMode));
    XCL::ParticleRender(m_ParticleMatrix, *m_pParticleParam, param);
}

bool clParticleObject::IsDead() const { return m_pParticle && m_pParticle->getState() == clParticle::STATE_DEAD; }

void clParticleObject::cleanup() {
    if (m_pParticle) m_pParticle->cleanup();
}

clEmitterObject::clEmitterObject(int index, const stXCLBinaryData* file, xclColor* colours, int colorKeys)
    : m_pBinary(file), m_pEmitterParam(&XclEmitters(file)[index]), m_pEmitter(new clEmitter) {
    // Starting the emitter before its callbacks are set loses nothing: a start just fills in the
    // schedule, and emission happens in exec().
    m_pEmitter->initialize(index, XclEmitters(file), file);
    // Only particles: every emitter record has an emitter object of its own.
    m_pEmitter->setCreateTimmingData(nullptr, &clEmitterObject::CreatePaticleCallBack, this);
    for (int i = 0; i < PARTICLE_OBJECTS; ++i) {
        clParticleObject* p = new clParticleObject;
        if (colours && colorKeys > 0) p->particle()->setColorTable(colours + static_cast<size_t>(i) * colorKeys, colorKeys);
        m_FreeList.push_back(p);
    }
}

clEmitterObject::~clEmitterObject() {
    Finalize();
    m_pEmitter.reset();
}

void clEmitterObject::Initialize() {
    if (m_pEmitter) m_pEmitter->initializeParam(true);
}

// Both lists end up empty, so a second call deletes nothing twice, and a later
// CreateParticleObject() finds no free object and returns.
void clEmitterObject::Finalize() {
    for (clParticleObject* p : m_ActiveList) delete p;
    for (clParticleObject* p : m_FreeList) delete p;
    m_ActiveList.clear();
    m_FreeList.clear();
}

void clEmitterObject::Exec(float dt) {
    if (m_pEmitter) {
        m_pEmitter->exec(dt);
        m_EmitterMatrix.identity();
        m_pEmitter->getLoaclMatrix(m_EmitterMatrix, m_EmitterWorld);
    }
    // Particles the emitter has just started are already at the end of this list, so they take
    // their first step in the same call.
    for (auto it = m_ActiveList.begin(); it != m_ActiveList.end();) {
        clParticleObject* p = *it;
        p->Exec(dt);
        if (p->IsDead()) {
            p->cleanup();
            // The successor is fetched before the splice: afterwards the iterator belongs to the
            // free list, and stepping it would leave the active one.
            auto next = std::next(it);
            m_FreeList.splice(m_FreeList.end(), m_ActiveList, it);
            it = next;
        } else {
            ++it;
        }
    }
}

void clEmitterObject::Draw() {
    for (clParticleObject* p : m_ActiveList) p->Draw();
}

bool clEmitterObject::IsDead() const {
    // A finished emitter still counts as living while particles are in flight, so they can play
    // out their own lives.
    return m_pEmitter && m_pEmitter->getState() == clEmitter::STATE_FINISHED && m_ActiveList.empty();
}

void clEmitterObject::CreatePaticleCallBack(int index, void* user) {
    if (user) static_cast<clEmitterObject*>(user)->CreateParticleObject(index);
}

void clEmitterObject::CreateParticleObject(int index) {
    if (m_FreeList.empty()) return;  // 256 live particles: the start is dropped
    if (index < 0 || static_cast<uint32_t>(index) >= m_pBinary->particleCount) return;
    // setup() works on the front object, so it comes before the splice that takes that object off
    // the free list. The splice moves the list node itself and allocates nothing.
    m_FreeList.front()->setup(this, &XclParticles(m_pBinary)[index]);
    m_ActiveList.splice(m_ActiveList.end(), m_FreeList, m_FreeList.begin());
}

clEffect::clEffect(const char* path) {
    clFileManager* files = clFileManager::getInstance();
    if (path && *path && files) files->Load(m_File, path);
    const clFileClient* client = m_File.operator->();
    if (client && client->GetSize() > 0 && client->GetData()) {
        const uint32_t size = client->GetSize();
        // A copy of its own: several effects share one loaded file, each fixing up its copy.
        m_pData.reset(new (std::nothrow) unsigned char[size]);
        if (m_pData) {
            std::memcpy(m_pData.get(), client->GetData(), size);
            // The image is fixed up in place. If a check fails, the copy is dropped and m_pBinary
            // stays null, so no emitters are built. The error also stays 0 when there was no file
            // data to check.
            m_LoadError = XCL_SetupBinaryFileData(m_pData.get(), size);
            if (m_LoadError == 0)
                m_pBinary = reinterpret_cast<const stXCLBinaryData*>(m_pData.get());
            else
                m_pData.reset();
        }
    }
    if (!m_pBinary) return;
    const int keys = XclMaxColorKeyCount(m_pBinary);
    // One block serves the whole effect. With 3 keys, emitter 1 starts at 1 x 256 x 3 = 768, and
    // its particle 2 at 768 + 2 x 3 = 774.
    if (keys > 0)
        m_pColors.reset(new xclColor[static_cast<size_t>(m_pBinary->emitterCount) * clEmitterObject::PARTICLE_OBJECTS *
                                     static_cast<size_t>(keys)]);
    m_EmitterList.reserve(m_pBinary->emitterCount);
    for (uint32_t i = 0; i < m_pBinary->emitterCount; ++i) {
        xclColor* block =
            m_pColors ? m_pColors.get() + static_cast<size_t>(i) * clEmitterObject::PARTICLE_OBJECTS * keys : nullptr;
        m_EmitterList.emplace_back(new clEmitterObject(static_cast<int>(i), m_pBinary, block, keys));
    }
}

clEffect::~clEffect() {
    // The emitter objects go first because they point into the image copy released next.
    m_EmitterList.clear();
    m_pData.reset();
    m_File.Release();
}

// Restarts the emitters with their full repeat counts, but leaves m_State and the particles
// already in flight alone.
void clEffect::Start() {
    m_Started = true;
    for (auto& e : m_EmitterList) e->Initialize();
}

// Once the effect has ended, m_Started is false, so Start() is also needed before it moves or
// draws again.
void clEffect::play() {
    if (m_State == STATE_BUILT)
        requestPlaying();
    else
        m_State = STATE_PLAYING;
}

void clEffect::Exec(float dt) {
    // An end request passes through ENDING to FINISHED within this one call, while an effect that
    // runs out by itself gets there one call later. The request is not cleared here, so it holds
    // on later steps too.
    if (m_EndRequest) {
        m_Started = false;
        m_State = STATE_ENDING;
    }
    switch (m_State) {
        case STATE_BUILT:
            // This step initialises the emitters but does not advance them; dt first counts on the
            // next call, even if play was already requested.
            m_Started = true;
            for (auto& e : m_EmitterList) e->Initialize();
            m_State = STATE_READY;
            if (m_PlayRequest) {
                m_State = STATE_PLAYING;
                m_PlayRequest = false;
            }
            break;
        case STATE_READY:
            if (m_PlayRequest) {
                m_State = STATE_PLAYING;
                m_PlayRequest = false;
            }
            break;
        case STATE_PLAYING:
            // Entering and leaving the pause each use up a step without advancing the emitters,
            // and Draw() shows nothing while the state is PAUSED.
            if (m_Pause) {
                m_State = STATE_PAUSED;
            } else if (m_Started) {
                // The loop does not stop at the first living emitter, since the others still need
                // their step.
                bool allDead = true;
                for (auto& e : m_EmitterList) {
                    e->Exec(dt);
                    if (!e->IsDead()) allDead = false;
                }
                if (allDead) {
                    m_Started = false;
                    m_State = STATE_ENDING;
                }
            }
            break;
        case STATE_ENDING:
            m_State = STATE_FINISHED;
            break;
        case STATE_PAUSED:
            if (!m_Pause) m_State = STATE_PLAYING;
            break;
        default:
            break;
    }
}

void clEffect::Draw(const clVector3f& cameraPos, const clVector3f& lookAt, const clMatrix44f& view) {
    if (m_State != STATE_PLAYING || !m_Started) return;
    xclRender::SetCameraInfo(cameraPos, lookAt);
    xclRender::SetViewMatrix(view);
    for (auto& e : m_EmitterList) e->Draw();
}

void clEffect::SetWorldMatrix(const clMatrix44f& m) {
    m_EffectWorld = m;
    D3DXMatrixRotationY(&m_EffectWorld.m, m_BaseRotate);
    D3DXMatrixTranslation(&m_EffectWorld.m, m_BaseTrans[0], m_BaseTrans[1], m_BaseTrans[2]);
    for (auto& e : m_EmitterList) e->SetWorldMatrix(m_EffectWorld.m);
}

// The text lies inside the effect's image and is valid as long as the effect. When null is
// returned, length is not written.
const char* clEffect::batchKey(size_t* length) const {
    if (!m_pBinary || m_pBinary->emitterCount == 0) return nullptr;
    const stXCLEmitterLoadParam& e = XclEmitters(m_pBinary)[0];
    if (length) *length = XclTextLength(e.batchKey, sizeof e.batchKey);
    return e.batchKey;
}
