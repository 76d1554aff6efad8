#pragma once

#include <functional>
#include <utility>

// A part of a window that is built the first time it is used, by the function given, and kept.
// Until then the window makes nothing of it, and the code it runs is never loaded: a part that
// the window hides until the user asks for it costs nothing at start. Used as the pointer it
// holds, it is built by that use; the window's own code asks whether it is built where there is
// nothing to do before it is.
template <class T> class TBuiltOnUse {
public:
    explicit TBuiltOnUse(std::function<T*()> build)
        : build_(std::move(build)) {}

    T* Get() {
        if (!part_)
            part_ = build_();
        return part_;
    }
    T* operator->() { return Get(); }
    operator T*() { return Get(); }

    // The part, or null while it has not been built.
    T* IfBuilt() const { return part_; }

private:
    std::function<T*()> build_;
    T* part_ = nullptr;
};
