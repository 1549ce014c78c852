// A list of descriptors (block builders, render procedures or render
// presets) that the plug-in manager owns; each new one goes to the head, so
// iteration meets the newest first.
#pragma once
#include <deque>
#include <memory>

namespace qlm {

template <typename T>
class CDescriptorList {
public:
    using Storage = std::deque<std::unique_ptr<T>>;

    // Takes ownership (NULL is ignored).
    void Push(T* descriptor) {
        if (descriptor) items_.emplace_front(descriptor);
    }
    // The head (newest), or NULL when empty.
    T* Head() const { return items_.empty() ? nullptr : items_.front().get(); }
    size_t Count() const { return items_.size(); }
    T* At(size_t i) const { return i < items_.size() ? items_[i].get() : nullptr; }
    template <typename Pred>
    T* FindIf(Pred pred) const {
        for (const auto& d : items_)
            if (pred(*d)) return d.get();
        return nullptr;
    }
    // ReleaseSettingsDialog on every descriptor.
    void ReleaseDialogs() {
        for (const auto& d : items_) d->ReleaseSettingsDialog();
    }
    void Clear() { items_.clear(); }

    typename Storage::const_iterator begin() const { return items_.begin(); }
    typename Storage::const_iterator end() const { return items_.end(); }

private:
    Storage items_;
};

}  // namespace qlm
