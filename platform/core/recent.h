#pragma once
// The last few values a thread has read, each under its key: a mask's format read once for the
// many rows of a statement or a file.
#include <cstddef>
#include <utility>
#include <vector>

namespace platform::detail {

// Up to `Kept` values; the value of a key not among them is made by `make()` and takes the place of
// the oldest once all are taken. A reference holds until that many other keys have been asked for.
template <class Key, class Value, std::size_t Kept> class Recent {
public:
    template <class Make> const Value& get(const Key& key, Make&& make) {
        for (const auto& e : entries_)
            if (e.first == key) return e.second;
        if (entries_.size() < Kept) {
            entries_.emplace_back(key, make());
            return entries_.back().second;
        }
        next_ = (next_ + 1) % Kept;
        entries_[next_] = {key, make()};
        return entries_[next_].second;
    }

private:
    std::vector<std::pair<Key, Value>> entries_;
    std::size_t next_ = 0;
};

} // namespace platform::detail
