// clBuildQueue: a screen change that builds more than a frame's worth of cars
// and scenes runs the builds one piece at a time and presents a held frame
// after each piece, so the display keeps presenting while the next screen is
// built. Nothing of the new screen runs until the last piece is done: the
// caller starts its fibers after Run() returns.
//
// A piece may queue follow-up work with Later() (a warm-up draw, say); it
// runs right after that piece, before the pieces queued behind it. With no
// queue running, Later() runs the work at once, so code shared with callers
// that build in one go keeps its order.
//
// Main (drawing) thread only.
#pragma once

#include <deque>
#include <functional>
#include <memory>

class clBuildQueue {
public:
    using tePiece = std::function<void()>;
    using tePresent = std::function<void()>;

    // `present` shows a frame; the default presents the application's held frame.
    explicit clBuildQueue(tePresent present = {});
    ~clBuildQueue();
    clBuildQueue(const clBuildQueue&) = delete;
    clBuildQueue& operator=(const clBuildQueue&) = delete;

    void Add(tePiece piece);
    // Runs every piece in order with one presented frame after each.
    void Run();
    // Frames presented by Run() so far.
    int Presented() const { return m_presented; }

    static void Later(tePiece piece);
    // The same for work on an object that may be destroyed before the work
    // runs (a screen whose start fails): skipped once `owner` has expired.
    static void Later(std::weak_ptr<const void> owner, tePiece piece);

private:
    std::deque<tePiece> m_pieces;
    std::deque<tePiece>::size_type m_next_later = 0;  // where Later() inserts
    tePresent m_present;
    int m_presented = 0;
};
