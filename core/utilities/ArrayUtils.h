#pragma once
// Appending to an array whose final length the caller states.

#include <cstddef>
#include <initializer_list>
#include <stdexcept>
#include <vector>

namespace Game::Utilities {

class ArrayUtils {
  public:
    ArrayUtils() = delete;

    // Grows `array` by `count` elements (content kept) and writes `values` in order from the
    // old end. Throws std::out_of_range when there are more values than `count`; fewer leave
    // default elements at the end.
    template <class T, class Values>
    static void AddRange(std::vector<T>& array, int count, const Values& values) {
        const size_t n = array.size();
        array.resize(n + size_t(count < 0 ? 0 : count));
        size_t at = n;
        for (const auto& value : values) {
            if (at >= array.size())
                throw std::out_of_range("ArrayUtils::AddRange: more values than count");
            array[at++] = value;
        }
    }
    template <class T>
    static void AddRange(std::vector<T>& array, int count, std::initializer_list<T> values) {
        AddRange<T, std::initializer_list<T>>(array, count, values);
    }
};

}  // namespace Game::Utilities
