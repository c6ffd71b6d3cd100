/*
 * Pieces run front to back with a frame presented after each, and l_running tells the static
 * Later() which queue is executing.
 */
#include "system/BuildQueue.h"

#include <utility>

#include "system/Application.h"

namespace {
clBuildQueue* l_running = nullptr;
}  // namespace

clBuildQueue::clBuildQueue(tePresent present) : m_present(std::move(present)) {
    if (!m_present)
        m_present = [] {
            if (clApplication* app = clApplication::getInstance()) app->PresentHeldFrame();
        };
}

clBuildQueue::~clBuildQueue() {
    if (l_running == this) l_running = nullptr;
}

void clBuildQueue::Add(tePiece piece) { m_pieces.push_back(std::move(piece)); }

void clBuildQueue::Run() {
    clBuildQueue* outer = l_running;
    l_running = this;
    while (!m_pieces.empty()) {
        // The piece leaves the deque before it runs, because Later() may insert into the deque
        // while the piece is executing.
        tePiece piece = std::move(m_pieces.front());
        m_pieces.pop_front();
        m_next_later = 0;
        if (piece) piece();
        m_present();
        ++m_presented;
    }
    l_running = outer;
}

void clBuildQueue::Later(tePiece piece) {
    if (!piece) return;
    clBuildQueue* q = l_running;
    if (!q) {
        piece();
        return;
    }
    // The insertion point advances with each call, so two follow-ups A and B queued by one piece
    // run as A, B, then the older pieces.
    q->m_pieces.insert(q->m_pieces.begin() + static_cast<std::ptrdiff_t>(q->m_next_later), std::move(piece));
    ++q->m_next_later;
}

void clBuildQueue::Later(std::weak_ptr<const void> owner, tePiece piece) {
    if (!piece) return;
    Later([owner = std::move(owner), piece = std::move(piece)] {
        if (!owner.expired()) piece();
    });
}
