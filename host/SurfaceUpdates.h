// The part of a surface that every read and change of its scene goes through first: an update its
// owner put off (the main control's layout pass), made as soon as anyone looks at the scene or
// changes it. Elements and element arrays reach it without knowing the whole surface.
#pragma once

#include <functional>

namespace corvane::host {

class SurfaceUpdates {
public:
    SurfaceUpdates(const SurfaceUpdates&) = delete;
    SurfaceUpdates& operator=(const SurfaceUpdates&) = delete;

    // Makes the update that was put off, if one waits, so that what is read or changed next is
    // the scene as if the update had been made when it was asked for. Logically const: the scene
    // a reader sees is the one with the update made.
    void settle() const {
        if (pending_) [[unlikely]]
            runPending();
    }
    // Whether an update waits; asking makes none.
    bool updatePending() const { return pending_; }
    // How many put-off updates have been made so far.
    long settledUpdates() const { return settled_; }

protected:
    SurfaceUpdates() = default;
    ~SurfaceUpdates() = default;

    // The owner's update, registered once (Surface::setDeferredUpdate).
    std::function<void()> update_;
    mutable bool pending_ = false;

private:
    // Out of line, so that the check every accessor makes stays one test of a flag. The flag goes
    // down before the update runs, so that the update's own reads do not run it again.
    [[gnu::noinline, gnu::cold]] void runPending() const;

    mutable long settled_ = 0;
};

}  // namespace corvane::host
